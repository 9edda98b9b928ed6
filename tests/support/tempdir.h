// A fresh temporary folder for one test, removed with everything in it when the scope ends.
#pragma once

#include <string>

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    // The folder's path, without a trailing slash.
    const std::string& Path() const { return m_path; }
    // Path() + "/" + relative
    std::string File(const std::string& relative) const;

private:
    std::string m_path;
};

// A path written with "/" as the system writes it: unchanged on Linux, with "\\" on Windows.
std::string NativePath(std::string path);

// Text as a file opened in text mode stores it: every "\n" becomes the system's line end ("\r\n"
// on Windows). The line end is what the C++ library writes, found out once.
std::string AsTextFile(const std::string& text);

// Whole-file helpers for fixtures.
std::string ReadFileBytes(const std::string& path);
void WriteFileBytes(const std::string& path, const std::string& bytes);
