// A private temporary folder, removed with its content when the scope ends.
#pragma once

#include <filesystem>
#include <string>

#include "platform/filesystem.h"

class TempFolder {
public:
    TempFolder() : m_path(PlatformMakePrivateTempFolder("pindle-inspect-")) {}
    ~TempFolder() {
        std::error_code ignored;
        if (!m_path.empty()) std::filesystem::remove_all(m_path, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
};
