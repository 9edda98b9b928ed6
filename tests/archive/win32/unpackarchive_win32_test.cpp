// What only Windows has: entry names it can't hold as they are stop the unpacking before any
// such file is made.
#include "content/unpackarchive.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "archive/unpackfixture.h"
#include "support/tempdir.h"

namespace {

namespace fs = std::filesystem;

TEST(UnpackArchive, NamesWindowsCantHoldAreRefused) {
    const struct {
        std::string entry, component;
    } cases[] = {
        {kTop + "CON", "CON"},          {kTop + "textures/nul.png", "nul.png"},
        {kTop + "aux/a.geo", "aux"},    {kTop + "models/a.geo:hidden", "a.geo:hidden"},
        {kTop + "models/dot.", "dot."},
    };
    for (const auto& c : cases) {
        Layout run;
        run.Build([&](ZipWriter& zip) {
            zip.AddFolder(kTop);
            zip.AddFile(kTop + "first.txt", "kept");
            zip.AddFile(c.entry, "x");
        });
        const std::string message = run.Unpack();
        EXPECT_NE(message.find("demodat: entry \"" + c.entry + "\" has the component"),
                  std::string::npos)
            << message;
        EXPECT_NE(message.find(c.component + "\", which this system can't hold as a file name"),
                  std::string::npos)
            << message;
        EXPECT_EQ(ReadFileBytes(run.data + "first.txt"), "kept");
        EXPECT_TRUE(fs::is_empty(run.outside));
    }
}

// Two entries whose names differ only in case are one file on Windows: the later one wins, as
// on Linux, where the unpacker reuses the name already on disk.
TEST(UnpackArchive, NamesThatDifferOnlyInCaseAreOneFile) {
    Layout run;
    run.Build([&](ZipWriter& zip) {
        zip.AddFolder(kTop);
        zip.AddFolder(kTop + "Effects/");
        zip.AddFile(kTop + "Effects/Sprite.vpr", "first");
        zip.AddFile(kTop + "effects/SPRITE.vpr", "second");
    });
    EXPECT_EQ(run.Unpack(), "");
    EXPECT_EQ(ReadFileBytes(run.data + "Effects/Sprite.vpr"), "second");
    EXPECT_EQ(std::distance(fs::directory_iterator(run.data + "Effects"), fs::directory_iterator()),
              1);
}

}  // namespace
