/*
 * Maps paths onto a case-sensitive POSIX file system as if case did not matter.
 * PlatformResolvePath checks a path one component at a time and replaces a component that is
 * missing exactly with its case-insensitive match from PlatformFindNameNoCase.
 * PlatformCreateFolder and PlatformFindFiles resolve their paths through it first.
 */
#include "platform/filesystem.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>

#include "platform/common/pathnames.h"
#include "platform/posix/foldernames.h"

namespace {

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

}  // namespace

std::string PlatformFindNameNoCase(int folderFd, const std::string& name) {
    // fdopendir takes over the duplicate and closedir closes it, which leaves folderFd open. The
    // duplicate shares folderFd's read position, hence the rewind.
    const int fd = dup(folderFd);
    if (fd < 0) return std::string();
    DIR* dir = fdopendir(fd);
    if (!dir) {
        close(fd);
        return std::string();
    }
    rewinddir(dir);
    std::string best;
    while (const dirent* entry = readdir(dir)) {
        const std::string candidate = entry->d_name;
        if (candidate == "." || candidate == "..") continue;
        // The byte-wise smallest of several matches wins, so "A.txt" beats "a.TXT" whatever order
        // readdir gives.
        if (PlatformEqualNoCase(candidate, name) && (best.empty() || candidate < best))
            best = candidate;
    }
    closedir(dir);
    return best;
}

std::string PlatformTempFolder() {
    const char* value = std::getenv("TMPDIR");
    // An unset or empty TMPDIR means /tmp. The slash added at the end lets a name be appended
    // directly.
    std::string folder = (value && *value) ? value : "/tmp";
    if (folder.back() != '/') folder += '/';
    return folder;
}

std::string PlatformMakePrivateTempFolder(const std::string& prefix) {
    // mkdtemp fills in the six X's in place and creates the folder with mode 0700. On failure an
    // empty string is returned.
    std::string pattern = PlatformTempFolder() + prefix + "XXXXXX";
    return mkdtemp(pattern.data()) ? pattern : std::string();
}

std::string PlatformCurrentFolder() {
    std::string buffer(256, '\0');
    for (;;) {
        if (getcwd(buffer.data(), buffer.size())) {
            buffer.resize(buffer.find('\0'));
            return buffer;
        }
        // Only ERANGE retries, doubling the buffer from 256 to 512 and on. Any other error gives
        // an empty string.
        if (errno != ERANGE) return std::string();
        buffer.assign(buffer.size() * 2, '\0');
    }
}

bool PlatformCreateFolder(const std::string& path) {
    std::string resolved = PlatformResolvePath(path);
    while (resolved.size() > 1 && resolved.back() == '/') resolved.pop_back();
    if (resolved.empty()) return false;
    if (mkdir(resolved.c_str(), 0777) == 0) return true;
    // An existing entry counts only when it is a folder. stat follows links, so a link to a folder
    // passes too.
    if (errno != EEXIST) return false;
    struct stat st;
    return stat(resolved.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string PlatformResolvePath(const std::string& path) {
    const std::vector<std::string> parts = PlatformSplitPath(path);
    const bool absolute = !path.empty() && IsSeparator(path.front());
    const bool trailing = !path.empty() && IsSeparator(path.back());

    std::string result = absolute ? "/" : "";
    bool missing = false;  // once a component is missing, nothing below it can exist
    for (size_t i = 0; i < parts.size(); ++i) {
        std::string name = parts[i];
        if (!missing) {
            struct stat st;
            // Given "/Data/x" where only "/data" exists, lstat of "/Data" fails with ENOENT, the
            // lookup in "/" finds "data", and checking goes on. Errors other than ENOENT stop
            // checking without a lookup, and the rest of the path is appended as given.
            if (lstat((result + name).c_str(), &st) != 0) {
                missing = true;
                if (errno == ENOENT) {
                    const int fd = open(result.empty() ? "." : result.c_str(),
                                        O_RDONLY | O_DIRECTORY | O_CLOEXEC);
                    if (fd >= 0) {
                        const std::string found = PlatformFindNameNoCase(fd, name);
                        close(fd);
                        if (!found.empty()) {
                            name = found;
                            missing = false;
                        }
                    }
                }
            }
        }
        result += name;
        if (i + 1 < parts.size() || trailing) result += '/';
    }
    return result;
}

std::vector<std::string> PlatformFindFiles(const std::string& folder, const std::string& mask) {
    std::vector<std::string> names;
    const std::string resolved = PlatformResolvePath(folder);
    DIR* dir = opendir(resolved.empty() ? "." : resolved.c_str());
    if (!dir) return names;
    while (const dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        if (PlatformMaskMatches(mask, name)) names.push_back(name);
    }
    closedir(dir);
    // Sorted because readdir gives no set order.
    std::sort(names.begin(), names.end(), PlatformLessNoCase);
    return names;
}
