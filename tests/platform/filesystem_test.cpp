/*
 * Tests the platform file helpers against real temporary folders: the working folder, folder
 * creation, case-insensitive path resolution, name masks and folder listing. Inputs mix "/" and
 * "\\", repeat separators and change letter case, and expectations pass through NativePath so the
 * same tables hold on each system. ScopedChdir changes the process-wide working folder for one
 * test and restores it when the test ends.
 */
#include "platform/filesystem.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>

#include "support/tempdir.h"

namespace {

namespace fs = std::filesystem;

// The working folder is shared by the whole process, so the destructor puts it back and later
// tests see the folder they started with.
class ScopedChdir {
public:
    explicit ScopedChdir(const std::string& to) : m_old(fs::current_path()) {
        fs::current_path(to);
    }
    ~ScopedChdir() { fs::current_path(m_old); }

private:
    fs::path m_old;
};

TEST(CurrentFolder, IsTheWorkingFolderWithoutTrailingSlash) {
    TempDir dir;
    // The expectation is the canonical form, with symlinks resolved, because the temporary path
    // may reach the folder through a link.
    const std::string real = fs::canonical(dir.Path()).string();
    ScopedChdir in(dir.Path());
    EXPECT_EQ(PlatformCurrentFolder(), real);
}

TEST(CreateFolder, ExistingFoldersAreFineUnderAnyCase) {
    TempDir dir;
    EXPECT_TRUE(PlatformCreateFolder(dir.File("effects")));
    EXPECT_TRUE(fs::is_directory(dir.File("effects")));
    EXPECT_TRUE(PlatformCreateFolder(dir.File("effects")));
    // Another case, backslashes and a trailing separator still name the existing folder; the count
    // of 1 on the next line shows no second folder was made.
    EXPECT_TRUE(PlatformCreateFolder(dir.Path() + "\\Effects\\"));
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator()), 1);

    // The parent is missing and is not created, so this fails.
    EXPECT_FALSE(PlatformCreateFolder(dir.File("missing/child")));
    WriteFileBytes(dir.File("file"), "x");
    // A file already holds the name, so making a folder there fails.
    EXPECT_FALSE(PlatformCreateFolder(dir.File("file")));
}

TEST(ResolvePath, FallsBackToCaseInsensitiveNamesAndAcceptsBothSeparators) {
    TempDir dir;
    const std::string root = dir.Path();
    fs::create_directories(root + "/effects");
    fs::create_directories(root + "/Models");
    WriteFileBytes(root + "/effects/Sprite.vpr", "v");

    // Outputs as written with "/"; on Windows the resolver gives "\\".
    const struct {
        // Expected outputs are written with "/" and turned into native separators when compared.
        std::string in, out;
    } cases[] = {
        {root + "/effects/Sprite.vpr", root + "/effects/Sprite.vpr"},
        {root + "/Effects/Sprite.vpr", root + "/effects/Sprite.vpr"},
        {root + "\\EFFECTS\\sprite.VPR", root + "/effects/Sprite.vpr"},
        {root + "\\\\effects//\\Sprite.vpr", root + "/effects/Sprite.vpr"},
        {root + "\\models\\", root + "/Models/"},
        // The first missing component and everything below it stay as given.
        {root + "/effects/Missing/x.VPR", root + "/effects/Missing/x.VPR"},
        {root + "/Nothing/EFFECTS", root + "/Nothing/EFFECTS"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(PlatformResolvePath(c.in), NativePath(c.out)) << c.in;

    ScopedChdir in(root);
    // A relative input is resolved against the working folder and stays relative.
    EXPECT_EQ(PlatformResolvePath("EFFECTS\\sprite.vpr"), NativePath("effects/Sprite.vpr"));
}

TEST(MaskMatches, StarAndQuestionMarkWithoutRegardToCase) {
    const struct {
        const char* mask;
        const char* name;
        bool matches;
    } cases[] = {
        {"*.geo", "Train01.geo", true},
        {"*.geo", "TRAIN01.GEO", true},
        {"*.GEO", "train01.geo", true},
        {"*.geo", ".geo", true},
        {"*.geo", "train01.geox", false},
        {"*.geo", "train01geo", false},
        {"*.png", "a.png.jpg", false},
        {"*.png", "a.jpg.png", true},
        {"?.png", "a.png", true},
        {"?.png", "ab.png", false},
        {"?.png", ".png", false},
        {"a*b*c", "aXXbYYc", true},
        {"a*b*c", "aXXbYY", false},
        {"**", "x", true},
        {"*", "", true},
        {"", "", true},
        {"", "a", false},
        // Backtracking over many stars stays linear.
        {"*a*a*a*a*a*a*a*b", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PlatformMaskMatches(c.mask, c.name), c.matches) << c.mask << " " << c.name;
}

TEST(FindFiles, ListsMatchingNamesSortedWithoutRegardToCase) {
    TempDir dir;
    // A folder named d.geo is listed with the files.
    fs::create_directories(dir.File("Models/d.geo"));  // folders match as well
    for (const char* name : {"b.GEO", "a.geo", "C.geo", "c.png", "geo"})
        WriteFileBytes(dir.File(std::string("Models/") + name), "");

    // The listing sorts without regard to case, so "b.GEO" comes before "C.geo"; "c.png" and "geo"
    // do not match.
    EXPECT_EQ(PlatformFindFiles(dir.Path() + "\\models\\", "*.geo"),
              (std::vector<std::string>{"a.geo", "b.GEO", "C.geo", "d.geo"}));
    // Six entries are the five files plus the d.geo folder.
    EXPECT_EQ(PlatformFindFiles(dir.File("Models"), "*").size(), 6u);  // no "." or ".."
    EXPECT_TRUE(PlatformFindFiles(dir.File("Models"), "*.jpg").empty());
    // A missing folder gives an empty list.
    EXPECT_TRUE(PlatformFindFiles(dir.File("missing"), "*").empty());
}

}  // namespace
