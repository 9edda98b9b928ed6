/*
 * Checks the portable behaviour of writing below a root: creating folders and files, reusing names
 * that differ only in case, and the statuses for what cannot be made, for paths that leave the
 * root and for files with other hard links. Each test builds a fresh Tree, calls
 * PlatformCreateFolderBelow or PlatformWriteFileBelow through the Write helper, and then inspects
 * the disk directly with std::filesystem.
 */
#include "platform/securewrite.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/securewritefixture.h"
#include "support/tempdir.h"

namespace {

namespace fs = std::filesystem;

TEST(SecureWrite, CreatesPrivateFoldersAndWritesFiles) {
    Tree t;
    EXPECT_EQ(PlatformCreateFolderBelow(t.root, "data").status, BelowRootStatus::kOk);
    // Backslashes, a trailing separator and creating a folder that already exists are all accepted
    // as kOk.
    EXPECT_EQ(PlatformCreateFolderBelow(t.root, "data\\models\\").status, BelowRootStatus::kOk);
    EXPECT_EQ(PlatformCreateFolderBelow(t.root, "data/models").status, BelowRootStatus::kOk);
    EXPECT_TRUE(fs::is_directory(t.root + "data/models"));

    // A doubled separator and mixed separators are normalised; the shorter second write must
    // replace the content entirely, leaving no tail of the first.
    EXPECT_EQ(Write(t.root, "data//models\\a.geo", "first, longer").status, BelowRootStatus::kOk);
    EXPECT_EQ(Write(t.root, "data/models/a.geo", "second").status, BelowRootStatus::kOk);
    EXPECT_EQ(ReadFileBytes(t.root + "data/models/a.geo"), "second");
    EXPECT_EQ(Write(t.root, "data/empty", "").status, BelowRootStatus::kOk);
    EXPECT_EQ(fs::file_size(t.root + "data/empty"), 0u);
    // An empty relative path names the root itself, which already exists, so creating it succeeds.
    EXPECT_EQ(PlatformCreateFolderBelow(t.root, "").status, BelowRootStatus::kOk);
}

TEST(SecureWrite, ReusesNamesThatDifferOnlyInCase) {
    Tree t;
    ASSERT_EQ(PlatformCreateFolderBelow(t.root, "Data").status, BelowRootStatus::kOk);
    // where gives the spelling already on disk, "Data", so no second folder is made.
    EXPECT_EQ(PlatformCreateFolderBelow(t.root, "data").where, "Data");
    ASSERT_EQ(Write(t.root, "Data/Sprite.vpr", "old").status, BelowRootStatus::kOk);
    const BelowRootResult r = Write(t.root, "DATA/sprite.VPR", "new");
    EXPECT_EQ(r.status, BelowRootStatus::kOk);
    EXPECT_EQ(r.where, NativePath("Data/Sprite.vpr"));
    EXPECT_EQ(ReadFileBytes(t.root + "Data/Sprite.vpr"), "new");
    // Only one entry is left in Data, which shows the write with different case reused Sprite.vpr
    // instead of adding a file.
    EXPECT_EQ(std::distance(fs::directory_iterator(t.root + "Data"), fs::directory_iterator()), 1);
}

TEST(SecureWrite, WhatCannotBeCreatedIsReportedAsNotCreated) {
    Tree t;
    WriteFileBytes(t.root + "file", "x");

    EXPECT_EQ(PlatformCreateFolderBelow(t.root, "missing/child").status,
              BelowRootStatus::kNotCreated);
    EXPECT_EQ(PlatformCreateFolderBelow(t.root, "file").status, BelowRootStatus::kNotCreated);
    EXPECT_EQ(Write(t.root, "missing/a.txt", "x").status, BelowRootStatus::kNotCreated);
    EXPECT_EQ(Write(t.root, "file/a.txt", "x").status, BelowRootStatus::kNotCreated);
    // An empty path names no file, so writing to it fails even though creating the folder ""
    // succeeds.
    EXPECT_EQ(Write(t.root, "", "x").status, BelowRootStatus::kNotCreated);
    // The root "no-root/" does not exist, so nothing can be created below it.
    EXPECT_EQ(PlatformCreateFolderBelow(t.dir.File("no-root/"), "a").status,
              BelowRootStatus::kNotCreated);
}

TEST(SecureWrite, NeverLeavesTheRoot) {
    Tree t;
    fs::create_directories(t.root + "data");
    for (const char* relative :
         {"../outside/x", "data/../../outside/x", "..", "/tmp/x", "\\tmp\\x", "data\\..\\..\\x"}) {
        // Climbing above the root with "..", in either separator style, and absolute paths are all
        // refused, and the check after the loop confirms nothing was made outside.
        EXPECT_EQ(PlatformCreateFolderBelow(t.root, relative).status, BelowRootStatus::kEscapesRoot)
            << relative;
        EXPECT_EQ(Write(t.root, relative, "x").status, BelowRootStatus::kEscapesRoot) << relative;
    }
    EXPECT_TRUE(fs::is_empty(t.outside));
}

TEST(SecureWrite, RefusesAFileWithOtherHardLinks) {
    Tree t;
    WriteFileBytes(t.outside + "/precious", "keep");
    fs::create_hard_link(t.outside + "/precious", t.root + "a.txt");
    const BelowRootResult r = Write(t.root, "a.txt", "overwritten");
    // The file shares its data with one outside the root, so writing it would change that outside
    // file.
    EXPECT_EQ(r.status, BelowRootStatus::kHardLink);
    EXPECT_EQ(ReadFileBytes(t.outside + "/precious"), "keep");
}

}  // namespace
