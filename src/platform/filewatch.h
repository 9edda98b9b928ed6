// Watches a folder and everything below it for files that were written, created, removed or
// renamed (an editor's save, a copy, a move into place), or watches one file. Folders made
// after the start are watched as they appear. Poll never blocks: it hands over the paths seen
// since the last call, relative to the watched folder (or the file's own name), each once.
#pragma once

#include <set>
#include <string>

class PlatformFileWatch {
public:
    PlatformFileWatch() = default;
    ~PlatformFileWatch();
    PlatformFileWatch(const PlatformFileWatch&) = delete;
    PlatformFileWatch& operator=(const PlatformFileWatch&) = delete;

    // Starts watching a folder tree, or a single file. False with *error when it can't.
    bool Start(const std::string& path, std::string* error);
    // The paths changed since the last call, in order of their names; empty when none.
    std::set<std::string> Poll();

private:
    void AddFolder(const std::string& relative);

    int m_fd = -1;
    std::string m_root;  // the folder watched, ending in '/'; for a single file its folder
    std::string m_file;  // the single file's name, or empty for a folder tree
    // Watch descriptor to the folder it watches, relative to the root ("" for the root).
    struct Folders;
    Folders* m_folders = nullptr;
};
