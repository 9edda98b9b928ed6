// The free camera's view: roll, pitch and yaw in degrees, composed Rz · Rx · Ry · T(−position).
#include "demo/mancam.h"

#include <gtest/gtest.h>

namespace {

void ExpectNear(const sm::Vec3& a, const sm::Vec3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-5f);
    EXPECT_NEAR(a.y, b.y, 1e-5f);
    EXPECT_NEAR(a.z, b.z, 1e-5f);
}

TEST(ManCam, FreshCameraTranslatesByMinusTwenty) {
    ManCam camera;
    sm::Mat4 view;
    camera.GetViewMatrix(view);
    const sm::Mat4 expected = sm::Mat4::Translation(0, 0, -20);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(view[i], expected[i]) << "element " << i;
}

TEST(ManCam, AnglesTurnCounterClockwiseAndComposeRollPitchYaw) {
    // Where world point p lands in view space, for a camera at the origin.
    struct Case {
        float yaw, pitch, roll;
        sm::Vec3 point, expected;
    };
    const Case cases[] = {
        {90, 0, 0, {1, 0, 0}, {0, 0, -1}},  // yaw about y
        {0, 90, 0, {0, 1, 0}, {0, 0, 1}},   // pitch about x
        {0, 0, 90, {1, 0, 0}, {0, 1, 0}},   // roll about z
        {90, 90, 0, {1, 0, 0}, {0, 1, 0}},  // yaw first, then pitch
        {90, 0, 90, {0, 0, 1}, {0, 1, 0}},  // yaw first, then roll
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.yaw << " " << c.pitch << " " << c.roll);
        ManCam camera;
        camera.SetPosition({0, 0, 0});
        camera.SetYaw(c.yaw);
        camera.SetPitch(c.pitch);
        camera.SetRoll(c.roll);
        sm::Mat4 view;
        camera.GetViewMatrix(view);
        ExpectNear(view.TransformPoint(c.point), c.expected);
    }
}

TEST(ManCam, TheEyeLandsAtTheViewsOrigin) {
    ManCam camera;
    camera.SetPosition({-5, 0.5f, 40});
    camera.SetYaw(200);
    camera.SetPitch(15);
    camera.SetRoll(-80);
    sm::Mat4 view;
    camera.GetViewMatrix(view);
    const sm::Vec3 eye = view.TransformPoint(camera.GetPosition());
    EXPECT_NEAR(eye.Length(), 0, 1e-4f * 41);
}

}  // namespace
