/*
 * Checks ZipWriter by reading its archives back with minizip. WriteSample writes one fixed set of
 * entries, which must come out byte-identical from two runs and carry the names, methods, sizes,
 * CRCs, flags and Unix modes asked for. The raw entries carry values no reader could unpack (an
 * unknown method, a CRC that doesn't match, the encrypted flag), and the writer must store them
 * unchanged.
 */
#include "formats/zipwriter.h"

#include <gtest/gtest.h>
#include <minizip/unzip.h>

#include "support/tempdir.h"

namespace {

// The type bits of a Unix mode as zip entries store it, whatever system reads them.
constexpr uLong kUnixType = 0170000;
// Compared against external_fa shifted right by 16, where a Unix mode sits.
constexpr uLong kUnixFolder = 0040000;
constexpr uLong kUnixFile = 0100000;
constexpr uLong kUnixSymbolicLink = 0120000;

struct ReadEntry {
    std::string name;
    unz_file_info info;
    std::string data;  // read raw (as stored), so that any method can be looked at
};

// Reads entries until minizip reports no next one or a header can't be read; an archive that can't
// be opened gives an empty list.
std::vector<ReadEntry> ReadArchive(const std::string& path) {
    std::vector<ReadEntry> entries;
    unzFile zip = unzOpen(path.c_str());
    if (!zip) return entries;
    for (int res = unzGoToFirstFile(zip); res == UNZ_OK; res = unzGoToNextFile(zip)) {
        ReadEntry e;
        char name[1024];
        if (unzGetCurrentFileInfo(zip, &e.info, name, sizeof name, nullptr, 0, nullptr, 0) !=
            UNZ_OK)
            break;
        e.name = name;
        int method = 0, level = 0;
        // The final 1 opens the entry raw, so data holds the bytes as stored, still compressed,
        // and even method 99 can be read.
        if (unzOpenCurrentFile2(zip, &method, &level, 1) == UNZ_OK) {
            // Sized to the compressed size, then cut to what was read; a read error leaves data
            // empty.
            e.data.resize(e.info.compressed_size);
            const int n = unzReadCurrentFile(zip, e.data.data(), e.data.size());
            e.data.resize(n > 0 ? n : 0);
            unzCloseCurrentFile(zip);
        }
        entries.push_back(e);
    }
    unzClose(zip);
    return entries;
}

// The entries go in a fixed order, and the indexes in EntriesCarryWhatWasAsked follow it.
void WriteSample(const std::string& path) {
    ZipWriter zip;
    ASSERT_TRUE(zip.Open(path));
    EXPECT_TRUE(zip.AddFolder("top"));
    EXPECT_TRUE(zip.AddFolder("top\\sub\\"));
    EXPECT_TRUE(zip.AddFile("top/a.txt", std::string(1000, 'a')));
    EXPECT_TRUE(zip.AddFile("top/b.bin", "stored", ZipWriter::Method::kStored));
    ZipWriter::RawEntry raw;
    // A leading slash and a backslash, which AddRaw must keep as given.
    raw.name = "/abs\\odd";
    raw.method = 99;
    raw.data = "raw bytes";
    raw.uncompressedSize = 123456;
    raw.crc = 0xDEADBEEF;
    raw.encrypted = true;
    EXPECT_TRUE(zip.AddRaw(raw));
    // The second raw entry keeps the first's data, size and CRC; only name, method, flag and mode
    // change.
    raw.name = "link";
    raw.method = 0;
    raw.encrypted = false;
    raw.unixMode = kUnixSymbolicLink | 0777;
    EXPECT_TRUE(zip.AddRaw(raw));
    EXPECT_TRUE(zip.Close());
}

TEST(ZipWriter, SameEntriesGiveTheSameBytes) {
    TempDir dir;
    WriteSample(dir.File("one.zip"));
    WriteSample(dir.File("two.zip"));
    // Two writes of the same entries must match byte for byte, so nothing that changes between
    // runs may go into the archive.
    EXPECT_EQ(ReadFileBytes(dir.File("one.zip")), ReadFileBytes(dir.File("two.zip")));
}

TEST(ZipWriter, EntriesCarryWhatWasAsked) {
    TempDir dir;
    WriteSample(dir.File("a.zip"));
    const std::vector<ReadEntry> e = ReadArchive(dir.File("a.zip"));
    ASSERT_EQ(e.size(), 6u);

    // AddFolder added the slash to top and stored Unix folder type bits.
    EXPECT_EQ(e[0].name, "top/");
    EXPECT_EQ((e[0].info.external_fa >> 16) & kUnixType, kUnixFolder);
    // A name already ending in a backslash gets no slash added, and its backslashes stay.
    EXPECT_EQ(e[1].name, "top\\sub\\");

    EXPECT_EQ(e[2].name, "top/a.txt");
    EXPECT_EQ(e[2].info.compression_method, 8u);
    EXPECT_EQ(e[2].info.uncompressed_size, 1000u);
    EXPECT_EQ(e[2].info.crc, ZipWriter::Crc32(std::string(1000, 'a')));
    EXPECT_EQ(e[2].data, ZipWriter::Deflate(std::string(1000, 'a')));
    EXPECT_EQ((e[2].info.external_fa >> 16) & kUnixType, kUnixFile);
    // The high byte of version made by is 3, the zip format's code for Unix, which is what makes
    // readers look at the Unix mode in external_fa.
    EXPECT_EQ(e[2].info.version >> 8, 3u);
    // Files and folders carry the same date.
    EXPECT_EQ(e[2].info.dosDate, e[0].info.dosDate);

    EXPECT_EQ(e[3].info.compression_method, 0u);
    EXPECT_EQ(e[3].data, "stored");

    EXPECT_EQ(e[4].name, "/abs\\odd");
    EXPECT_EQ(e[4].info.compression_method, 99u);
    EXPECT_EQ(e[4].info.uncompressed_size, 123456u);
    EXPECT_EQ(e[4].info.crc, 0xDEADBEEFu);
    // Bit 0 of the flags marks an entry as encrypted.
    EXPECT_EQ(e[4].info.flag & 1, 1u);

    EXPECT_EQ(e[5].info.flag & 1, 0u);
    EXPECT_EQ((e[5].info.external_fa >> 16) & kUnixType, kUnixSymbolicLink);
    EXPECT_EQ(e[5].data, "raw bytes");
}

// Adding or closing fails before a successful Open, and Open fails when the archive's folder
// doesn't exist.
TEST(ZipWriter, FailsWithoutAnOpenArchive) {
    TempDir dir;
    ZipWriter zip;
    EXPECT_FALSE(zip.AddFile("a", "a"));
    EXPECT_FALSE(zip.Open(dir.File("missing/a.zip")));
    EXPECT_FALSE(zip.Close());
}

}  // namespace
