// The fixture of the tests of writing below a root: a root to write below and a folder outside it.
#pragma once

#include <filesystem>
#include <string>

#include "platform/securewrite.h"
#include "support/tempdir.h"

inline BelowRootResult Write(const std::string& root, const std::string& relative,
                             const std::string& data) {
    return PlatformWriteFileBelow(root, relative, data.data(), data.size());
}

// A test folder with the root for writing below it and a folder outside that root.
struct Tree {
    TempDir dir;
    std::string root = dir.File("root/");
    std::string outside = dir.File("outside");
    Tree() {
        std::filesystem::create_directories(root);
        std::filesystem::create_directories(outside);
    }
};
