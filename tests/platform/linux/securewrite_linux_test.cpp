// What only Linux has: private folder modes, FIFOs, symbolic links made by anyone, and owners
// that root can change.
#include "platform/securewrite.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "platform/securewritefixture.h"
#include "support/tempdir.h"

namespace {

namespace fs = std::filesystem;

// A user id that is not the test's own, used only in the root branch, where chown may give files
// away.
constexpr uid_t kOtherUser = 65534;

TEST(SecureWrite, NewFoldersArePrivate) {
    Tree t;
    ASSERT_EQ(PlatformCreateFolderBelow(t.root, "data").status, BelowRootStatus::kOk);
    struct stat st;
    ASSERT_EQ(stat((t.root + "data").c_str(), &st), 0);
    // No group or other permission bit may be set on the new folder.
    EXPECT_EQ(st.st_mode & 077, 0u);
}

TEST(SecureWrite, AFifoIsNeitherWaitedOnNorWritten) {
    Tree t;
    ASSERT_EQ(mkfifo((t.root + "fifo").c_str(), 0600), 0);
    // Opening a FIFO for writing can block until a reader appears, so this expects a prompt
    // kNotCreated with nothing written.
    EXPECT_EQ(Write(t.root, "fifo", "x").status, BelowRootStatus::kNotCreated);
}

TEST(SecureWrite, FollowsNoLinkBelowTheRoot) {
    Tree t;
    fs::create_directories(t.root + "data/sub");
    WriteFileBytes(t.outside + "/target.txt", "keep");
    fs::create_directory_symlink(t.outside, t.root + "linked");
    fs::create_directory_symlink(t.outside, t.root + "data/models");
    fs::create_symlink(t.outside + "/target.txt", t.root + "data/a.txt");
    fs::create_symlink(t.outside + "/dangling.txt", t.root + "data/b.txt");

    // Each case gives the path to create or write and the component that must be blamed in where:
    // the first link met on the way, whether it points at a folder, a file or nothing.
    const struct {
        bool folder;
        const char* relative;
        const char* where;
    } cases[] = {
        {true, "linked", "linked"},
        {true, "linked/sub", "linked"},
        {false, "linked/x.txt", "linked"},
        {true, "data/models", "data/models"},
        {false, "data/models/a.geo", "data/models"},
        {false, "data/a.txt", "data/a.txt"},
        {false, "data/b.txt", "data/b.txt"},
        {false, "DATA/A.TXT", "data/a.txt"},
    };
    for (const auto& c : cases) {
        // folder picks between making a folder and writing a file, so both operations face the
        // same links.
        const BelowRootResult r = c.folder ? PlatformCreateFolderBelow(t.root, c.relative)
                                           : Write(t.root, c.relative, "overwritten");
        EXPECT_EQ(r.status, BelowRootStatus::kSymbolicLink) << c.relative;
        EXPECT_EQ(r.where, c.where) << c.relative;
    }
    // After every refusal, nothing outside the root was changed or created through a link, not
    // even through the dangling one.
    EXPECT_EQ(ReadFileBytes(t.outside + "/target.txt"), "keep");
    EXPECT_FALSE(fs::exists(t.outside + "/dangling.txt"));
    EXPECT_FALSE(fs::exists(t.outside + "/sub"));
    EXPECT_FALSE(fs::exists(t.outside + "/x.txt"));
}

TEST(SecureWrite, TheRootItselfMayBeALink) {
    Tree t;
    fs::create_directory_symlink(t.root, t.dir.File("root-link"));
    // Only links below the root are refused; the root path itself is followed, so a write through
    // "root-link/" lands in the real root.
    EXPECT_EQ(Write(t.dir.File("root-link/"), "a.txt", "x").status, BelowRootStatus::kOk);
    EXPECT_EQ(ReadFileBytes(t.root + "a.txt"), "x");
}

TEST(SecureWrite, RefusesFoldersAndFilesOfAnotherUser) {
    // Only root may chown files to another user, so only this branch can build its own foreign
    // folder and file; other users fall back to a system folder.
    if (geteuid() == 0) {
        Tree t;
        fs::create_directories(t.root + "data");
        fs::create_directories(t.root + "mine");
        WriteFileBytes(t.root + "mine/theirs.txt", "keep");
        ASSERT_EQ(chown((t.root + "data").c_str(), kOtherUser, kOtherUser), 0);
        ASSERT_EQ(chown((t.root + "mine/theirs.txt").c_str(), kOtherUser, kOtherUser), 0);

        EXPECT_EQ(PlatformCreateFolderBelow(t.root, "data").status, BelowRootStatus::kForeignOwner);
        const BelowRootResult r = Write(t.root, "data/a.txt", "x");
        EXPECT_EQ(r.status, BelowRootStatus::kForeignOwner);
        // where names the first foreign component, "data", and not the file below it.
        EXPECT_EQ(r.where, "data");
        EXPECT_FALSE(fs::exists(t.root + "data/a.txt"));
        EXPECT_EQ(Write(t.root, "mine/theirs.txt", "x").status, BelowRootStatus::kForeignOwner);
        EXPECT_EQ(ReadFileBytes(t.root + "mine/theirs.txt"), "keep");

        // The root is exempt, as /tmp belongs to root.
        ASSERT_EQ(chown(t.root.c_str(), kOtherUser, kOtherUser), 0);
        // After the root itself is given away, writing below it still succeeds, because ownership
        // is checked only on the components below the root.
        EXPECT_EQ(Write(t.root, "new.txt", "x").status, BelowRootStatus::kOk);
    } else {
        // Without the right to give a folder away, use one that is not ours: "/tmp" below "/".
        struct stat st;
        // Skips when /tmp is missing or belongs to the test's own user, because then there is no
        // foreign folder to test against.
        if (stat("/tmp", &st) != 0 || st.st_uid == geteuid()) GTEST_SKIP() << "no foreign folder";
        // "/" serves as the root, so "tmp" is the first component below it and is the one
        // reported; the folder named after it is never made.
        const BelowRootResult r = PlatformCreateFolderBelow("/", "tmp/pindle-never-created");
        EXPECT_EQ(r.status, BelowRootStatus::kForeignOwner);
        EXPECT_EQ(r.where, "tmp");
    }
}

}  // namespace
