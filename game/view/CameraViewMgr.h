#pragma once
// CameraViewMgr: the scene camera that looks down on the port.
//
//   set-up ....... Init: the scene camera and the interface camera (its first
//                  child), the field of view for the screen's shape, the start position
//   tick ......... UpdateCamera (pan, guide following, pinch), then UpdateCloset
//   panning ...... one finger held past 20 px moves the target by the finger's
//                  whole displacement since the press; the camera glides to it
//                  (smooth damp, 0.2 s) inside x -140..80, z -130..160 (40 while x > 0).
//                  Up the screen lowers x, to the right raises z; height never changes.
//   pinch ........ fingers closer than at the pinch's start widen the view by
//                  8 degrees a frame, farther narrow it, inside 50..80; the pan
//                  speed follows the view (80 at 50, 130 at 80)
//   fly-to ....... LookPos: 0.5 s to a point of interest at an offset (far: a
//                  second offset and a 70-degree view); panning waits meanwhile
//   lock panel ... IsClosest: the point 30 above the next floor's lock panel is
//                  out of view; CameraClosetChange when that changes
//
// The camera takes touches only while at most two windows are open (the main
// screen's) and no tutorial step runs. Pointer positions are screen pixels.
#include <optional>

#include "engine/core/Math.h"
#include "engine/tween/Tween.h"
#include "game/core/MsgSig.h"
#include "game/core/Singleton.h"
#include "game/core/Subscription.h"

namespace engine {
class Camera;
}

class CameraViewMgr : public Singleton<CameraViewMgr> {
public:
    static constexpr float CAMERA_CHANGE_TIME = 0.3f;
    static constexpr float CAMERA_MIN_FOV = 50;
    static constexpr float CAMERA_MAX_FOV = 80;
    static constexpr float CAMERA_FOV_SPEED = 8;
    // A press that moves this far or less is a tap, not a drag (pixels).
    static constexpr float kDragStart = 20;
    static constexpr float kLookTime = 0.5f;
    static constexpr float kFarFov = 70;
    // The lock panel counts as in view while this point above it is.
    static constexpr float kLockLookHeight = 30;

    float min_x = -140, max_x = 80;
    float min_z = -130;
    float max_z_other = 40;
    float max_z = 160;
    bool inDrag = false;
    engine::Camera* m_camera = nullptr;
    engine::Camera* m_uiCamera = nullptr;
    engine::Vector2 downPos, inputPos;
    engine::Vector3 defaultPos, lastPos, targetPos;
    engine::Vector3 velocity;
    float smoothTime = 0.2f;
    float fieldView = 60;
    float moveSpeed = 100;
    engine::Tween moveTW;
    engine::Vector3 lookOffset{-55.7f, 0, 17.2f};
    engine::Vector3 farLookOffset{-50, 0, -12.47066f};
    bool IsClosest = false;
    engine::Vector2 lastTouch1, lastTouch2;

    void Init();
    void Clear();
    // The per-frame tick, after the factory views.
    void Update();

    // Fly to `pos` at the look offset (far: the far offset and a 70-degree
    // view), then call `callback`. Ignored while another fly-to runs.
    void LookPos(engine::Vector3 pos, MsgDone callback, bool isFar);

    // The camera is enabled, at most two windows are open and no tutorial step runs.
    bool CanCtrl() const;
    // The field of view of the scene camera (0 without one).
    float FieldOfView() const;
    engine::Vector3 CameraPosition() const;

    // One zoom step: 8 degrees wider (add) or narrower, inside 50..80, in 0.3 s.
    void ChangeOrthSize(bool add);
    // The pan speed for a field of view: 80 at 50 degrees up to 130 at 80.
    static float MoveSpeedFor(float fieldOfView);
    // The field of view each camera starts with on a screen of this shape:
    // above 0.7 both 55, above 0.5 the scene camera's own, else both 65.
    static float FieldOfViewFor(float aspect, float sceneFieldOfView);

private:
    void SetUpCameras();
    bool CameraAlive();
    void UpdateCamera();
    void CameraCtrlUpdate();
    void GuideCameraUpdate();
    void ScaleViewMobile();
    void UpdateCloset();
    bool ClosestLast();
    void SetFieldOfView(float fov);
    void PlaceCamera(engine::Vector3 pos);
    // Where the next floor's lock panel of the shown dock stands; none without a dock view.
    std::optional<engine::Vector3> LockPanelPos() const;

    void OnFactoryChange();
    void OnCameraLookPos(engine::Vector3 pos, const MsgDone& callback);
    void OnCameraLookPosFar(engine::Vector3 pos, const MsgDone& callback);
    void OnCameraToLastLockFloor();

    uint64_t m_cameraId = 0;
    Subscriptions m_subs;
};
