// Watching on Windows: one ReadDirectoryChanges request per folder (not one for the subtree,
// which not every implementation of the call follows), each kept pending and collected without
// waiting; folders made later get theirs as they appear. Paths are handed over with "/"
// separators, as on Linux, and a folder that is made, removed or renamed is reported with a
// trailing "/", while changes inside a folder are reported by the files alone.
#include "platform/filewatch.h"

#include <windows.h>

#include <cstddef>
#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr DWORD kFilter = FILE_NOTIFY_CHANGE_FILE_NAME | FILE_NOTIFY_CHANGE_DIR_NAME |
                          FILE_NOTIFY_CHANGE_LAST_WRITE | FILE_NOTIFY_CHANGE_SIZE |
                          FILE_NOTIFY_CHANGE_ATTRIBUTES;

std::string Narrow(const wchar_t* text, int length) {
    const int size = WideCharToMultiByte(CP_ACP, 0, text, length, nullptr, 0, nullptr, nullptr);
    std::string out(size > 0 ? size : 0, '\0');
    if (size > 0) WideCharToMultiByte(CP_ACP, 0, text, length, out.data(), size, nullptr, nullptr);
    return out;
}

bool IsFolder(const std::string& path) {
    const DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::string SystemMessage(DWORD error) {
    char text[256] = "";
    FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error, 0,
                   text, sizeof text, nullptr);
    std::string message = text;
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r'))
        message.pop_back();
    return message.empty() ? "error " + std::to_string(error) : message;
}

// One watched folder with its pending request.
struct Folder {
    ~Folder() {
        if (handle != INVALID_HANDLE_VALUE) {
            CancelIo(handle);
            DWORD ignored = 0;
            GetOverlappedResult(handle, &overlapped, &ignored, TRUE);
            CloseHandle(handle);
        }
        if (overlapped.hEvent) CloseHandle(overlapped.hEvent);
    }
    bool Request() {
        return ReadDirectoryChangesW(handle, buffer.data(), static_cast<DWORD>(buffer.size()),
                                     FALSE, kFilter, nullptr, &overlapped, nullptr) != 0;
    }

    HANDLE handle = INVALID_HANDLE_VALUE;
    OVERLAPPED overlapped{};
    // The allocator's alignment is the DWORD alignment that the notifications need.
    std::vector<char> buffer = std::vector<char>(16384);
    std::string relative;  // below the root, ending in "/" ("" for the root)
};

}  // namespace

struct PlatformFileWatch::State {
    // Watches the folder root + relative and, unless one file is watched, every folder below.
    bool AddFolder(const std::string& relative) {
        auto folder = std::make_unique<Folder>();
        folder->relative = relative;
        const std::string path = root + relative;
        folder->handle =
            CreateFileA(path.c_str(), FILE_LIST_DIRECTORY,
                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                        OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OVERLAPPED, nullptr);
        folder->overlapped.hEvent = CreateEventA(nullptr, TRUE, FALSE, nullptr);
        if (folder->handle == INVALID_HANDLE_VALUE || !folder->overlapped.hEvent ||
            !folder->Request())
            return false;
        folders.push_back(std::move(folder));
        if (!file.empty()) return true;
        WIN32_FIND_DATAA found;
        const HANDLE search = FindFirstFileA((path + "*").c_str(), &found);
        if (search == INVALID_HANDLE_VALUE) return true;
        do {
            const std::string name = found.cFileName;
            if (name == "." || name == ".." || !(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
                continue;
            AddFolder(relative + name + "/");
        } while (FindNextFileA(search, &found));
        FindClose(search);
        return true;
    }

    std::vector<std::unique_ptr<Folder>> folders;
    std::string root;  // the folder watched, ending in "\"; for a single file its folder
    std::string file;  // the single file's name, or empty for a folder tree
};

PlatformFileWatch::~PlatformFileWatch() { delete m_state; }

bool PlatformFileWatch::Start(const std::string& path, std::string* error) {
    delete m_state;
    m_state = new State;
    State& s = *m_state;
    std::string trimmed = path;
    while (trimmed.size() > 1 && (trimmed.back() == '/' || trimmed.back() == '\\'))
        trimmed.pop_back();
    if (IsFolder(trimmed)) {
        s.root = trimmed + "\\";
    } else {
        // The folder, also for one file: an editor that saves by renaming replaces the file.
        const size_t slash = trimmed.find_last_of("/\\");
        s.root = slash == std::string::npos ? ".\\" : trimmed.substr(0, slash + 1);
        s.file = slash == std::string::npos ? trimmed : trimmed.substr(slash + 1);
    }
    if (!s.AddFolder("")) {
        *error = "can't watch " + path + ": " + SystemMessage(GetLastError());
        delete m_state;
        m_state = nullptr;
        return false;
    }
    return true;
}

std::set<std::string> PlatformFileWatch::Poll() {
    std::set<std::string> changed;
    if (!m_state) return changed;
    State& s = *m_state;
    // By index: a new folder is added to the list while it is walked.
    for (size_t i = 0; i < s.folders.size(); ++i) {
        Folder& folder = *s.folders[i];
        DWORD got = 0;
        while (GetOverlappedResult(folder.handle, &folder.overlapped, &got, FALSE)) {
            ResetEvent(folder.overlapped.hEvent);
            for (DWORD at = 0; got > 0 && at + sizeof(FILE_NOTIFY_INFORMATION) <= got;) {
                FILE_NOTIFY_INFORMATION info;
                std::memcpy(&info, folder.buffer.data() + at, sizeof info);
                const auto* name = reinterpret_cast<const wchar_t*>(
                    folder.buffer.data() + at + offsetof(FILE_NOTIFY_INFORMATION, FileName));
                const std::string leaf = Narrow(name, static_cast<int>(info.FileNameLength / 2));
                const std::string relative = folder.relative + leaf;
                if (!s.file.empty()) {
                    if (leaf == s.file) changed.insert(leaf);
                } else if (IsFolder(s.root + relative)) {
                    // A folder's own time changes with what is in it: that is no change of its.
                    if (info.Action == FILE_ACTION_ADDED ||
                        info.Action == FILE_ACTION_RENAMED_NEW_NAME) {
                        s.AddFolder(relative + "/");
                        changed.insert(relative + "/");
                    } else if (info.Action != FILE_ACTION_MODIFIED) {
                        changed.insert(relative + "/");
                    }
                } else {
                    changed.insert(relative);
                }
                if (info.NextEntryOffset == 0) break;
                at += info.NextEntryOffset;
            }
            // got == 0: the buffer overflowed and those changes are lost; the watch goes on.
            if (!folder.Request()) break;
        }
    }
    return changed;
}
