// Numbers and times in the "C" locale whatever the process's locale is (GTK, or a user's German
// settings, would otherwise turn "2.5" into something else).
#pragma once

#include <cstddef>

// Switches the calling thread to the "C" locale for its lifetime; the process locale and other
// threads are untouched.
class PlatformScopedCLocale {
public:
    PlatformScopedCLocale();
    ~PlatformScopedCLocale();
    PlatformScopedCLocale(const PlatformScopedCLocale&) = delete;
    PlatformScopedCLocale& operator=(const PlatformScopedCLocale&) = delete;

private:
    // What to put back; the platform's own. Cheap when nothing has to change: numbers are
    // scanned with it one at a time.
    void* m_saved = nullptr;
    int m_mode = 0;
};

// The local time of day as strftime's "%X" gives it in the "C" locale ("14:05:09"), into a
// buffer of `size` bytes; an empty string when it does not fit.
void PlatformFormatLocalTime(char* buffer, size_t size);
