// Folders and names on Windows. The file system already ignores case, so the resolver only
// normalises the separators to "\" and reports each existing component under its name on disk,
// as the Linux resolver does.
#include "platform/filesystem.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>

#include "platform/common/pathnames.h"
#include "platform/win32/winnames.h"

namespace {

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

bool HasWildcard(const std::string& name) { return name.find_first_of("*?") != std::string::npos; }

// The on-disk name of `name` in `folder` ("" or ending in "\"), or "" when there is none.
std::string NameOnDisk(const std::string& folder, const std::string& name) {
    if (name == "." || name == ".." || HasWildcard(name)) return std::string();
    WIN32_FIND_DATAW found;
    const HANDLE search = FindFirstFileW(WinWidePath(folder + name).c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return std::string();
    FindClose(search);
    return WinNarrowName(found.cFileName);
}

// Splits off what comes before the first component: "\\" for a UNC or device path, "X:\" or
// "X:" for a drive, "\" for the current drive's root, "" for a relative path.
std::string Prefix(const std::string& path, size_t* rest) {
    if (path.size() >= 2 && IsSeparator(path[0]) && IsSeparator(path[1])) {
        *rest = 2;
        return "\\\\";
    }
    if (path.size() >= 2 && path[1] == ':' &&
        ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'))) {
        const bool rooted = path.size() >= 3 && IsSeparator(path[2]);
        *rest = rooted ? 3 : 2;
        return path.substr(0, 2) + (rooted ? "\\" : "");
    }
    if (!path.empty() && IsSeparator(path[0])) {
        *rest = 1;
        return "\\";
    }
    *rest = 0;
    return std::string();
}

}  // namespace

std::string PlatformTempFolder() {
    char buffer[MAX_PATH + 1];
    const DWORD length = GetTempPathA(sizeof buffer, buffer);
    std::string folder = (length > 0 && length < sizeof buffer) ? std::string(buffer, length) : ".";
    if (!IsSeparator(folder.back())) folder += '\\';
    return folder;
}

std::string PlatformMakePrivateTempFolder(const std::string& prefix) {
    // The folder inherits the rights of the user's temporary folder, which only the user has.
    const std::string base = PlatformTempFolder();
    LARGE_INTEGER counter;
    QueryPerformanceCounter(&counter);
    unsigned long long seed = static_cast<unsigned long long>(counter.QuadPart) ^
                              (static_cast<unsigned long long>(GetCurrentProcessId()) << 32);
    for (int attempt = 0; attempt < 100; ++attempt) {
        seed = seed * 6364136223846793005ull + 1442695040888963407ull;
        char suffix[16];
        std::snprintf(suffix, sizeof suffix, "%06llx", (seed >> 40) & 0xFFFFFF);
        const std::string path = base + prefix + suffix;
        if (CreateDirectoryA(path.c_str(), nullptr)) return path;
        if (GetLastError() != ERROR_ALREADY_EXISTS) break;
    }
    return std::string();
}

std::string PlatformCurrentFolder() {
    const DWORD needed = GetCurrentDirectoryA(0, nullptr);
    if (needed == 0) return std::string();
    std::string buffer(needed, '\0');
    const DWORD length = GetCurrentDirectoryA(needed, buffer.data());
    if (length == 0 || length >= needed) return std::string();
    buffer.resize(length);
    return buffer;
}

bool PlatformCreateFolder(const std::string& path) {
    std::string resolved = PlatformResolvePath(path);
    while (resolved.size() > 1 && IsSeparator(resolved.back()) &&
           !(resolved.size() == 3 && resolved[1] == ':'))
        resolved.pop_back();
    if (resolved.empty()) return false;
    if (CreateDirectoryW(WinWidePath(resolved).c_str(), nullptr)) return true;
    const DWORD error = GetLastError();
    if (error != ERROR_ALREADY_EXISTS && error != ERROR_ACCESS_DENIED) return false;
    const DWORD attributes = GetFileAttributesW(WinWidePath(resolved).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::string PlatformResolvePath(const std::string& path) {
    size_t rest = 0;
    std::string result = Prefix(path, &rest);
    const bool unc = result == "\\\\";
    const std::vector<std::string> parts = PlatformSplitPath(path.substr(rest));
    const bool trailing = !path.empty() && path.size() > rest && IsSeparator(path.back());

    bool missing = false;  // once a component is missing, nothing below it can exist
    for (size_t i = 0; i < parts.size(); ++i) {
        std::string name = parts[i];
        // A UNC path's server and share are no folder entries to look up.
        if (!missing && !(unc && i < 2)) {
            const std::string found = NameOnDisk(result, name);
            if (found.empty() && name != "." && name != "..")
                missing = true;
            else if (!found.empty())
                name = found;
        }
        result += name;
        if (i + 1 < parts.size() || trailing) result += '\\';
    }
    return result;
}

std::vector<std::string> PlatformFindFiles(const std::string& folder, const std::string& mask) {
    std::vector<std::string> names;
    std::string resolved = PlatformResolvePath(folder);
    if (!resolved.empty() && !IsSeparator(resolved.back()) && resolved.back() != ':')
        resolved += '\\';
    WIN32_FIND_DATAW found;
    const HANDLE search = FindFirstFileW(WinWidePath(resolved + "*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return names;
    do {
        const std::string name = WinNarrowName(found.cFileName);
        if (name == "." || name == "..") continue;
        if (PlatformMaskMatches(mask, name)) names.push_back(name);
    } while (FindNextFileW(search, &found));
    FindClose(search);
    std::sort(names.begin(), names.end(), PlatformLessNoCase);
    return names;
}
