/*
 * Returns the allocator's unused heap pages to the system with malloc_trim(0), keeping no top
 * padding.
 */
#include "platform/memory.h"

#include <malloc.h>

void PlatformReturnFreeMemory() { malloc_trim(0); }
