#include "platform/filewatch.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <thread>

#include "support/tempdir.h"

namespace {

using Paths = std::set<std::string>;

// The watch reports exactly `expected`, once each. Some systems hand the changes over a moment
// after they happen, so it is polled until they are all there (or two seconds have passed).
void ExpectChanges(PlatformFileWatch& watch, const Paths& expected) {
    Paths seen;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (seen != expected && std::chrono::steady_clock::now() < until) {
        const Paths more = watch.Poll();
        seen.insert(more.begin(), more.end());
        if (more.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(seen, expected);
}

// A save, a save by renaming into place, a removal, a file in a folder made after the start,
// and a file in a folder below: each is seen once, by its path below the watched folder.
TEST(FileWatch, SeesEveryKindOfChangeInTheTree) {
    TempDir dir;
    ASSERT_TRUE(std::filesystem::create_directory(dir.File("effects")));
    WriteFileBytes(dir.File("effects/Add.fpr"), "old");
    WriteFileBytes(dir.File("gone.txt"), "x");
    PlatformFileWatch watch;
    std::string error;
    ASSERT_TRUE(watch.Start(dir.Path(), &error)) << error;
    EXPECT_EQ(watch.Poll(), Paths{});

    WriteFileBytes(dir.File("effects/Add.fpr"), "new");
    ExpectChanges(watch, Paths{"effects/Add.fpr"});

    WriteFileBytes(dir.File("effects/.Add.fpr.swp"), "newer");
    // Over the old file, as an editor saves.
    std::filesystem::rename(dir.File("effects/.Add.fpr.swp"), dir.File("effects/Add.fpr"));
    std::remove(dir.File("gone.txt").c_str());
    ExpectChanges(watch, Paths{"effects/.Add.fpr.swp", "effects/Add.fpr", "gone.txt"});

    ASSERT_TRUE(std::filesystem::create_directory(dir.File("textures")));
    ExpectChanges(watch, Paths{"textures/"});
    WriteFileBytes(dir.File("textures/end.png"), "png");
    ExpectChanges(watch, Paths{"textures/end.png"});
    EXPECT_EQ(watch.Poll(), Paths{});
}

// One file: its own changes, by its name, and nothing of its neighbours.
TEST(FileWatch, WatchesASingleFile) {
    TempDir dir;
    WriteFileBytes(dir.File("demodat"), "zip");
    PlatformFileWatch watch;
    std::string error;
    ASSERT_TRUE(watch.Start(dir.File("demodat"), &error)) << error;
    WriteFileBytes(dir.File("other"), "x");
    EXPECT_EQ(watch.Poll(), Paths{});
    WriteFileBytes(dir.File("demodat"), "zip2");
    ExpectChanges(watch, Paths{"demodat"});

    PlatformFileWatch missing;
    EXPECT_FALSE(missing.Start(dir.File("nowhere/demodat"), &error));
    EXPECT_NE(error.find("nowhere"), std::string::npos) << error;
}

}  // namespace
