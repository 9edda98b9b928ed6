/*
 * Shared option-value parsers; each rejects bad text by throwing UsageError with a message that
 * names the option.
 */
#include "cmdline.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

double ParseSeconds(const std::string& text, const std::string& option) {
    char* end = nullptr;
    // errno is cleared first so ERANGE can only come from this call. *end must reach the
    // terminator, so "2s" fails, and isfinite rejects "inf" and "nan", which strtod accepts.
    errno = 0;
    double value = std::strtod(text.c_str(), &end);
    if (text.empty() || *end != '\0' || errno == ERANGE || !std::isfinite(value))
        throw UsageError(option + ": \"" + text + "\" is not a number of seconds");
    if (value < 0.0) throw UsageError(option + ": " + text + " is before the start of the show");
    return value;
}

int ParseCount(const std::string& text, const std::string& option, int low, int high) {
    char* end = nullptr;
    errno = 0;
    long value = std::strtol(text.c_str(), &end, 10);
    // The range check runs on the long before narrowing, so the returned int always lies in [low,
    // high].
    if (text.empty() || *end != '\0' || errno == ERANGE || value < low || value > high)
        throw UsageError(option + ": \"" + text + "\" is not a whole number from " +
                         std::to_string(low) + " to " + std::to_string(high));
    return static_cast<int>(value);
}

void ParsePair(const std::string& text, const std::string& option, int low, int high, int* a,
               int* b) {
    // Splits at the first x or X: "1280x720" gives 1280 and 720, while "1280x" fails in ParseCount
    // on the empty second half.
    size_t x = text.find_first_of("xX");
    if (x == std::string::npos)
        throw UsageError(option + ": \"" + text + "\" is not of the form WxH");
    *a = ParseCount(text.substr(0, x), option, low, high);
    *b = ParseCount(text.substr(x + 1), option, low, high);
}
