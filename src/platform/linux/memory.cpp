/*
 * Hands freed heap memory back to the system with malloc_trim. Reads VmRSS from /proc/self/status
 * in kilobytes, giving -1 when that line is absent or the file is unreadable.
 */
#include "platform/memory.h"

#include <malloc.h>

#include <cstdio>

void PlatformReturnFreeMemory() { malloc_trim(0); }

long PlatformResidentKilobytes() {
    std::FILE* file = std::fopen("/proc/self/status", "r");
    if (!file) return -1;
    long kilobytes = -1;
    char line[256];
    while (std::fgets(line, sizeof line, file)) {
        if (std::sscanf(line, "VmRSS: %ld kB", &kilobytes) == 1) break;
    }
    std::fclose(file);
    return kilobytes;
}
