/*
 * Tests RunMainLoop against FakeHost, a host that serves queued messages and scripted times and
 * logs each call by name. The tests expect RunMainLoop to take one message per pass, to draw a
 * frame only when the queue is empty, to end on Quit, on Escape or on a false Update, and to
 * measure each frame's dt from a start time that defaults to zero.
 */
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "shell/mainloop.h"

namespace {

// Scripted host: a queue of messages per pass, a clock, and a record of every call.
class FakeHost : public MainLoopHost {
public:
    std::deque<LoopMessage> messages;
    // GetTime keeps returning the last entry once only one is left, so {0.5f} answers 0.5 to every
    // call.
    std::deque<float> times;
    int escapeAfterFrames = -1;  // Escape goes down once this many frames were drawn
    // Update returns false on the frame whose count of frames already drawn equals this value; -1
    // never matches.
    int updateFalseAtFrame = -1;
    std::vector<std::string> calls;
    std::vector<float> dts;
    int frames = 0;

    LoopMessage TakeMessage() override {
        if (messages.empty()) return LoopMessage::None;
        LoopMessage m = messages.front();
        messages.pop_front();
        // A None message is never logged, so the log only shows messages that were really taken.
        calls.push_back(m == LoopMessage::Quit ? "quit" : "dispatch");
        return m;
    }
    bool IsEscapeDown() override {
        calls.push_back("escape?");
        // Compares against frames already drawn: with escapeAfterFrames 1, the first check sees 0
        // frames and answers no, and the check after one draw answers yes.
        return escapeAfterFrames >= 0 && frames >= escapeAfterFrames;
    }
    float GetTime() override {
        float t = times.front();
        if (times.size() > 1) times.pop_front();
        return t;
    }
    void PollKeyboard() override { calls.push_back("keys"); }
    bool Update(float, float dt) override {
        calls.push_back("update");
        dts.push_back(dt);
        return frames != updateFalseAtFrame;
    }
    bool Draw(float, float) override {
        calls.push_back("draw");
        ++frames;
        return true;
    }
};

// Trace: each Other is dispatched in a pass of its own. The queue is then empty, so one frame runs
// (escape?, keys, update, draw), and the next escape? ends the loop.
TEST(MainLoop, OneMessagePerPassAndFramesOnlyOnAnEmptyQueue) {
    FakeHost host;
    host.messages = {LoopMessage::Other, LoopMessage::Other};
    host.times = {0.5f};
    host.escapeAfterFrames = 1;
    RunMainLoop(host);
    const std::vector<std::string> expected = {"dispatch", "dispatch", "escape?", "keys",
                                               "update",   "draw",     "escape?"};
    EXPECT_EQ(host.calls, expected);
}

TEST(MainLoop, QuitMessageEndsTheLoopBeforeAnyFrame) {
    FakeHost host;
    host.messages = {LoopMessage::Other, LoopMessage::Quit, LoopMessage::Other};
    host.times = {1.0f};
    RunMainLoop(host);
    const std::vector<std::string> expected = {"dispatch", "quit"};
    EXPECT_EQ(host.calls, expected);
    // The loop stops at Quit, so the third message is never taken.
    EXPECT_EQ(host.messages.size(), 1u);
}

// With times 0.016, 0.016 and 0.05 the deltas are 0.016 - 0, 0.016 - 0.016 = 0 and 0.05 - 0.016 =
// 0.034.
TEST(MainLoop, DeltaStartsFromZeroAndMayBeZero) {
    FakeHost host;
    host.times = {0.016f, 0.016f, 0.05f};
    host.escapeAfterFrames = 3;
    RunMainLoop(host);
    ASSERT_EQ(host.dts.size(), 3u);
    EXPECT_FLOAT_EQ(host.dts[0], 0.016f);  // the first frame's dt is its time
    EXPECT_FLOAT_EQ(host.dts[1], 0.0f);    // the same position twice
    EXPECT_FLOAT_EQ(host.dts[2], 0.05f - 0.016f);
}

TEST(MainLoop, ALoopThatStartsMidShowCountsTheFirstDeltaFromThere) {
    FakeHost host;
    host.times = {120.5f, 120.5f};
    host.escapeAfterFrames = 2;
    // With a start of 120.5, a first frame at 120.5 gets dt 0.
    RunMainLoop(host, 120.5f);
    ASSERT_EQ(host.dts.size(), 2u);
    EXPECT_FLOAT_EQ(host.dts[0], 0.0f);
    EXPECT_FLOAT_EQ(host.dts[1], 0.0f);
}

TEST(MainLoop, UpdateFalseStillDrawsThatFrameThenStops) {
    FakeHost host;
    host.times = {0.1f};
    // The frame count is 0 at the first Update, so that Update returns false; the frame is still
    // drawn, and no second escape check follows.
    host.updateFalseAtFrame = 0;
    RunMainLoop(host);
    const std::vector<std::string> expected = {"escape?", "keys", "update", "draw"};
    EXPECT_EQ(host.calls, expected);
}

}  // namespace
