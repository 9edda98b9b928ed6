// The process's memory on Windows: the heap's free blocks go back with _heapmin, the resident
// size is the working set.
#include "platform/memory.h"

#include <windows.h>
#include <malloc.h>
#include <psapi.h>

void PlatformReturnFreeMemory() { _heapmin(); }

long PlatformResidentKilobytes() {
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof counters;
    if (!GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters)) return -1;
    return static_cast<long>(counters.WorkingSetSize / 1024);
}
