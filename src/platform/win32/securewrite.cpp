// Writing below a root on Windows. Every folder on the way is opened as itself (a junction or a
// symbolic link is refused, never followed) and kept open without delete sharing until the write
// is done, so that nothing can be renamed or swapped in along the path meanwhile. Owners are
// compared with the process token's user and default owner; a file system without owners (FAT)
// passes. A name Windows can't hold as it is (a device name such as CON, a drive or stream
// colon, a trailing dot) is refused before anything is opened.
#include "platform/securewrite.h"

#include <windows.h>
#include <aclapi.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <vector>

#include "platform/filesystem.h"
#include "platform/win32/winnames.h"

namespace {

struct HandleCloser {
    void operator()(HANDLE h) const {
        if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
    }
};
using Handle = std::unique_ptr<void, HandleCloser>;

BelowRootResult Result(BelowRootStatus status, const std::string& where, int error = 0) {
    BelowRootResult result;
    result.status = status;
    result.where = where;
    result.error = error;
    return result;
}

BelowRootResult LastError(BelowRootStatus status, const std::string& where) {
    return Result(status, where, WinErrorToErrno(GetLastError()));
}

std::string Join(const std::string& where, const std::string& name) {
    return where.empty() ? name : where + "\\" + name;
}

// The name under which `name` exists in the folder: its name on disk (the file system matches
// without regard to case), or itself when it does not exist (so that it can be created).
std::string NameOnDisk(const std::string& folder, const std::string& name) {
    WIN32_FIND_DATAW found;
    const HANDLE search = FindFirstFileW(WinWidePath(folder + "\\" + name).c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return name;
    FindClose(search);
    return WinNarrowName(found.cFileName);
}

// True when the object open as `handle` belongs to this user (or to the token's default owner,
// which an administrator's files get), or when the file system keeps no owners.
bool OwnedByUs(HANDLE handle) {
    PSID owner = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (GetSecurityInfo(handle, SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION, &owner, nullptr,
                        nullptr, nullptr, &descriptor) != ERROR_SUCCESS)
        return true;
    std::unique_ptr<void, decltype(&LocalFree)> keep(descriptor, &LocalFree);
    if (!owner) return true;
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return false;
    Handle tokenHandle(token);
    for (TOKEN_INFORMATION_CLASS kind : {TokenUser, TokenOwner}) {
        DWORD size = 0;
        GetTokenInformation(token, kind, nullptr, 0, &size);
        std::vector<unsigned char> buffer(size);
        if (size == 0 || !GetTokenInformation(token, kind, buffer.data(), size, &size)) continue;
        const PSID sid = kind == TokenUser ? reinterpret_cast<TOKEN_USER*>(buffer.data())->User.Sid
                                           : reinterpret_cast<TOKEN_OWNER*>(buffer.data())->Owner;
        if (EqualSid(owner, sid)) return true;
    }
    return false;
}

class Walk {
public:
    explicit Walk(const std::string& root) : m_path(root.empty() ? "." : root) {
        while (m_path.size() > 1 && (m_path.back() == '\\' || m_path.back() == '/') &&
               !(m_path.size() == 3 && m_path[1] == ':'))
            m_path.pop_back();
    }

    // Opens the root as it is (it may be a link: it is the caller's choice).
    BelowRootResult OpenRoot() {
        HANDLE h = CreateFileW(WinWidePath(m_path).c_str(), FILE_READ_ATTRIBUTES,
                               FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                               FILE_FLAG_BACKUP_SEMANTICS, nullptr);
        if (h == INVALID_HANDLE_VALUE) return LastError(BelowRootStatus::kNotCreated, "");
        m_held.emplace_back(h);
        return Result(BelowRootStatus::kOk, "");
    }

    // Moves into the folder `name`, which must be a real folder of this user.
    BelowRootResult StepInto(const std::string& name, std::string& where) {
        const std::string actual = NameOnDisk(m_path, name);
        where = Join(where, actual);
        const std::string path = m_path + "\\" + actual;
        HANDLE h = CreateFileW(WinWidePath(path).c_str(), FILE_READ_ATTRIBUTES | READ_CONTROL,
                               FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                               FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
        if (h == INVALID_HANDLE_VALUE) return LastError(BelowRootStatus::kNotCreated, where);
        Handle folder(h);
        BY_HANDLE_FILE_INFORMATION info;
        if (!GetFileInformationByHandle(h, &info))
            return LastError(BelowRootStatus::kNotCreated, where);
        if (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)
            return Result(BelowRootStatus::kSymbolicLink, where);
        if (!(info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            return Result(BelowRootStatus::kNotCreated, where, ENOTDIR);
        if (!OwnedByUs(h)) return Result(BelowRootStatus::kForeignOwner, where);
        m_held.push_back(std::move(folder));
        m_path = path;
        return Result(BelowRootStatus::kOk, where);
    }

    const std::string& Path() const { return m_path; }

private:
    std::string m_path;          // the folder reached so far
    std::vector<Handle> m_held;  // every folder on the way, open until the walk ends
};

// Checks the relative path and walks to the folder that holds its last component. On success
// `last` is that component ("" when the path names the root itself).
BelowRootResult OpenParent(Walk& walk, const std::string& relative, std::string& last,
                           std::string& where) {
    if (!relative.empty() && (relative.front() == '/' || relative.front() == '\\'))
        return Result(BelowRootStatus::kEscapesRoot, relative);
    const std::vector<std::string> parts = PlatformSplitPath(relative);
    std::string named;
    for (const std::string& part : parts) {
        named = Join(named, part);
        if (part == "..") return Result(BelowRootStatus::kEscapesRoot, relative);
        if (WinNameIsReserved(part)) return Result(BelowRootStatus::kReservedName, named);
    }
    BelowRootResult opened = walk.OpenRoot();
    if (opened.status != BelowRootStatus::kOk) return opened;

    last.clear();
    for (const std::string& part : parts) {
        if (part == ".") continue;
        if (!last.empty()) {
            BelowRootResult step = walk.StepInto(last, where);
            if (step.status != BelowRootStatus::kOk) return step;
        }
        last = part;
    }
    return Result(BelowRootStatus::kOk, where);
}

}  // namespace

BelowRootResult PlatformCreateFolderBelow(const std::string& root, const std::string& relative) {
    Walk walk(root);
    std::string last, where;
    BelowRootResult result = OpenParent(walk, relative, last, where);
    if (result.status != BelowRootStatus::kOk || last.empty()) return result;

    const std::string actual = NameOnDisk(walk.Path(), last);
    if (!CreateDirectoryW(WinWidePath(walk.Path() + "\\" + actual).c_str(), nullptr) &&
        GetLastError() != ERROR_ALREADY_EXISTS)
        return LastError(BelowRootStatus::kNotCreated, Join(where, actual));
    // Whether new or old, it must now be a real folder of ours.
    return walk.StepInto(actual, where);
}

BelowRootResult PlatformWriteFileBelow(const std::string& root, const std::string& relative,
                                       const void* data, size_t size) {
    Walk walk(root);
    std::string last, where;
    BelowRootResult result = OpenParent(walk, relative, last, where);
    if (result.status != BelowRootStatus::kOk) return result;
    if (last.empty()) return Result(BelowRootStatus::kNotCreated, where, EISDIR);

    const std::string actual = NameOnDisk(walk.Path(), last);
    where = Join(where, actual);
    // The link itself, never its target, is opened; an existing file is not truncated yet.
    HANDLE h =
        CreateFileW(WinWidePath(walk.Path() + "\\" + actual).c_str(),
                    GENERIC_WRITE | FILE_READ_ATTRIBUTES | READ_CONTROL, FILE_SHARE_READ, nullptr,
                    OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (h == INVALID_HANDLE_VALUE) return LastError(BelowRootStatus::kNotCreated, where);
    Handle file(h);
    BY_HANDLE_FILE_INFORMATION info;
    if (!GetFileInformationByHandle(h, &info))
        return LastError(BelowRootStatus::kNotCreated, where);
    if (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)
        return Result(BelowRootStatus::kSymbolicLink, where);
    if ((info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) || GetFileType(h) != FILE_TYPE_DISK)
        return Result(BelowRootStatus::kNotCreated, where, EINVAL);
    if (!OwnedByUs(h)) return Result(BelowRootStatus::kForeignOwner, where);
    if (info.nNumberOfLinks > 1) return Result(BelowRootStatus::kHardLink, where);

    // Truncate only now that the file is known to be ours alone.
    if (!SetEndOfFile(h)) return LastError(BelowRootStatus::kWriteFailed, where);
    const char* bytes = static_cast<const char*>(data);
    size_t written = 0;
    while (written < size) {
        const DWORD chunk = static_cast<DWORD>(std::min<size_t>(size - written, 1u << 30));
        DWORD n = 0;
        if (!WriteFile(h, bytes + written, chunk, &n, nullptr))
            return LastError(BelowRootStatus::kWriteFailed, where);
        if (n == 0) return Result(BelowRootStatus::kWriteFailed, where, EIO);
        written += n;
    }
    if (!CloseHandle(file.release())) return LastError(BelowRootStatus::kWriteFailed, where);
    return Result(BelowRootStatus::kOk, where);
}
