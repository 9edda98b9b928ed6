/*
 * Reports which paths changed below a folder tree, or one file, through a non-blocking inotify
 * descriptor. Start opens the descriptor and registers watches, recording in m_folders which
 * folder each watch descriptor stands for. Poll drains the queued events and turns each into a
 * path relative to m_root. In single-file mode only the file's folder is watched, and events for
 * other names are dropped. Poll returns nothing while there is no open descriptor.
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

// These events mean an entry or its content changed. Opens and reads are left out, so merely
// reading a file reports nothing.
constexpr uint32_t kFileEvents = IN_CLOSE_WRITE | IN_CREATE | IN_DELETE | IN_MOVED_FROM |
                                 IN_MOVED_TO | IN_ATTRIB;

bool IsFolder(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

struct PlatformFileWatch::Folders {
    std::map<int, std::string> byWatch;
};

PlatformFileWatch::~PlatformFileWatch() {
    if (m_fd >= 0) close(m_fd);
    delete m_folders;
}

bool PlatformFileWatch::Start(const std::string& path, std::string* error) {
    if (m_fd >= 0) close(m_fd);
    delete m_folders;
    m_folders = new Folders;
    m_fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (m_fd < 0) {
        *error = std::string("can't watch ") + path + ": " + std::strerror(errno);
        return false;
    }
    if (IsFolder(path)) {
        m_root = path.back() == '/' ? path : path + "/";
        m_file.clear();
        AddFolder("");
    } else {
        const size_t slash = path.rfind('/');
        // For "a/b.txt" the root is "a/" and the file is "b.txt"; a bare "b.txt" is watched in
        // "./".
        m_root = slash == std::string::npos ? "./" : path.substr(0, slash + 1);
        m_file = slash == std::string::npos ? path : path.substr(slash + 1);
        // The folder, not the file: an editor that saves by renaming replaces the file.
        const int watch = inotify_add_watch(m_fd, m_root.c_str(), kFileEvents);
        if (watch >= 0) m_folders->byWatch[watch] = "";
    }
    if (m_folders->byWatch.empty()) {
        *error = std::string("can't watch ") + path + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

void PlatformFileWatch::AddFolder(const std::string& relative) {
    const std::string full = m_root + relative;
    // IN_ONLYDIR makes the watch fail unless the path is a folder. The watch is added before the
    // listing, so a subfolder made during the listing still arrives as an event.
    const int watch = inotify_add_watch(m_fd, full.c_str(), kFileEvents | IN_ONLYDIR);
    if (watch < 0) return;
    m_folders->byWatch[watch] = relative;
    DIR* dir = opendir(full.c_str());
    if (!dir) return;
    while (dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        const std::string child = relative + name;
        if (IsFolder(m_root + child)) AddFolder(child + "/");
    }
    closedir(dir);
}

std::set<std::string> PlatformFileWatch::Poll() {
    std::set<std::string> changed;
    if (m_fd < 0) return changed;
    alignas(inotify_event) char buffer[16384];
    for (;;) {
        const ssize_t got = read(m_fd, buffer, sizeof buffer);
        if (got <= 0) break;
        for (ssize_t at = 0; at < got;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            // Each record is the fixed header followed by len bytes of padded name, so the next
            // record starts right after it.
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            auto folder = m_folders->byWatch.find(event->wd);
            // Events from a watch missing from the map are skipped, and so are events about the
            // watched folder itself, which carry no name.
            if (folder == m_folders->byWatch.end() || event->len == 0) continue;
            const std::string name = event->name;
            if (!m_file.empty()) {
                if (name == m_file) changed.insert(name);
                continue;
            }
            const std::string relative = folder->second + name;
            if (event->mask & IN_ISDIR) {
                // A folder that is created or moved in is watched together with the folders
                // already inside it. It is reported with a trailing '/'.
                if (event->mask & (IN_CREATE | IN_MOVED_TO)) AddFolder(relative + "/");
                changed.insert(relative + "/");
                continue;
            }
            changed.insert(relative);
        }
    }
    return changed;
}
