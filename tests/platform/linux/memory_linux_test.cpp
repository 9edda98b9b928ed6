#include "platform/memory.h"

#include <gtest/gtest.h>
#include <sys/mman.h>

#include <cstring>

// Touching 32 MB of fresh pages raises resident memory by about that much, and unmapping them
// brings it back down: the figure is the process's own, in kB. (The pages come straight from
// the system, so no allocator, nor a sanitizer's, keeps them.)
TEST(Memory, ResidentFollowsThePagesTouchedAndReleased) {
    constexpr size_t kBytes = 32u << 20;
    const long before = PlatformResidentKilobytes();
    ASSERT_GT(before, 0);
    void* pages = mmap(nullptr, kBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(pages, MAP_FAILED);
    std::memset(pages, 1, kBytes);
    const long touched = PlatformResidentKilobytes();
    EXPECT_GE(touched - before, 28 * 1024);
    EXPECT_LE(touched - before, 40 * 1024);
    munmap(pages, kBytes);
    EXPECT_LT(PlatformResidentKilobytes(), touched - 24 * 1024);
}
