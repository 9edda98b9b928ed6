/*
 * Tests the archive unpacker through the Layout fixture: each test builds an archive with
 * ZipWriter, unpacks it into a fresh root and checks both the files on disk and the fatal report
 * CaptureFatal returns, which is empty when unpacking went through. The good archives check
 * contents, separators, folder case and reruns. The rest feed malformed or hostile entries, many
 * written raw so the writer passes them on as given, and check that the report names the entry and
 * that nothing lands outside the root.
 */
#include "content/unpackarchive.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "archive/unpackfixture.h"
#include "formats/zipwriter.h"
#include "support/fatalcapture.h"
#include "support/tempdir.h"

namespace {

namespace fs = std::filesystem;

// A symbolic link's type bits in a zip entry's Unix mode, whatever system reads it.
constexpr uint32_t kUnixSymbolicLink = 0120000;

// A report from a failed assertion starts with this text, which tells it apart from the unpacker's
// own refusals.
const std::string kAssertPrefix = "Assertion failed: ";

ZipWriter::RawEntry Stored(const std::string& name, const std::string& data) {
    return ZipWriter::RawEntry::Stored(name, data);
}

// Every byte value from 0 to 255 followed by 5000 copies of 'z', 5256 bytes in all, so the
// deflated file must carry NULs and high bytes as well as a long run.
std::string AllBytes() {
    std::string bytes;
    for (int i = 0; i < 256; ++i) bytes += static_cast<char>(i);
    return bytes + std::string(5000, 'z');
}

// Counts only files, at any depth, so folder entries never add to the totals the tests expect.
size_t CountFiles(const std::string& folder) {
    size_t n = 0;
    for (const auto& e : fs::recursive_directory_iterator(folder))
        if (!e.is_directory()) ++n;
    return n;
}

TEST(UnpackArchive, UnpacksFoldersAndFilesBelowTheRoot) {
    Layout run;
    const std::string binary = AllBytes();
    run.Build([&](ZipWriter& zip) {
        zip.AddFolder(kTop);
        zip.AddFolder(kTop + "models/");
        zip.AddFile(kTop + "models/Train01.geo", binary);
        // AddFolder adds the trailing slash, so this is still a folder entry and the file below it
        // can land.
        zip.AddFolder(kTop + "effects");
        zip.AddFile(kTop + "effects/Sprite.vpr", "void main() {}\n", ZipWriter::Method::kStored);
        // Empty files come both deflated and stored; each must land with size 0.
        zip.AddFile(kTop + "empty.txt", "");
        zip.AddFile(kTop + "empty.bin", "", ZipWriter::Method::kStored);
    });
    EXPECT_EQ(run.Unpack(), "");

    EXPECT_EQ(ReadFileBytes(run.data + "models/Train01.geo"), binary);
    EXPECT_EQ(ReadFileBytes(run.data + "effects/Sprite.vpr"), "void main() {}\n");
    EXPECT_EQ(fs::file_size(run.data + "empty.txt"), 0u);
    EXPECT_EQ(fs::file_size(run.data + "empty.bin"), 0u);
    // Four files for the four AddFile calls; the folders don't count.
    EXPECT_EQ(CountFiles(run.root), 4u);
}

TEST(UnpackArchive, ArchiveOfOnlyFoldersCreatesNoFiles) {
    Layout run;
    run.Build([&](ZipWriter& zip) {
        zip.AddFolder(kTop);
        zip.AddFolder(kTop + "textures/");
        // A backslash-separated folder must land inside the same data folder as the
        // slash-separated ones.
        zip.AddFolder("korvane_data_orbendale\\Scenes\\");
    });
    EXPECT_EQ(run.Unpack(), "");
    EXPECT_TRUE(fs::is_directory(run.data + "textures"));
    EXPECT_TRUE(fs::is_directory(run.data + "Scenes"));
    EXPECT_EQ(CountFiles(run.root), 0u);
}

TEST(UnpackArchive, SecondRunOverwritesTheFirst) {
    Layout run;
    run.Build([&](ZipWriter& zip) {
        zip.AddFolder(kTop);
        zip.AddFile(kTop + "a.txt", "the first run's longer text");
        zip.AddFile(kTop + "old.txt", "old");
    });
    ASSERT_EQ(run.Unpack(), "");
    // The second archive lacks old.txt and has a shorter a.txt, so a.txt must be truncated, not
    // overwritten in place, and old.txt must stay.
    run.Build([&](ZipWriter& zip) {
        zip.AddFolder(kTop);
        zip.AddFile(kTop + "a.txt", "second");
    });
    EXPECT_EQ(run.Unpack(), "");
    EXPECT_EQ(ReadFileBytes(run.data + "a.txt"), "second");
    EXPECT_EQ(ReadFileBytes(run.data + "old.txt"), "old") << "files the archive lacks stay";
}

TEST(UnpackArchive, BackslashNamesAndFoldersUnderAnotherCase) {
    Layout run;
    run.Build([&](ZipWriter& zip) {
        zip.AddFolder("korvane_data_orbendale\\");
        // Models exists as a folder entry; the files below name it models and MODELS, one with a
        // doubled slash, and both must land in that one Models folder.
        zip.AddFolder("korvane_data_orbendale\\Models\\");
        zip.AddFile("korvane_data_orbendale\\models\\a.geo", "geo");
        zip.AddFile("korvane_data_orbendale/MODELS//b.geo", "geo2");
    });
    EXPECT_EQ(run.Unpack(), "");
    EXPECT_EQ(ReadFileBytes(run.data + "Models/a.geo"), "geo");
    EXPECT_EQ(ReadFileBytes(run.data + "Models/b.geo"), "geo2");
    // Exactly two files, so no second folder in another case was made with a file in it.
    EXPECT_EQ(CountFiles(run.root), 2u);
}

TEST(UnpackArchive, FileWithoutItsFolderEntryIsSkipped) {
    Layout run;
    run.Build([&](ZipWriter& zip) {
        zip.AddFolder(kTop);
        // missing/ has no folder entry, so this file is skipped with no report, while b.geo after
        // it still lands.
        zip.AddFile(kTop + "missing/a.geo", "a");
        zip.AddFile(kTop + "b.geo", "b");
    });
    EXPECT_EQ(run.Unpack(), "");
    EXPECT_FALSE(fs::exists(run.data + "missing"));
    EXPECT_EQ(ReadFileBytes(run.data + "b.geo"), "b");
}

TEST(UnpackArchive, MissingArchiveFailsOnItsFirstEntry) {
    Layout run;
    // Nothing was built, so the archive path names no file.
    const std::string message = run.Unpack();
    // rfind starting at position 0 matches only at the start, so the report must begin with the
    // assertion text.
    EXPECT_EQ(message.rfind(kAssertPrefix + "res == 0, file unpackarchive.cpp, line ", 0), 0u)
        << message;
    EXPECT_NE(message.find("demodat: cannot open the archive"), std::string::npos) << message;
}

TEST(UnpackArchive, NamesUpTo259BytesFit) {
    Layout run;
    // kTop padded to 259 bytes; the extra 'x' makes tooLong 260 bytes, one past the limit.
    const std::string fits = kTop + std::string(259 - kTop.size(), 'n');
    const std::string tooLong = fits + "x";
    run.Build([&](ZipWriter& zip) {
        zip.AddFolder(kTop);
        zip.AddFile(fits, "fits");
        zip.AddFile(tooLong, "too long");
    });
    const std::string message = run.Unpack();
    // Only the first 40 bytes of the quoted name are matched.
    EXPECT_NE(message.find("demodat: entry \"" + tooLong.substr(0, 40)), std::string::npos);
    EXPECT_NE(message.find("has a name of 260 bytes; at most 259 fit"), std::string::npos)
        << message;
    // The file is there wherever the system holds such a path. Windows limits a path to 260
    // characters, and a file it can't make is skipped like any other.
    const std::string path = run.root + fits;
    // When the file is absent, opening the same path here must fail too, so its absence comes from
    // the system's limit and not from the unpacker.
    if (fs::exists(path)) {
        EXPECT_EQ(ReadFileBytes(path), "fits");
    } else {
        std::ofstream probe(path, std::ios::binary);
        EXPECT_FALSE(probe.is_open()) << "the system makes " << path << ", the unpacker did not";
    }
    // At most the 259-byte file; the 260-byte entry never lands.
    EXPECT_LE(CountFiles(run.root), 1u);
}

// Each hostile entry stops the unpacking with a report that names it. The entry comes after
// a good one and before another, and nothing lands outside the root or after the fault.
TEST(UnpackArchive, HostileEntriesAreFatalAndNamed) {
    // 1073741824 bytes, the per-entry limit that the huge.geo case goes one byte over.
    const uint64_t kGiB = uint64_t(1) << 30;
    const std::string kEscapes = "\" escapes the destination folder";
    // Both helpers make stored raw entries; a folder is one whose name ends in a separator and
    // whose data is empty.
    auto file = [](const std::string& name) { return Stored(name, "evil"); };
    auto folder = [](const std::string& name) { return Stored(name, ""); };
    auto with = [](ZipWriter::RawEntry e, const std::function<void(ZipWriter::RawEntry&)>& f) {
        f(e);
        return e;
    };
    // message lists parts the report must contain; a backslash in a name is reported as a slash,
    // as the ..\\evil and C:\\evil cases show.
    const struct {
        ZipWriter::RawEntry entry;
        std::vector<std::string> message;  // parts the report holds
    } cases[] = {
        {file("../evil"), {"demodat: entry \"../evil" + kEscapes}},
        {file("..\\evil"), {"demodat: entry \"../evil" + kEscapes}},
        {file(kTop + "../../outside/evil"), {"\"" + kTop + "../../outside/evil" + kEscapes}},
        {folder(kTop + "..\\..\\outside\\dir\\"), {"/../../outside/dir/" + kEscapes}},
        {file("/abs/evil"), {"entry \"/abs/evil" + kEscapes}},
        {file("\\abs\\evil"), {"entry \"/abs/evil" + kEscapes}},
        {file("C:\\evil"), {"entry \"C:/evil" + kEscapes}},
        {file("c:evil"), {"entry \"c:evil" + kEscapes}},
        {file(""), {"demodat: entry number 2 has an empty name"}},
        {with(Stored(kTop + "link", "../../outside"),
              [](auto& e) { e.unixMode = kUnixSymbolicLink | 0777; }),
         {"entry \"korvane_data_orbendale/link\" is a symbolic link"}},
        {with(file(kTop + "bz.geo"), [](auto& e) { e.method = 12; }),
         {"entry \"korvane_data_orbendale/bz.geo\" uses compression method 12; only stored (0) "
          "and deflated (8) can be read"}},
        {with(file(kTop + "secret.geo"), [](auto& e) { e.encrypted = true; }),
         {"entry \"korvane_data_orbendale/secret.geo\" is encrypted"}},
        {with(file(kTop + "huge.geo"), [&](auto& e) { e.uncompressedSize = kGiB + 1; }),
         {"entry \"korvane_data_orbendale/huge.geo\" declares 1073741825 bytes, over the limit "
          "of 1073741824"}},
        {with(Stored(kTop + "short.geo", "abc"), [](auto& e) { e.uncompressedSize = 10; }),
         {kAssertPrefix + "res == fileInfo.uncompressed_size, file unpackarchive.cpp, line ",
          "(demodat: entry \"korvane_data_orbendale/short.geo\": read 3 of 10 bytes)"}},
        {with(Stored(kTop + "short.ani", ZipWriter::Deflate("hello")),
              [](auto& e) {
                  // The deflated data and CRC both match hello; only the declared size of 100 is
                  // wrong, so only the size check can catch it.
                  e.method = 8;
                  e.uncompressedSize = 100;
                  e.crc = ZipWriter::Crc32("hello");
              }),
         {kAssertPrefix + "res == fileInfo.uncompressed_size, file unpackarchive.cpp, line ",
          "entry \"korvane_data_orbendale/short.ani\": read 5 of 100 bytes"}},
        {with(Stored(kTop + "crc.geo", "hello"), [](auto& e) { e.crc ^= 1; }),
         {kAssertPrefix + "res == 0, file unpackarchive.cpp, line ",
          "entry \"korvane_data_orbendale/crc.geo\": unzCloseCurrentFile returned -105, the CRC "
          "does not match"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry.name);
        Layout run;
        run.Build([&](ZipWriter& zip) {
            zip.AddFolder(kTop);
            zip.AddRaw(c.entry);
            zip.AddFile(kTop + "after.txt", "after");
        });
        const std::string message = run.Unpack();
        for (const std::string& part : c.message)
            EXPECT_NE(message.find(part), std::string::npos) << message << "\nlacks: " << part;
        // No files at all, so after.txt never lands behind the fault, and the hostile entry landed
        // nowhere under the root.
        EXPECT_EQ(CountFiles(run.root), 0u);
        EXPECT_TRUE(fs::is_empty(run.outside));
        // The temporary directory that holds the root is where a name such as ../evil would land.
        EXPECT_FALSE(fs::exists(run.dir.File("evil")));
    }
}

TEST(UnpackArchive, NameWithANulIsFatal) {
    Layout run;
    run.Build([&](ZipWriter& zip) {
        zip.AddFolder(kTop);
        // The byte after .geo in this name is overwritten below, in both copies of the name.
        zip.AddFile(kTop + "a.geoQhidden", "x");
    });
    // Put the NUL into the local and the central copy of the name.
    std::string bytes = ReadFileBytes(run.archive);
    // Each find restarts at the last hit; once its byte is overwritten that offset no longer
    // matches, so the loop moves on to the central copy.
    for (size_t at = bytes.find(".geoQ"); at != std::string::npos; at = bytes.find(".geoQ", at))
        bytes[at + 4] = '\0';
    WriteFileBytes(run.archive, bytes);
    EXPECT_NE(run.Unpack().find(
                  "demodat: entry \"korvane_data_orbendale/a.geo\\x00hidden\" has a NUL character"),
              std::string::npos);
    EXPECT_EQ(CountFiles(run.root), 0u);
}

TEST(UnpackArchive, DamagedCentralDirectoryStopsTheLoop) {
    Layout run;
    run.Build([&](ZipWriter& zip) {
        zip.AddFolder(kTop);
        zip.AddFile(kTop + "a.txt", "a");
    });
    // Break the signature of the second central directory record.
    std::string bytes = ReadFileBytes(run.archive);
    // With no archive comment, the end-of-central-directory record is the last 22 bytes.
    const size_t end = bytes.size() - 22;
    // Reads a little-endian 16-bit value.
    auto u16 = [&](size_t at) {
        return size_t(static_cast<unsigned char>(bytes[at])) |
               size_t(static_cast<unsigned char>(bytes[at + 1])) << 8;
    };
    // Offsets 16 and 18 hold the two halves of the central directory's offset, which is where its
    // first record starts.
    const size_t first = u16(end + 16) | u16(end + 18) << 16;
    // A central record is 46 fixed bytes plus its name, extra field and comment, whose lengths sit
    // at offsets 28, 30 and 32.
    const size_t second = first + 46 + u16(first + 28) + u16(first + 30) + u16(first + 32);
    // Overwriting the first byte of the signature makes the second record unreadable.
    bytes[second] = 'X';
    WriteFileBytes(run.archive, bytes);

    const std::string message = run.Unpack();
    // The report names the last good entry, the top folder, and the -103 that unzGoToNextFile
    // returned.
    EXPECT_EQ(message,
              "demodat: the central directory is damaged after entry "
              "\"korvane_data_orbendale/\" (unzGoToNextFile returned -103)");
    // The folder entry read before the damage was already made.
    EXPECT_TRUE(fs::is_directory(run.data));
}

TEST(UnpackArchive, TotalOfDeclaredSizesIsLimited) {
    UnpackLimits limits;
    limits.maxTotalSize = 12;
    Layout run;
    run.Build([&](ZipWriter& zip) {
        zip.AddFolder(kTop);
        zip.AddFile(kTop + "a", "123456");
        zip.AddFile(kTop + "b", "123456");
    });
    // Two sizes of 6 total exactly 12 and pass; adding c's 1 byte brings the total to 13, which is
    // refused.
    EXPECT_EQ(run.Unpack(limits), "") << "the limit itself is allowed";
    run.Build([&](ZipWriter& zip) {
        zip.AddFolder(kTop);
        zip.AddFile(kTop + "a", "123456");
        zip.AddFile(kTop + "b", "123456");
        zip.AddFile(kTop + "c", "7");
    });
    EXPECT_EQ(run.Unpack(limits),
              "demodat: entry \"korvane_data_orbendale/c\" brings the archive to 13 bytes, over "
              "the limit of 12");
}

}  // namespace
