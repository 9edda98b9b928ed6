// The browser's memory: the module's heap grows and never shrinks, and the page can't see how
// much of it the system holds.
#include "platform/memory.h"

void PlatformReturnFreeMemory() {}

long PlatformResidentKilobytes() { return -1; }
