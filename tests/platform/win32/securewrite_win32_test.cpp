// What only Windows has: names it can't hold as they are, links and junctions that only some
// users may make, and paths near its length limit.
#include "platform/securewrite.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>

#include "platform/securewritefixture.h"
#include "support/tempdir.h"

namespace {

namespace fs = std::filesystem;

TEST(SecureWrite, RefusesNamesWindowsCantHold) {
    Tree t;
    fs::create_directories(t.root + "data");
    const struct {
        const char* relative;
        const char* where;
    } cases[] = {
        {"CON", "CON"},
        {"data/nul.txt", "data\\nul.txt"},
        {"data/Com1", "data\\Com1"},
        {"LPT9.png/a", "LPT9.png"},
        {"aux /a", "aux "},
        {"data/a.txt:stream", "data\\a.txt:stream"},
        {"C:/x", "C:"},
        {"data/trailing.", "data\\trailing."},
        {"data/star*", "data\\star*"},
        {"data/q?", "data\\q?"},
        {"data/tab\there", "data\\tab\there"},
    };
    for (const auto& c : cases) {
        for (bool folder : {false, true}) {
            const BelowRootResult r = folder ? PlatformCreateFolderBelow(t.root, c.relative)
                                             : Write(t.root, c.relative, "x");
            EXPECT_EQ(r.status, BelowRootStatus::kReservedName) << c.relative;
            EXPECT_EQ(r.where, c.where) << c.relative;
        }
    }
    // Near misses are plain names.
    for (const char* relative : {"data/console", "data/COM10", "data/LPT0", "data/nul_", ".x"})
        EXPECT_EQ(Write(t.root, relative, "x").status, BelowRootStatus::kOk) << relative;
    EXPECT_EQ(std::distance(fs::directory_iterator(t.root), fs::directory_iterator()), 2);
}

// A link made the Windows way, when this user may make links (an administrator, or developer
// mode) and the system makes them; false otherwise.
bool MakeLink(const std::string& link, const std::string& target, bool folder) {
    const DWORD flags =
        (folder ? SYMBOLIC_LINK_FLAG_DIRECTORY : 0) | SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE;
    if (!CreateSymbolicLinkA(link.c_str(), target.c_str(), flags)) return false;
    const DWORD attributes = GetFileAttributesA(link.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

// Junctions are reparse points as links are, and the same check refuses them.
TEST(SecureWrite, FollowsNoLinkBelowTheRoot) {
    Tree t;
    fs::create_directories(t.root + "data");
    WriteFileBytes(t.outside + "/target.txt", "keep");
    if (!MakeLink(NativePath(t.root + "linked"), NativePath(t.outside), true) ||
        !MakeLink(NativePath(t.root + "data/a.txt"), NativePath(t.outside + "/target.txt"), false))
        GTEST_SKIP() << "no symbolic links here (this user may not make them, or the system "
                        "does not)";

    EXPECT_EQ(PlatformCreateFolderBelow(t.root, "linked/sub").status,
              BelowRootStatus::kSymbolicLink);
    const BelowRootResult r = Write(t.root, "LINKED/x.txt", "x");
    EXPECT_EQ(r.status, BelowRootStatus::kSymbolicLink);
    EXPECT_EQ(r.where, "linked");
    EXPECT_EQ(Write(t.root, "data/a.txt", "overwritten").status, BelowRootStatus::kSymbolicLink);
    EXPECT_EQ(ReadFileBytes(t.outside + "/target.txt"), "keep");
    EXPECT_FALSE(fs::exists(t.outside + "/sub"));
    EXPECT_FALSE(fs::exists(t.outside + "/x.txt"));
}

// Past MAX_PATH a system may refuse the path (Windows does, unless long paths are switched on):
// either way the result is a folder or file really made, or one reported as not created with
// its error, never a crash or a file somewhere else.
TEST(SecureWrite, PathsPastTheLengthLimitAreMadeOrReportedNotCreated) {
    Tree t;
    std::string relative;
    for (int depth = 0; depth < 6; ++depth) {
        relative += (depth ? "/" : "") + std::string(100, 'a' + depth);
        const BelowRootResult folder = PlatformCreateFolderBelow(t.root, relative);
        const BelowRootResult file = Write(t.root, relative + "/" + std::string(40, 'x'), "data");
        const std::string path = t.root + relative + "/" + std::string(40, 'x');
        if (folder.status == BelowRootStatus::kOk && file.status == BelowRootStatus::kOk) {
            EXPECT_EQ(ReadFileBytes(path), "data") << path.size();
            continue;
        }
        EXPECT_EQ(file.status, BelowRootStatus::kNotCreated) << path.size();
        EXPECT_NE(file.error, 0) << path.size();
    }
    EXPECT_TRUE(fs::is_empty(t.outside));
}

}  // namespace
