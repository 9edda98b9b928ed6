// The process's memory as the system sees it.
#pragma once

// Hands the pages that the allocator holds free back to the system, so that resident memory
// follows what is in use rather than its highest mark: the driver's working set of a heavy
// frame is freed when the frame is done, but stays resident until then. Walks the whole heap:
// call it now and then (once a second), not every frame.
void PlatformReturnFreeMemory();

// The process's resident memory in kB (VmRSS), or -1 where the system doesn't say.
long PlatformResidentKilobytes();
