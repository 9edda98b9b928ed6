// The browser's files live in memory and change only through the program: nothing to watch.
#include "platform/filewatch.h"

struct PlatformFileWatch::State {};

PlatformFileWatch::~PlatformFileWatch() { delete m_state; }

bool PlatformFileWatch::Start(const std::string& path, std::string* error) {
    *error = path + ": the browser can't watch files";
    return false;
}

std::set<std::string> PlatformFileWatch::Poll() { return {}; }
