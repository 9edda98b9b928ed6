/*
 * Parses and formats numbers with the C library. Each function runs inside a PlatformScopedCLocale
 * object that lives until it returns. The scanners return false on failure, leave *value and *end
 * untouched, and accept a null end. FormatC returns a string of any length, or an empty one on a
 * format error.
 */
#include "content/cnumeric.h"

#include <cerrno>
#include <climits>
#include <clocale>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/locale.h"

bool ScanFloatC(const char* text, float* value, const char** end) {
    PlatformScopedCLocale c;
    char* stop = nullptr;
    const float scanned = std::strtof(text, &stop);
    // If strtof consumed nothing, as with "abc", parsing fails.
    if (stop == text) return false;
    *value = scanned;
    if (end) *end = stop;
    return true;
}

bool ScanIntC(const char* text, int* value, const char** end) {
    PlatformScopedCLocale c;
    char* stop = nullptr;
    // errno is cleared first, so that a stale ERANGE cannot fail good input.
    errno = 0;
    const long scanned = std::strtol(text, &stop, 10);
    if (stop == text) return false;
    // A value that fits a long but not an int also fails: "3000000000" with a 64-bit long.
    if (errno == ERANGE || scanned < INT_MIN || scanned > INT_MAX) return false;
    *value = static_cast<int>(scanned);
    if (end) *end = stop;
    return true;
}

std::string FormatC(const char* format, ...) {
    PlatformScopedCLocale c;
    char small[128];
    va_list args;
    va_start(args, format);
    va_list again;
    va_copy(again, args);
    // vsnprintf returns the full length. A 200-character result therefore redoes the formatting
    // into a 201-byte heap buffer, using the copied list because args is spent.
    const int length = std::vsnprintf(small, sizeof small, format, args);
    va_end(args);
    std::string result;
    if (length < 0) {
        result.clear();
    } else if (static_cast<size_t>(length) < sizeof small) {
        result.assign(small, static_cast<size_t>(length));
    } else {
        std::vector<char> large(static_cast<size_t>(length) + 1);
        std::vsnprintf(large.data(), large.size(), format, again);
        result.assign(large.data(), static_cast<size_t>(length));
    }
    va_end(again);
    return result;
}
