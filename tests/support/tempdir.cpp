#include "support/tempdir.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

TempDir::TempDir() {
    // A new name under the system's temporary folder ($TMPDIR on Linux), made by whoever gets to
    // create it first: create_directory is false when it is there already.
    const std::filesystem::path base = std::filesystem::temp_directory_path();
    std::random_device seed;
    std::mt19937_64 random(
        seed() ^
        static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    for (int attempt = 0; attempt < 100; ++attempt) {
        char name[32];
        std::snprintf(name, sizeof name, "pindle-test-%012llx",
                      static_cast<unsigned long long>(random() & 0xFFFFFFFFFFFFull));
        const std::filesystem::path candidate = base / name;
        std::error_code error;
        if (std::filesystem::create_directory(candidate, error)) {
            m_path = candidate.string();
            return;
        }
        if (error) throw std::runtime_error("cannot create a folder in " + base.string());
    }
    throw std::runtime_error("no free temporary folder name in " + base.string());
}

TempDir::~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}

std::string TempDir::File(const std::string& relative) const { return m_path + "/" + relative; }

std::string NativePath(std::string path) {
    for (char& c : path)
        if (c == '/') c = static_cast<char>(std::filesystem::path::preferred_separator);
    return path;
}

std::string AsTextFile(const std::string& text) {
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
