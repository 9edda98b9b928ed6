/*
 * Answers the Windows file code's questions about names and errors: whether a single name can be
 * stored as given, how a program path becomes the wide path the wide-character calls take, how a
 * wide name they return comes back in the ANSI code page, and which errno matches a Windows error.
 * The functions share no state.
 */
#include "platform/win32/winnames.h"

#include <windows.h>

#include <cerrno>
#include <cstring>

#include "platform/filesystem.h"

bool WinNameIsReserved(const std::string& name) {
    if (name.empty() || name == "." || name == "..") return false;
    for (char c : name) {
        const unsigned char u = static_cast<unsigned char>(c);
        // Any byte below 0x20 or one of the listed characters makes the name reserved.
        if (u < 0x20 || std::strchr("<>:\"/\\|?*", c)) return true;
    }
    if (name.back() == '.' || name.back() == ' ') return true;
    // The device names hold with any extension, and with spaces before it.
    std::string stem = name.substr(0, name.find('.'));
    while (!stem.empty() && stem.back() == ' ') stem.pop_back();
    // For example "nul .txt" has stem "nul " and then "nul", which matches; "console" does not.
    for (const char* device : {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"})
        if (PlatformEqualNoCase(stem, device)) return true;
    // Only four-character stems ending in a digit 1 to 9 count: "com3.txt" is reserved, "COM0" and
    // "COM10" are not.
    if (stem.size() == 4 && (PlatformEqualNoCase(stem.substr(0, 3), "COM") ||
                             PlatformEqualNoCase(stem.substr(0, 3), "LPT")))
        return stem[3] >= '1' && stem[3] <= '9';
    return false;
}

std::wstring WinWidePath(const std::string& path) {
    std::string native = path;
    for (char& c : native)
        if (c == '/') c = '\\';
    const int size =
        MultiByteToWideChar(CP_ACP, 0, native.data(), static_cast<int>(native.size()), nullptr, 0);
    std::wstring wide(size > 0 ? size : 0, L'\0');
    if (size > 0)
        MultiByteToWideChar(CP_ACP, 0, native.data(), static_cast<int>(native.size()), wide.data(),
                            size);
    // "\\?\\" takes the path as it is: only for a plain absolute one, without "." or "..".
    const bool drive = wide.size() >= 3 && wide[1] == L':' && wide[2] == L'\\';
    const bool plain = wide.find(L"\\.\\") == std::wstring::npos &&
                       wide.find(L"\\..") == std::wstring::npos &&
                       wide.find(L"\\\\", 2) == std::wstring::npos;
    // From 248 wide characters (MAX_PATH 260 less 12) a plain drive path gets the prefix; relative
    // paths and those with "\.\", "\.." or a doubled backslash never do.
    if (drive && plain && wide.size() >= MAX_PATH - 12) wide = L"\\\\?\\" + wide;
    return wide;
}

std::string WinNarrowName(const wchar_t* name) {
    const int size = WideCharToMultiByte(CP_ACP, 0, name, -1, nullptr, 0, nullptr, nullptr);
    // The size counts the terminating null, so the string holds one less; a size of 1 or 0, from
    // an empty name or a failed call, gives an empty string.
    std::string out(size > 1 ? size - 1 : 0, '\0');
    if (size > 1) WideCharToMultiByte(CP_ACP, 0, name, -1, out.data(), size, nullptr, nullptr);
    return out;
}

int WinErrorToErrno(unsigned long error) {
    switch (error) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
        case ERROR_INVALID_DRIVE:
        case ERROR_BAD_NETPATH:
            return ENOENT;
        case ERROR_ACCESS_DENIED:
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION:
        case ERROR_WRITE_PROTECT:
            return EACCES;
        case ERROR_ALREADY_EXISTS:
        case ERROR_FILE_EXISTS:
            return EEXIST;
        case ERROR_FILENAME_EXCED_RANGE:
        case ERROR_BUFFER_OVERFLOW:
            return ENAMETOOLONG;
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL:
            return ENOSPC;
        case ERROR_DIRECTORY:
            return ENOTDIR;
        case ERROR_INVALID_NAME:
            return EINVAL;
        case ERROR_NOT_ENOUGH_MEMORY:
        case ERROR_OUTOFMEMORY:
            return ENOMEM;
        default:
            return EIO;
    }
}
