#include "platform/memory.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>

// Touching 32 MB of fresh pages raises the working set by about that much, and releasing them
// brings it back down: the figure is the process's own, in kB.
TEST(Memory, ResidentFollowsThePagesTouchedAndReleased) {
    constexpr size_t kBytes = 32u << 20;
    const long before = PlatformResidentKilobytes();
    ASSERT_GT(before, 0);
    void* pages = VirtualAlloc(nullptr, kBytes, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
    ASSERT_NE(pages, nullptr);
    std::memset(pages, 1, kBytes);
    const long touched = PlatformResidentKilobytes();
    EXPECT_GE(touched - before, 28 * 1024);
    EXPECT_LE(touched - before, 40 * 1024);
    VirtualFree(pages, 0, MEM_RELEASE);
    EXPECT_LT(PlatformResidentKilobytes(), touched - 24 * 1024);
}
