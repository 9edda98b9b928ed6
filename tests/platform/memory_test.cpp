#include "platform/memory.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

// Touching 32 MB raises resident memory by about that much, and returning it after the free
// brings it back down: the figure is the process's own, in kB.
TEST(Memory, ResidentFollowsWhatIsTouchedAndReturned) {
    constexpr size_t kBytes = 32u << 20;
    const long before = PlatformResidentKilobytes();
    ASSERT_GT(before, 0);
    auto block = std::make_unique<char[]>(kBytes);
    std::memset(block.get(), 1, kBytes);
    const long touched = PlatformResidentKilobytes();
    EXPECT_GE(touched - before, 28 * 1024);
    EXPECT_LE(touched - before, 40 * 1024);
    block.reset();
    PlatformReturnFreeMemory();
    EXPECT_LT(PlatformResidentKilobytes(), touched - 24 * 1024);
}
