// What only Linux has: the data folder's private mode, symbolic links that anyone may make, and
// owners that root can change.
#include "content/unpackarchive.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "archive/unpackfixture.h"
#include "support/fatalcapture.h"
#include "support/tempdir.h"

namespace {

namespace fs = std::filesystem;

TEST(UnpackArchive, TheDataFolderIsPrivate) {
    Layout run;
    run.Build([&](ZipWriter& zip) {
        zip.AddFolder(kTop);
        zip.AddFile(kTop + "a.txt", "a");
    });
    EXPECT_EQ(run.Unpack(), "");
    struct stat st;
    ASSERT_EQ(stat(run.data.c_str(), &st), 0);
    // 077 selects the group and other permission bits; any of them set fails, while the owner's
    // bits are not looked at.
    EXPECT_EQ(st.st_mode & 077, 0u);
}

TEST(UnpackArchive, LinksInTheWayAreNotFollowed) {
    // Runs twice: once with the data folder itself a link to outside, once with a real data folder
    // holding a link where the archive has a file.
    for (const bool linkedFolder : {true, false}) {
        SCOPED_TRACE(linkedFolder ? "linked data folder" : "linked file");
        Layout run;
        WriteFileBytes(run.outside + "/target", "keep");
        if (linkedFolder) {
            // The link bears the data folder's own name at the root, standing where the unpacker
            // would create that folder.
            fs::create_directory_symlink(run.outside, run.root + "korvane_data_orbendale");
        } else {
            fs::create_directories(run.data);
            fs::create_symlink(run.outside + "/target", run.data + "target");
        }
        run.Build([&](ZipWriter& zip) {
            zip.AddFolder(kTop);
            zip.AddFile(kTop + "target", "overwritten");
        });
        const std::string where =
            linkedFolder ? run.root + "korvane_data_orbendale" : run.data + "target";
        const std::string message = run.Unpack();
        EXPECT_NE(message.find("meets a symbolic link at \"" + where + "\", which is not followed"),
                  std::string::npos)
            << message;
        // The target keeps its bytes and outside's entry is still target, so the unpacker neither
        // wrote through the link nor replaced what it points to.
        EXPECT_EQ(ReadFileBytes(run.outside + "/target"), "keep");
        EXPECT_EQ(fs::directory_iterator(run.outside)->path().filename(), "target");
    }
}

TEST(UnpackArchive, AnotherUsersDataFolderIsRefused) {
    Layout run;
    run.Build([&](ZipWriter& zip) {
        zip.AddFolder(kTop);
        zip.AddFile(kTop + "a.txt", "a");
    });
    std::string root = run.root;
    // As root, the data folder is made beforehand and given to user and group id 65534, so it
    // belongs to someone other than the running user.
    if (geteuid() == 0) {
        fs::create_directories(run.data);
        ASSERT_EQ(chown(run.data.c_str(), 65534, 65534), 0);
    } else {
        // Without the right to give a folder away, unpack "tmp/..." below "/".
        struct stat st;
        // Skips when /tmp can't be read or belongs to the running user, since then no folder owned
        // by someone else is at hand.
        if (stat("/tmp", &st) != 0 || st.st_uid == geteuid()) GTEST_SKIP() << "no foreign folder";
        // Replaces the archive built above with one whose only entry is a folder under tmp, so
        // unpacking below / first meets the system's /tmp.
        run.Build([&](ZipWriter& zip) { zip.AddFolder("tmp/pindle-never-created/"); });
        root = "/";
    }
    const std::string message = CaptureFatal([&] { UnpackArchive(run.archive, root); });
    EXPECT_NE(message.find("which belongs to another user"), std::string::npos) << message;
    // Either branch must stop before any file lands in the data folder.
    EXPECT_FALSE(fs::exists(run.data + "a.txt"));
}

}  // namespace
