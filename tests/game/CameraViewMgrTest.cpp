// The camera over the port, driven by fingers through the engine's input on
// the whole game booted headless: the 20-pixel rule and the panning limits,
// the pinch zoom with its limits and pan speed, the field of view for the
// screen's shape, no control under a dialog, and the fly-to.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/input/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/MeshRenderer.h"
#include "game/core/Finger.h"
#include "game/core/Send.h"
#include "game/ui/SettingWindow.h"
#include "game/ui/WindowMgr.h"
#include "game/view/CameraViewMgr.h"
#include "support/TestEnv.h"

namespace {

using engine::Vector2;
using engine::Vector3;

class CameraViewMgrTest : public GameHarness {
protected:
    void SetUp() override {
        GameHarness::SetUp();
        Boot();
        ASSERT_NE(cam().m_camera, nullptr) << "the start-up scene has no camera";
    }
    void TearDown() override {
        GameHarness::TearDown();
        engine::Screen::Reset();
    }
    static CameraViewMgr& cam() { return CameraViewMgr::Instance(); }
    void Play(const Gesture& g) {
        Finger::Play(g, [this] { game().Frame(); });
    }
    void Drag(Vector2 from, Vector2 to) {
        Gesture g;
        g.kind = Gesture::Kind::Drag;
        g.from = from;
        g.to = to;
        Play(g);
    }
    void Pinch(float from, float to) {
        Gesture g;
        g.kind = Gesture::Kind::Pinch;
        g.fromDistance = from;
        g.toDistance = to;
        Play(g);
    }
    // Puts the camera's target (and the camera) at (x, default height, z).
    static void PlaceAt(float x, float z) {
        CameraViewMgr& c = cam();
        c.targetPos = {x, c.defaultPos.y, z};
        c.m_camera->gameObject()->transform().SetPosition(c.targetPos);
    }
};

// A drag moves the target by the finger's whole way since the press: 100
// world units for the screen's width (z) or height (x, up the screen is
// lower x), inside x -140..80 and z -130..160, or z ..40 once x > 0. Up to 20
// pixels it is a tap and moves nothing.
TEST_F(CameraViewMgrTest, ADragMovesTheTargetWithinTheLimitsAndTwentyPixelsIsATap) {
    struct Case {
        const char* what;
        float x, z;          // target at the press
        Vector2 from, to;    // the finger, screen pixels (y up)
        float wantX, wantZ;  // target at the release
    };
    const Case cases[] = {
        {"20 px is a tap", -50, 0, {300, 600}, {320, 600}, -50, 0},
        {"20 px up and right is a tap", -50, 0, {300, 600}, {312, 616}, -50, 0},
        {"21 px is a drag", -50, 0, {300, 600}, {321, 600}, -50, 100.0f * 21 / 720},
        {"a screen to the right", -50, 0, {0, 600}, {720, 600}, -50, 100},
        {"far right stops at 160 while x <= 0", -50, 100, {0, 600}, {720, 600}, -50, 160},
        {"far right stops at 40 once x > 0", 10, 0, {0, 600}, {720, 600}, 10, 40},
        {"far left stops at -130", -50, -100, {720, 600}, {0, 600}, -50, -130},
        {"up the screen lowers x, stops at -140", -100, 0, {360, 40}, {360, 1240}, -140, 0},
        {"down the screen raises x, stops at 80 and then z at 40", 0, 100, {360, 1240}, {360, 40}, 80, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlaceAt(c.x, c.z);
        Drag(c.from, c.to);
        EXPECT_NEAR(cam().targetPos.x, c.wantX, 1e-3f);
        EXPECT_NEAR(cam().targetPos.z, c.wantZ, 1e-3f);
        EXPECT_FLOAT_EQ(cam().targetPos.y, cam().defaultPos.y) << "panning never changes the height";
    }
}

TEST_F(CameraViewMgrTest, TheCameraGlidesToTheTargetAfterTheRelease) {
    const Vector3 start = cam().CameraPosition();
    Drag({0, 600}, {360, 600});
    const Vector3 target = cam().targetPos;
    EXPECT_NEAR(target.z, start.z + 50, 1e-3f);
    EXPECT_GT(Vector3::Distance(cam().CameraPosition(), target), 0.1f) << "the glide takes a while";
    Run(2.0);
    EXPECT_LT(Vector3::Distance(cam().CameraPosition(), target), 0.1f);
}

// Fingers closer than at the pinch's start widen the view, farther apart
// narrow it, 8 degrees a step inside 50..80; the pan speed follows (80 at 50,
// 130 at 80), and a limit stops the zoom in its direction.
TEST_F(CameraViewMgrTest, APinchZoomsToItsLimitsAndThePanSpeedFollows) {
    Pinch(200, 400);
    Run(0.5);
    EXPECT_NEAR(cam().FieldOfView(), CameraViewMgr::CAMERA_MIN_FOV, 1e-3f);
    EXPECT_NEAR(cam().moveSpeed, 80, 1e-2f);
    Pinch(200, 400);
    Run(0.5);
    EXPECT_GE(cam().FieldOfView(), CameraViewMgr::CAMERA_MIN_FOV) << "no zoom past the limit";
    EXPECT_NEAR(cam().FieldOfView(), CameraViewMgr::CAMERA_MIN_FOV, 1e-3f);

    Pinch(400, 150);
    Run(0.5);
    EXPECT_NEAR(cam().FieldOfView(), CameraViewMgr::CAMERA_MAX_FOV, 1e-3f);
    EXPECT_NEAR(cam().moveSpeed, 130, 1e-2f);
    ASSERT_NE(cam().m_uiCamera, nullptr);
    EXPECT_NEAR(cam().m_uiCamera->fieldOfView, CameraViewMgr::CAMERA_MAX_FOV, 1e-3f) << "both cameras zoom";

    // A drag across the screen now moves 130 units.
    PlaceAt(-50, -100);
    Drag({0, 600}, {720, 600});
    EXPECT_NEAR(cam().targetPos.z, 30, 1e-2f);
}

TEST(CameraPanSpeed, FollowsTheFieldOfView) {
    struct Case {
        float fov, speed;
    };
    for (const Case c : {Case{40, 80}, Case{50, 80}, Case{65, 105}, Case{80, 130}, Case{95, 130}})
        EXPECT_FLOAT_EQ(CameraViewMgr::MoveSpeedFor(c.fov), c.speed) << c.fov;
}

// The screen's shape picks the field of view both cameras start with.
class CameraAspectTest : public GameHarness {
protected:
    void TearDown() override {
        GameHarness::TearDown();
        engine::Screen::Reset();
    }
};

TEST_F(CameraAspectTest, TheScreensShapePicksTheFieldOfView) {
    struct Case {
        int w, h;
        float fov;  // the scene camera's own is 60
    };
    for (const Case c :
         {Case{1080, 1920, 60}, Case{1440, 1920, 55}, Case{1080, 2400, 65}, Case{720, 1280, 60}}) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        GameHarness::TearDown();
        GameHarness::SetUp();
        engine::Screen::SetSize(c.w, c.h);
        Boot();
        const CameraViewMgr& cam = CameraViewMgr::Instance();
        ASSERT_NE(cam.m_camera, nullptr);
        ASSERT_NE(cam.m_uiCamera, nullptr);
        EXPECT_FLOAT_EQ(cam.fieldView, 60) << "the scene's own field of view is remembered";
        EXPECT_FLOAT_EQ(cam.m_camera->fieldOfView, c.fov);
        EXPECT_FLOAT_EQ(cam.m_uiCamera->fieldOfView, c.fov);
    }
}

TEST_F(CameraViewMgrTest, ADialogOverTheMainScreenStopsPanningAndPinching) {
    WindowMgr::Instance().OpenWindow<SettingWindow>();
    ASSERT_EQ(WindowMgr::Instance().openList.size(), 3u);
    EXPECT_FALSE(cam().CanCtrl());
    const Vector3 target = cam().targetPos;
    const float fov = cam().FieldOfView();
    Drag({100, 900}, {600, 300});
    Pinch(200, 500);
    Run(0.5);
    EXPECT_EQ(cam().targetPos, target);
    EXPECT_FLOAT_EQ(cam().FieldOfView(), fov);

    WindowMgr::Instance().CloseWindow<SettingWindow>();
    Run(0.5);
    EXPECT_TRUE(cam().CanCtrl());
    Drag({100, 900}, {600, 300});
    EXPECT_NE(cam().targetPos, target);
}

// A far fly-to ends at the far offset from the point with both cameras at 70
// degrees; a second request while one runs is dropped, its callback never called.
TEST_F(CameraViewMgrTest, AFarFlyToEndsAtItsOffsetWithASeventyDegreeView) {
    const Vector3 point{-20, 0, 30};
    const float height = cam().CameraPosition().y;
    int done = 0, dropped = 0;
    Send::SendMsg<SendType::CameraLookPos_Far>(point, MsgDone([&] { ++done; }));
    Send::SendMsg<SendType::CameraLookPos>(Vector3{50, 0, 50}, MsgDone([&] { ++dropped; }));
    Run(0.7);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(dropped, 0);
    const Vector3 at = cam().CameraPosition();
    EXPECT_NEAR(at.x, point.x + cam().farLookOffset.x, 1e-3f);
    EXPECT_NEAR(at.z, point.z + cam().farLookOffset.z, 1e-3f);
    EXPECT_FLOAT_EQ(at.y, height);
    EXPECT_FLOAT_EQ(cam().m_camera->fieldOfView, CameraViewMgr::kFarFov);
    EXPECT_FLOAT_EQ(cam().m_uiCamera->fieldOfView, CameraViewMgr::kFarFov);
    EXPECT_EQ(cam().targetPos, at) << "the glide does not pull the camera back";
    Run(1.0);
    EXPECT_EQ(cam().CameraPosition(), at);
}

TEST_F(CameraViewMgrTest, AFactoryChangeReturnsToTheStartAtOnce) {
    PlaceAt(-120, 120);
    Send::SendMsg<SendType::FactoryChange>();
    EXPECT_EQ(cam().CameraPosition(), cam().defaultPos);
    EXPECT_EQ(cam().targetPos, cam().defaultPos);
}

// The lock panel of the next floor leaving the view is announced once per change.
TEST_F(CameraViewMgrTest, TheLockPanelLeavingTheViewIsAnnounced) {
    int changes = 0;
    auto sub = Send::RegisterMsg<SendType::CameraClosetChange>([&] { ++changes; });
    ASSERT_FALSE(cam().IsClosest) << "the start position shows the lock panel";
    Send::SendMsg<SendType::CameraLookPos>(Vector3{-140, 0, 160}, MsgDone{});
    Run(1.0);
    EXPECT_TRUE(cam().IsClosest);
    EXPECT_EQ(changes, 1);
    Send::SendMsg<SendType::CameraToLastLockFloor>();
    Run(1.0);
    EXPECT_FALSE(cam().IsClosest);
    EXPECT_EQ(changes, 2);
}

}  // namespace
