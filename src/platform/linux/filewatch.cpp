/*
 * Gives PlatformFileWatch its Linux form. A State held behind m_state keeps a non-blocking inotify
 * descriptor, the watched root and, for a single file, that file's name. It also keeps a map from
 * each watch descriptor to the folder that watch covers. Start builds a fresh State and its
 * watches. Poll drains every queued event and maps each one to a path relative to the root. Poll
 * returns nothing before Start, or after a Start whose descriptor couldn't be opened.
 */
#include "platform/filewatch.h"

#include <dirent.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>

namespace {

constexpr uint32_t kFileEvents =
    IN_CLOSE_WRITE | IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_ATTRIB;

bool IsFolder(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

struct PlatformFileWatch::State {
    // Closing the descriptor drops every watch, so deleting the State is all the cleanup needed.
    ~State() {
        if (fd >= 0) close(fd);
    }
    void AddFolder(const std::string& relative);

    int fd = -1;
    std::string root;  // the folder watched, ending in '/'; for a single file its folder
    std::string file;  // the single file's name, or empty for a folder tree
    // Watch descriptor to the folder it watches, relative to the root ("" for the root).
    std::map<int, std::string> byWatch;
};

PlatformFileWatch::~PlatformFileWatch() { delete m_state; }

bool PlatformFileWatch::Start(const std::string& path, std::string* error) {
    // Any earlier State goes first, so a repeated Start closes the earlier descriptor and its
    // watches.
    delete m_state;
    m_state = new State;
    State& s = *m_state;
    s.fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (s.fd < 0) {
        *error = std::string("can't watch ") + path + ": " + std::strerror(errno);
        return false;
    }
    if (IsFolder(path)) {
        s.root = path.back() == '/' ? path : path + "/";
        s.AddFolder("");
    } else {
        const size_t slash = path.rfind('/');
        // A path without '/' names a file in the working folder, which is then watched as "./".
        s.root = slash == std::string::npos ? "./" : path.substr(0, slash + 1);
        s.file = slash == std::string::npos ? path : path.substr(slash + 1);
        // The folder, not the file: an editor that saves by renaming replaces the file.
        const int watch = inotify_add_watch(s.fd, s.root.c_str(), kFileEvents);
        if (watch >= 0) s.byWatch[watch] = "";
    }
    if (s.byWatch.empty()) {
        *error = std::string("can't watch ") + path + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

void PlatformFileWatch::State::AddFolder(const std::string& relative) {
    const std::string full = root + relative;
    // IN_ONLYDIR fails the watch unless the path is a folder. Adding the watch before the listing
    // lets a subfolder made meanwhile show up as an event.
    const int watch = inotify_add_watch(fd, full.c_str(), kFileEvents | IN_ONLYDIR);
    if (watch < 0) return;
    byWatch[watch] = relative;
    DIR* dir = opendir(full.c_str());
    if (!dir) return;
    while (dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        const std::string child = relative + name;
        // stat follows links, so a link to a folder is descended as well.
        if (IsFolder(root + child)) AddFolder(child + "/");
    }
    closedir(dir);
}

std::set<std::string> PlatformFileWatch::Poll() {
    std::set<std::string> changed;
    if (!m_state || m_state->fd < 0) return changed;
    State& s = *m_state;
    alignas(inotify_event) char buffer[16384];
    for (;;) {
        const ssize_t got = read(s.fd, buffer, sizeof buffer);
        if (got <= 0) break;
        for (ssize_t at = 0; at < got;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            // Records are a fixed header plus len bytes of padded name, so the next record starts
            // right after this one.
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            auto folder = s.byWatch.find(event->wd);
            // A watch missing from the map is skipped. So is an event about the watched folder
            // itself, which carries no name.
            if (folder == s.byWatch.end() || event->len == 0) continue;
            const std::string name = event->name;
            if (!s.file.empty()) {
                if (name == s.file) changed.insert(name);
                continue;
            }
            const std::string relative = folder->second + name;
            if (event->mask & IN_ISDIR) {
                // A new or moved-in folder is watched along with the folders already inside it. It
                // is reported with a trailing '/'.
                if (event->mask & (IN_CREATE | IN_MOVED_TO)) s.AddFolder(relative + "/");
                changed.insert(relative + "/");
                continue;
            }
            changed.insert(relative);
        }
    }
    return changed;
}
