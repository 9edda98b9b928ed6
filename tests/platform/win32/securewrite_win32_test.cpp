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

TEST(SecureWrite, FollowsNoLinkOrJunctionBelowTheRoot) {
    Tree t;
    fs::create_directories(t.root + "data");
    WriteFileBytes(t.outside + "/target.txt", "keep");
    std::error_code error;
    fs::create_directory_symlink(t.outside, t.root + "linked", error);
    if (error) GTEST_SKIP() << "this user can't make links here: " << error.message();
    fs::create_symlink(t.outside + "/target.txt", t.root + "data/a.txt", error);
    ASSERT_FALSE(error) << error.message();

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
