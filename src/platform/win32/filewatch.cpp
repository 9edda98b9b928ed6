// Watching on Windows: one ReadDirectoryChanges request on the folder (with its subtree) or on
// the single file's folder, kept pending and collected without waiting. Folders made later are
// part of the subtree already. Paths are handed over with "/" separators, as on Linux.
#include "platform/filewatch.h"

#include <windows.h>

#include <cstddef>
#include <cstring>
#include <vector>

struct PlatformFileWatch::State {
    ~State() {
        if (folder != INVALID_HANDLE_VALUE) {
            CancelIo(folder);
            DWORD ignored = 0;
            GetOverlappedResult(folder, &overlapped, &ignored, TRUE);
            CloseHandle(folder);
        }
        if (overlapped.hEvent) CloseHandle(overlapped.hEvent);
    }
    bool Request() {
        return ReadDirectoryChangesW(folder, buffer.data(), static_cast<DWORD>(buffer.size()),
                                     file.empty(), kFilter, nullptr, &overlapped, nullptr) != 0;
    }

    static constexpr DWORD kFilter = FILE_NOTIFY_CHANGE_FILE_NAME | FILE_NOTIFY_CHANGE_DIR_NAME |
                                     FILE_NOTIFY_CHANGE_LAST_WRITE | FILE_NOTIFY_CHANGE_SIZE |
                                     FILE_NOTIFY_CHANGE_ATTRIBUTES;
    HANDLE folder = INVALID_HANDLE_VALUE;
    OVERLAPPED overlapped{};
    // The allocator's alignment is the DWORD alignment that the notifications need.
    std::vector<char> buffer = std::vector<char>(65536);
    std::string root;  // the folder watched, ending in "\"
    std::string file;  // the single file's name, or empty for a folder tree
};

namespace {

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

}  // namespace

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
        const size_t slash = trimmed.find_last_of("/\\");
        s.root = slash == std::string::npos ? ".\\" : trimmed.substr(0, slash + 1);
        s.file = slash == std::string::npos ? trimmed : trimmed.substr(slash + 1);
    }
    // The folder, also for one file: an editor that saves by renaming replaces the file.
    s.folder = CreateFileA(
        s.root.c_str(), FILE_LIST_DIRECTORY, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
        nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OVERLAPPED, nullptr);
    s.overlapped.hEvent = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    if (s.folder == INVALID_HANDLE_VALUE || !s.overlapped.hEvent || !s.Request()) {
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
    for (;;) {
        DWORD got = 0;
        if (!GetOverlappedResult(s.folder, &s.overlapped, &got, FALSE)) break;  // still pending
        ResetEvent(s.overlapped.hEvent);
        for (DWORD at = 0; got > 0 && at + sizeof(FILE_NOTIFY_INFORMATION) <= got;) {
            FILE_NOTIFY_INFORMATION info;
            std::memcpy(&info, s.buffer.data() + at, sizeof info);
            const auto* name = reinterpret_cast<const wchar_t*>(
                s.buffer.data() + at + offsetof(FILE_NOTIFY_INFORMATION, FileName));
            std::string relative = Narrow(name, static_cast<int>(info.FileNameLength / 2));
            for (char& c : relative)
                if (c == '\\') c = '/';
            if (!s.file.empty()) {
                if (relative == s.file) changed.insert(relative);
            } else if (IsFolder(s.root + relative)) {
                changed.insert(relative + "/");
            } else {
                changed.insert(relative);
            }
            if (info.NextEntryOffset == 0) break;
            at += info.NextEntryOffset;
        }
        // got == 0: the buffer overflowed and the changes are lost; the next request goes on.
        if (!s.Request()) break;
    }
    return changed;
}
