// What only Windows has: the temporary folder from GetTempPath, drive and UNC prefixes, "\"
// in what the resolver gives, and private temporary folders below the user's.
#include "platform/filesystem.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>

#include "support/tempdir.h"

namespace {

namespace fs = std::filesystem;

TEST(TempFolder, IsTheUsersTemporaryFolderEndingWithABackslash) {
    char buffer[MAX_PATH + 1];
    const DWORD length = GetTempPathA(sizeof buffer, buffer);
    ASSERT_GT(length, 0u);
    const std::string folder = PlatformTempFolder();
    EXPECT_EQ(folder, std::string(buffer, length));
    EXPECT_EQ(folder.back(), '\\');
}

TEST(TempFolder, PrivateFoldersAreNewEachTime) {
    const std::string a = PlatformMakePrivateTempFolder("pindle-test-private-");
    const std::string b = PlatformMakePrivateTempFolder("pindle-test-private-");
    ASSERT_FALSE(a.empty());
    ASSERT_FALSE(b.empty());
    EXPECT_NE(a, b);
    EXPECT_EQ(a.rfind(PlatformTempFolder() + "pindle-test-private-", 0), 0u) << a;
    EXPECT_TRUE(fs::is_directory(a));
    fs::remove(a);
    fs::remove(b);
}

TEST(ResolvePath, KeepsDriveAndShareprefixesAndGivesBackslashes) {
    TempDir dir;
    fs::create_directories(dir.File("Effects"));
    const std::string root = dir.Path();
    ASSERT_GE(root.size(), 3u);
    ASSERT_EQ(root[1], ':') << root;

    EXPECT_EQ(PlatformResolvePath(root + "/effects/"), root + "\\Effects\\");
    // The drive's own root, with either separator.
    EXPECT_EQ(PlatformResolvePath(root.substr(0, 2) + "/"), root.substr(0, 2) + "\\");
    // A share's server and share names are kept as given, the rest normalised.
    EXPECT_EQ(PlatformResolvePath("//server/share//a/b"), "\\\\server\\share\\a\\b");
    EXPECT_EQ(PlatformResolvePath("\\"), "\\");
    // A mask character never makes the resolver pick some other file.
    EXPECT_EQ(PlatformResolvePath(root + "\\Eff*"), root + "\\Eff*");
}

}  // namespace
