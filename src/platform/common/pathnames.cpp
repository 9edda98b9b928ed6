// The parts of filesystem.h that only look at names, the same on every platform.
#include "platform/common/pathnames.h"

#include <algorithm>

#include "platform/filesystem.h"

// Characters are compared lowercased as unsigned bytes. A shared prefix puts the shorter name
// first. Names equal ignoring case fall back to the case-sensitive comparison, so "ABC" sorts
// before "abc" and the order stays strict.
bool PlatformLessNoCase(const std::string& a, const std::string& b) {
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        const unsigned char la = static_cast<unsigned char>(PlatformLowerAscii(a[i]));
        const unsigned char lb = static_cast<unsigned char>(PlatformLowerAscii(b[i]));
        if (la != lb) return la < lb;
    }
    if (a.size() != b.size()) return a.size() < b.size();
    return a < b;
}

// Different lengths are unequal without examining any characters.
bool PlatformEqualNoCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (PlatformLowerAscii(a[i]) != PlatformLowerAscii(b[i])) return false;
    return true;
}

// Both slash kinds separate, and empty segments are dropped: "/a//b\c/" gives a, b and c, and an
// empty path gives no parts.
std::vector<std::string> PlatformSplitPath(const std::string& path) {
    std::vector<std::string> parts;
    std::string current;
    for (char c : path) {
        if (c == '/' || c == '\\') {
            if (!current.empty()) parts.push_back(current);
            current.clear();
        } else {
            current += c;
        }
    }
    if (!current.empty()) parts.push_back(current);
    return parts;
}

// '*' matches any run (including none), '?' matches any one character, and other characters match
// ignoring ASCII case.
bool PlatformMaskMatches(const std::string& mask, const std::string& name) {
    // Greedy scan that falls back to the last "*": linear in practice, never exponential.
    size_t m = 0, n = 0;
    size_t star = std::string::npos, resume = 0;
    while (n < name.size()) {
        if (m < mask.size() && mask[m] == '*') {
            star = m++;
            resume = n;
        } else if (m < mask.size() &&
                   (mask[m] == '?' || PlatformLowerAscii(mask[m]) == PlatformLowerAscii(name[n]))) {
            ++m;
            ++n;
        } else if (star != std::string::npos) {
            // On a mismatch after a star, that star absorbs one more character of the name and
            // matching retries from the mask character after it.
            m = star + 1;
            n = ++resume;
        } else {
            return false;
        }
    }
    while (m < mask.size() && mask[m] == '*') ++m;
    // Only trailing stars may be left over, so "*" matches an empty name while "?" does not.
    return m == mask.size();
}
