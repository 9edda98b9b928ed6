/*
 * Wraps the platform file helpers: listing files, reading a whole file into an owned buffer, and a
 * process-wide content root used to shorten paths in reports. ContentFileName resolves both the
 * root and the path. When the path lies strictly below the root, it returns the remaining parts
 * joined with '/'. Otherwise, or with no root set, BinaryReader::DisplayName decides.
 */
#include "content/fileutils.h"

#include <algorithm>
#include <filesystem>

#include "content/binaryreader.h"

#include "platform/filesystem.h"

void ListFiles(std::vector<std::string>& files, const std::string& directory,
               const std::string& mask) {
    for (std::string& name : PlatformFindFiles(directory, mask)) files.push_back(std::move(name));
}

// The outputs are cleared first, so a failed read leaves data null and size 0. An empty file gives
// a zero-length array.
bool ReadWholeFile(const std::string& path, std::unique_ptr<unsigned char[]>& data, size_t& size) {
    data.reset();
    size = 0;
    std::vector<unsigned char> bytes;
    if (!ReadBinaryFile(path, &bytes)) return false;
    data.reset(new unsigned char[bytes.size()]);
    std::copy(bytes.begin(), bytes.end(), data.get());
    size = bytes.size();
    return true;
}

namespace {

// This is a function-local static that stays empty until SetContentRoot is called, so
// ContentFileName falls back to DisplayName until then.
std::string& ContentRoot() {
    static std::string root;
    return root;
}

}  // namespace

void SetContentRoot(const std::string& folder) { ContentRoot() = folder; }

std::string ContentFileName(const std::string& path) {
    if (!ContentRoot().empty()) {
        const std::string resolvedRoot = PlatformResolvePath(ContentRoot());
        const std::string resolved = PlatformResolvePath(path);
        const std::vector<std::string> root = PlatformSplitPath(resolvedRoot);
        const std::vector<std::string> parts = PlatformSplitPath(resolved);
        // An absolute path is never below a relative root, nor the other way round.
        const bool sameKind = std::filesystem::path(resolvedRoot).is_absolute() ==
                              std::filesystem::path(resolved).is_absolute();
        // The path must have more parts than the root, so the root itself never counts as below
        // itself. If the root splits into {"data"} and the path into {"data","scenes","a.scn"},
        // the result is "scenes/a.scn".
        if (sameKind && parts.size() > root.size() &&
            std::equal(root.begin(), root.end(), parts.begin())) {
            std::string relative;
            for (size_t i = root.size(); i < parts.size(); ++i)
                relative += (relative.empty() ? "" : "/") + parts[i];
            return relative;
        }
    }
    return BinaryReader::DisplayName(path);
}
