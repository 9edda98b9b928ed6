// Looking a name up in an open folder without regard to case, for the resolver and for writing
// below a root without following links. Internal to the POSIX platform layer (Linux and the
// browser).
#pragma once

#include <string>

// The name of the entry of the folder open as folderFd that equals name without regard to case
// (the byte-wise smallest when several do), or "" when none does. folderFd stays open.
std::string PlatformFindNameNoCase(int folderFd, const std::string& name);
