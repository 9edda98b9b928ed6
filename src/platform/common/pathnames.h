// Name comparisons that every platform's file code shares: ASCII case folding and the order in
// which folder listings are handed out. Internal to the platform layer.
#pragma once

#include <string>

inline char PlatformLowerAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// Case-insensitive order with byte order as the tie-break, so the result is a total order.
bool PlatformLessNoCase(const std::string& a, const std::string& b);
