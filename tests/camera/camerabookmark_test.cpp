/*
 * Tests saving and loading camera bookmarks. SaveCameraBookmark writes a ManCam's position and its
 * yaw, pitch and roll into a small tagged text file named after a slot number, and
 * LoadCameraBookmark reads such a file back into a camera. The fixture moves the working directory
 * into a fresh temporary folder for each test and moves it back afterwards, because bookmark files
 * are found relative to the current path. The cases cover the exact bytes written, number
 * formatting under a German locale, round trips, files that must leave the camera untouched,
 * defaults for absent attributes, a fatal non-numeric angle and a save blocked by a folder. A last
 * test checks the ICamera defaults and the free camera's own values.
 */
#include "demo/camerabookmark.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "demo/mancam.h"
#include "support/fatalcapture.h"
#include "support/germanlocale.h"
#include "support/tempdir.h"

namespace {

// Bookmarks live in the working folder: each test runs in a fresh one.
class Bookmark : public testing::Test {
protected:
    void SetUp() override {
        // The old path is kept so TearDown can return to it; m_dir is a member, so its folder
        // already exists when SetUp runs.
        m_previous = std::filesystem::current_path();
        std::filesystem::current_path(m_dir.Path());
    }
    // Without this, later tests in the same process would keep running inside this test's folder.
    void TearDown() override { std::filesystem::current_path(m_previous); }

    // Produces a camera with all four pose values set, used both as save input and as a
    // non-default pose that a failed load must leave as it was.
    static ManCam Posed(const sm::Vec3& position, float yaw, float pitch, float roll) {
        ManCam camera;
        camera.SetPosition(position);
        camera.SetYaw(yaw);
        camera.SetPitch(pitch);
        camera.SetRoll(roll);
        return camera;
    }
    // Angles are compared within a few ULPs by EXPECT_FLOAT_EQ, but the position goes through the
    // vector's own ==, so a loaded position must match as the test writes it.
    static void ExpectPose(const ManCam& c, const sm::Vec3& p, float yaw, float pitch, float roll) {
        EXPECT_EQ(c.GetPosition(), p);
        EXPECT_FLOAT_EQ(c.GetYaw(), yaw);
        EXPECT_FLOAT_EQ(c.GetPitch(), pitch);
        EXPECT_FLOAT_EQ(c.GetRoll(), roll);
    }

    TempDir m_dir;
    std::filesystem::path m_previous;
};

// The expected slot 0 file for position (1, 2, 3) and yaw 0.5: the position is three six-decimal
// numbers joined by semicolons, and the angles are written in short form.
const char kSlot0[] =
    "<Camera>\n"
    "\t<Transform position=\"1.000000;2.000000;3.000000\" yaw=\"0.5\" pitch=\"0\" roll=\"0\" />\n"
    "</Camera>\n";

TEST_F(Bookmark, SlotZeroIsTheFileCam0WithThreeLines) {
    // The name is "cam" followed by the decimal slot number, so slot 12 gives "cam12".
    EXPECT_EQ(CameraBookmarkFileName(0), "cam0");
    EXPECT_EQ(CameraBookmarkFileName(12), "cam12");
    ASSERT_TRUE(SaveCameraBookmark(Posed(sm::Vec3(1, 2, 3), 0.5f, 0, 0), 0));
    EXPECT_EQ(ReadFileBytes(m_dir.File("cam0")), AsTextFile(kSlot0));
}

TEST_F(Bookmark, SavingReplacesAndTheTextIgnoresAGermanLocale) {
    // The 500 junk bytes are longer than the real text, so leftover bytes would show if saving did
    // not replace the whole file.
    WriteFileBytes(m_dir.File("cam0"), std::string(500, 'x'));
    // A German locale uses a comma as decimal separator; neither the written "1.000000" and "0.5"
    // nor the load may change because of it.
    ScopedGermanLocale german;
    if (!german.Active()) GTEST_SKIP() << "no German locale on this system";
    ASSERT_TRUE(SaveCameraBookmark(Posed(sm::Vec3(1, 2, 3), 0.5f, 0, 0), 0));
    EXPECT_EQ(ReadFileBytes(m_dir.File("cam0")), AsTextFile(kSlot0));
    ManCam loaded;
    ASSERT_TRUE(LoadCameraBookmark(loaded, 0));
    ExpectPose(loaded, sm::Vec3(1, 2, 3), 0.5f, 0, 0);
}

TEST_F(Bookmark, SaveThenLoadGivesThePoseBack) {
    // -4.5, 0.25 and -12.5 are exact in binary, so they survive the trip through text unchanged.
    ASSERT_TRUE(SaveCameraBookmark(Posed(sm::Vec3(-4.5f, 0.25f, 1000), 90, -12.5f, 3), 3));
    ManCam camera;
    ASSERT_TRUE(LoadCameraBookmark(camera, 3));
    ExpectPose(camera, sm::Vec3(-4.5f, 0.25f, 1000), 90, -12.5f, 3);
}

TEST_F(Bookmark, UnusableFilesChangeNothing) {
    // Each text must make the load fail: an empty file, a root without children, a lowercase
    // transform tag, and a Transform that is the root itself, since only elements inside the root
    // are looked at.
    const char* const texts[] = {
        "", "<Camera>", "<Camera><transform position=\"1;1;1\"/></Camera>",
        "<Transform position=\"1;1;1\"/>",  // the root itself does not count
    };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        WriteFileBytes(m_dir.File("cam0"), text);
        ManCam camera = Posed(sm::Vec3(7, 8, 9), 1, 2, 3);
        EXPECT_FALSE(LoadCameraBookmark(camera, 0));
        ExpectPose(camera, sm::Vec3(7, 8, 9), 1, 2, 3);
    }
    ManCam camera = Posed(sm::Vec3(7, 8, 9), 1, 2, 3);
    EXPECT_FALSE(LoadCameraBookmark(camera, 5));  // no cam5
    ExpectPose(camera, sm::Vec3(7, 8, 9), 1, 2, 3);
}

TEST_F(Bookmark, AnyRootTagAndAbsentAttributesBecomeZero) {
    // The root's name is not checked and a preceding sibling is skipped; attributes missing from
    // Transform load as zero, so the old position (7, 8, 9) becomes the origin rather than
    // staying.
    WriteFileBytes(m_dir.File("cam0"), "<View><Other/><Transform yaw=\"45\"/></View>");
    ManCam camera = Posed(sm::Vec3(7, 8, 9), 1, 2, 3);
    ASSERT_TRUE(LoadCameraBookmark(camera, 0));
    ExpectPose(camera, sm::Vec3(0, 0, 0), 45, 0, 0);
}

TEST_F(Bookmark, ANonNumericAngleIsFatalAndLeavesThePose) {
    // The position parses but roll does not; since the pose must stay (7, 8, 9), 1, 2, 3, nothing
    // is applied to the camera before every value has been read.
    WriteFileBytes(m_dir.File("cam0"),
                   "<Camera><Transform position=\"1;2;3\" roll=\"up\"/></Camera>");
    ManCam camera = Posed(sm::Vec3(7, 8, 9), 1, 2, 3);
    std::string message = CaptureFatal([&] { LoadCameraBookmark(camera, 0); });
    // rfind with start 0 returns 0 only when the message begins with that text.
    EXPECT_EQ(message.rfind("Assertion failed: false && \"wrong format\"", 0), 0u) << message;
    EXPECT_NE(message.find("cam0, line 1"), std::string::npos) << message;
    ExpectPose(camera, sm::Vec3(7, 8, 9), 1, 2, 3);
}

TEST_F(Bookmark, AFolderInTheWayFailsTheSave) {
    // A directory named cam0 cannot be opened as a file, so the save reports failure.
    ASSERT_TRUE(std::filesystem::create_directory(m_dir.File("cam0")));
    EXPECT_FALSE(SaveCameraBookmark(ManCam(), 0));
}

TEST(Camera, InterfaceDefaultsAndTheFreeCamerasOwnValues) {
    // Fixed overrides only the methods it must, so GetNear and GetFar come from ICamera's
    // defaults, 0.1 and 100.
    struct Fixed : ICamera {
        void GetViewMatrix(sm::Mat4& out) const override { out = sm::Mat4(); }
        float GetFov(float) const override { return 1; }
        void GetPosition(sm::Vec3& out) const override { out = sm::Vec3(); }
    };
    Fixed fixed;
    const ICamera& base = fixed;
    EXPECT_FLOAT_EQ(base.GetNear(), 0.1f);
    EXPECT_FLOAT_EQ(base.GetFar(), 100.0f);

    ManCam free;
    const ICamera& camera = free;
    EXPECT_FLOAT_EQ(camera.GetNear(), 0.1f);
    // The free camera raises the far plane to 1000, keeps near at 0.1, returns a fixed field of
    // view of 1.0471976 radians whatever its argument, and starts at (0, 0, 20) with all angles
    // zero.
    EXPECT_FLOAT_EQ(camera.GetFar(), 1000.0f);
    EXPECT_FLOAT_EQ(camera.GetFov(0), 1.0471976f);
    EXPECT_FLOAT_EQ(camera.GetFov(123.5f), 1.0471976f);
    sm::Vec3 eye;
    camera.GetPosition(eye);
    EXPECT_EQ(eye, sm::Vec3(0, 0, 20));
    EXPECT_EQ(free.GetYaw() + free.GetPitch() + free.GetRoll(), 0.0f);
}

}  // namespace
