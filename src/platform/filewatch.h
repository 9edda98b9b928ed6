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
    struct State;  // the platform's own
    State* m_state = nullptr;
};
