/*
 * Checks ParsePreviewOptions: the defaults it gives with no arguments, the fields each option
 * sets, and the error text for each malformed or unknown argument. On refusal it returns false and
 * fills the error string.
 */
#include "options.h"

#include <gtest/gtest.h>

namespace {

TEST(PreviewOptions, DefaultsAndValues) {
    PreviewOptions o;
    std::string error;
    ASSERT_TRUE(ParsePreviewOptions({}, &o, &error)) << error;
    EXPECT_EQ(o.path, "demodat");
    EXPECT_EQ(o.width, 1280);
    EXPECT_EQ(o.height, 720);
    EXPECT_EQ(o.at, 0.0);
    EXPECT_FALSE(o.paused);
    EXPECT_FALSE(o.loop);

    // Reuses o from the default parse, so each field checked below was set by this call; "12,14.5"
    // is the A,B pair of --loop.
    ASSERT_TRUE(ParsePreviewOptions({"--size", "640x360", "--at", "100.5", "--paused", "--loop",
                                     "12,14.5", "data/korvane_data_orbendale"},
                                    &o, &error))
        << error;
    EXPECT_EQ(o.path, "data/korvane_data_orbendale");
    EXPECT_EQ(o.width, 640);
    EXPECT_EQ(o.height, 360);
    EXPECT_EQ(o.at, 100.5);
    EXPECT_TRUE(o.paused);
    EXPECT_TRUE(o.loop);
    EXPECT_EQ(o.loopFrom, 12.0);
    EXPECT_EQ(o.loopTo, 14.5);

    // Only unpackTo is checked here; fields left over from the earlier parses are not.
    ASSERT_TRUE(ParsePreviewOptions({"--unpack", "edit"}, &o, &error)) << error;
    EXPECT_EQ(o.unpackTo, "edit");
}

TEST(PreviewOptions, RefusesBadValues) {
    const struct {
        std::vector<std::string> args;
        const char* message;
    } cases[] = {
        {{"--size"}, "--size needs a value"},
        {{"--size", "640"}, "WxH"},
        {{"--size", "8x8"}, "whole number from 16"},
        {{"--at", "-1"}, "before the start"},
        {{"--at", "soon"}, "not a number"},
        {{"--loop", "5"}, "A,B"},
        {{"--loop", "5,5"}, "B must come after A"},
        {{"--loop", "5,x"}, "not a number"},
        {{"--unpack", ""}, "--unpack needs a folder"},
        {{"--fullscreen"}, "unknown option --fullscreen"},
        {{"a", "b"}, "one path only"},
    };
    for (const auto& c : cases) {
        PreviewOptions o;
        std::string error;
        // A case passes if its message appears anywhere in the error text.
        EXPECT_FALSE(ParsePreviewOptions(c.args, &o, &error)) << c.message;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
    PreviewOptions o;
    std::string error;
    // --help makes parsing succeed and sets help, even with an unknown option after it.
    EXPECT_TRUE(ParsePreviewOptions({"--help", "--bogus"}, &o, &error));
    EXPECT_TRUE(o.help);
}

}  // namespace
