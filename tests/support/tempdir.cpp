/*
 * Helpers for test files. TempDir makes a private folder and removes its whole tree when
 * destroyed. The other helpers convert separators, apply the system's text line ends and read or
 * write whole files in binary mode.
 */
#include "support/tempdir.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "platform/filesystem.h"

TempDir::TempDir() : m_path(PlatformMakePrivateTempFolder("pindle-test-")) {
    // An empty path from PlatformMakePrivateTempFolder means no folder was made.
    if (m_path.empty())
        throw std::runtime_error("cannot make a folder in " + PlatformTempFolder());
}

TempDir::~TempDir() {
    std::error_code ignored;
    // The error_code overload keeps the destructor from throwing when removal fails.
    std::filesystem::remove_all(m_path, ignored);
}

std::string TempDir::File(const std::string& relative) const { return m_path + "/" + relative; }

std::string NativePath(std::string path) {
    for (char& c : path)
        if (c == '/') c = static_cast<char>(std::filesystem::path::preferred_separator);
    return path;
}

std::string AsTextFile(const std::string& text) {
    // The line end is found once, on first use: a newline is written through a text-mode stream
    // and the file is read back as raw bytes.
    static const std::string lineEnd = [] {
        TempDir dir;
        {
            std::ofstream out(dir.File("line-end"));
            out << '\n';
        }
        return ReadFileBytes(dir.File("line-end"));
    }();
    std::string out;
    for (char c : text) {
        if (c == '\n')
            out += lineEnd;
        else
            out += c;
    }
    return out;
}

std::string ReadFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // A failed read throws instead of returning an empty string, so a missing file can't pass as
    // an empty one.
    if (!in) throw std::runtime_error("cannot read " + path);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void WriteFileBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) throw std::runtime_error("cannot write " + path);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}
