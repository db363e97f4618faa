/*
 * Moves and zooms the scene camera. Panning, tutorial steps and a factory change write targetPos,
 * and a per-frame smooth damp carries the camera towards it. A fly-to held in moveTW suspends that
 * part of the tick and keeps copying the camera's place into targetPos, so control resumes without
 * a pull back. Zoom runs beside this as tweens on the field of view of both cameras. Init has to
 * come first: it stores the camera pointers and the object id by which Update notices a freed
 * camera before using them.
 */
#include "game/view/CameraViewMgr.h"

#include <algorithm>
#include <limits>

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/MeshRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/tween/Tweens.h"
#include "game/core/Send.h"
#include "game/guide/GuideQuery.h"
#include "game/logistics/FleetQuery.h"
#include "game/ui/WindowMgr.h"
#include "game/view/FactoryView.h"
#include "game/view/FactoryViewMgr.h"
#include "game/view/FloorView.h"
#include "game/view/LockCtrl.h"
#include "game/view/TransformHelper.h"

using engine::Vector2;
using engine::Vector3;

// The aspect is width over height: 1536x2048 gives 0.75 and so 55, 1080x1920 gives 0.5625 and
// keeps the scene's value, 1080x2400 gives 0.45 and so 65. The limits are exclusive, so exactly
// 0.5 yields 65.
float CameraViewMgr::FieldOfViewFor(float aspect, float sceneFieldOfView) {
    if (aspect > 0.7f) return 55;
    if (aspect > 0.5f) return sceneFieldOfView;
    return 65;
}

// Linear between the zoom limits: 65 degrees gives t = 0.5 and a speed of 105. Views outside the
// limits are held at 80 or 130.
float CameraViewMgr::MoveSpeedFor(float fieldOfView) {
    const float t = (fieldOfView - CAMERA_MIN_FOV) / (CAMERA_MAX_FOV - CAMERA_MIN_FOV);
    return t < 0 ? 80.0f : 80.0f + 50.0f * std::min(t, 1.0f);
}

void CameraViewMgr::Init() {
    SetUpCameras();
    m_subs.Add(Send::RegisterMsg<SendType::FactoryChange, &CameraViewMgr::OnFactoryChange>(this));
    m_subs.Add(Send::RegisterMsg<SendType::CameraLookPos, &CameraViewMgr::OnCameraLookPos>(this));
    m_subs.Add(Send::RegisterMsg<SendType::CameraLookPos_Far, &CameraViewMgr::OnCameraLookPosFar>(this));
    m_subs.Add(
        Send::RegisterMsg<SendType::CameraToLastLockFloor, &CameraViewMgr::OnCameraToLastLockFloor>(this));
}

// Drops the message subscriptions and leaves the camera pointers and positions as they are.
void CameraViewMgr::Clear() {
    m_subs.Clear();
}

void CameraViewMgr::SetUpCameras() {
    m_camera = engine::Camera::Main();
    m_uiCamera = nullptr;
    m_cameraId = 0;
    // Without a main camera the pointers stay null, and Update returns at once until a later
    // set-up finds one.
    if (!m_camera) return;
    engine::GameObject* go = m_camera->gameObject();
    m_cameraId = go->instanceId();
    if (engine::Transform* first = go->transform().GetChild(0))
        m_uiCamera = first->gameObject()->GetComponent<engine::Camera>();
    // The casts matter: as integers, 1080 / 1920 would be 0 and select the 65-degree view.
    const float aspect =
        static_cast<float>(engine::Screen::width()) / static_cast<float>(engine::Screen::height());
    // Read before SetFieldOfView overwrites it, since this is the scene's own value.
    fieldView = m_camera->fieldOfView;
    SetFieldOfView(FieldOfViewFor(aspect, fieldView));
    // All three start equal, so the first smooth damp has no distance to cover; defaultPos is the
    // place OnFactoryChange returns to.
    defaultPos = targetPos = lastPos = go->transform().position();
    velocity = Vector3::zero();
}

// Looks the object up by id first, so the stored pointer is not followed once the scene has freed
// its object. On failure both pointers become null, which the null checks elsewhere rely on.
bool CameraViewMgr::CameraAlive() {
    if (!m_camera) return false;
    // The camera belongs to the scene; notice when the scene has freed it.
    engine::GameObject* go = engine::Scene::Current().FindById(m_cameraId);
    if (go && !go->destroyed() && go == m_camera->gameObject()) return true;
    m_camera = m_uiCamera = nullptr;
    return false;
}

void CameraViewMgr::SetFieldOfView(float fov) {
    if (m_camera) m_camera->fieldOfView = fov;
    if (m_uiCamera) m_uiCamera->fieldOfView = fov;
}

void CameraViewMgr::PlaceCamera(Vector3 pos) {
    if (m_camera) m_camera->gameObject()->transform().SetPosition(pos);
}

float CameraViewMgr::FieldOfView() const {
    return m_camera ? m_camera->fieldOfView : 0.0f;
}

Vector3 CameraViewMgr::CameraPosition() const {
    return m_camera ? m_camera->gameObject()->transform().position() : Vector3::zero();
}

// Tests the pointer for null only; within the tick, CameraAlive has already cleared a stale one.
bool CameraViewMgr::CanCtrl() const {
    return m_camera && m_camera->enabled() && WindowMgr::Instance().openList.size() <= 2 &&
           !GuideQuery::HasCurrentStep();
}

void CameraViewMgr::Update() {
    if (!CameraAlive()) return;
    UpdateCamera();
    UpdateCloset();
}

void CameraViewMgr::UpdateCamera() {
    // A running fly-to owns the position; a smooth damp in the same frame would work against its
    // tween.
    if (moveTW.IsActive()) return;
    CameraCtrlUpdate();
    GuideCameraUpdate();
    // A running tutorial step makes CanCtrl false, so the ScaleScreen step is let through by name;
    // otherwise the player could not make the pinch that completes it.
    if (CanCtrl() || GuideQuery::CurrentStep() == GuideType::ScaleScreen) ScaleViewMobile();
}

void CameraViewMgr::CameraCtrlUpdate() {
    // This also skips the smooth damp below, so a glide under way halts when control is lost and
    // goes on when it returns.
    if (!CanCtrl()) return;
    if (engine::Input::touchCount() > 0) {
        const engine::Touch touch = engine::Input::GetTouch(0);
        // The two fingers a wheel or trackpad makes are a pinch, never a drag.
        if (!touch.synthetic && !inDrag) {
            if (touch.phase == engine::TouchPhase::Began) {
                downPos = touch.position;
                // The pan starts from the target, not from the camera's place, so a new press
                // during a glide keeps the distance still to go.
                lastPos = targetPos;
            } else if (touch.phase == engine::TouchPhase::Moved ||
                       touch.phase == engine::TouchPhase::Stationary) {
                inputPos = touch.position;
                if (Vector2::Distance(downPos, inputPos) > kDragStart) {
                    const float dy = (inputPos.y - downPos.y) / static_cast<float>(engine::Screen::height());
                    const float dx = (inputPos.x - downPos.x) / static_cast<float>(engine::Screen::width());
                    // Measured from the press, not from the last frame. With moveSpeed 100 and a
                    // finger 10% of the screen height above the press, dy is 0.1 and x ends 10
                    // below lastPos.x.
                    targetPos.x = engine::Mathf::Clamp(lastPos.x - moveSpeed * dy, min_x, max_x);
                    // Uses the x just computed, so x has to be set first: at x = 5 a z of 100 is
                    // cut to 40, at x = -5 it stands.
                    const float upper = targetPos.x > 0 ? max_z_other : max_z;
                    targetPos.z = engine::Mathf::Clamp(lastPos.z + moveSpeed * dx, min_z, upper);
                }
            }
        }
    }
    // Runs with no finger down too, which lets the camera finish its glide after the release.
    engine::Transform& t = m_camera->gameObject()->transform();
    const Vector3 next =
        Vector3::SmoothDamp(t.position(), targetPos, velocity, smoothTime,
                            std::numeric_limits<float>::infinity(), engine::Time::deltaTime());
    t.SetPosition(next);
    if (Vector3::Distance(next, targetPos) > 0.1f) Send::SendMsg<SendType::RefreshShowFarmBtn>();
}

// Places the camera straight on the followed object without smoothing or pan limits. Writing
// targetPos as well keeps the smooth damp from pulling it back once the step ends.
void CameraViewMgr::GuideCameraUpdate() {
    const std::optional<GuideType> step = GuideQuery::CurrentStep();
    if (!step || moveTW.IsActive()) return;
    std::optional<Vector3> point;
    switch (*step) {
        case GuideType::FollowTruck:
            point = FleetQuery::FirstCarPosition(CarType::Truck);
            break;
        case GuideType::FollowForklift:
            point = FleetQuery::FirstCarPosition(CarType::Forklift);
            break;
        case GuideType::FollowCrane:
            if (const FactoryView* view = FactoryViewMgr::Instance().GetCurFactoryView())
                if (const FloorView* floor = view->GetFloorViewWithID(1); floor && floor->ItemGO)
                    point = floor->ItemGO->transform().position();
            break;
        default:
            return;
    }
    if (!point) return;
    const Vector3 camera = CameraPosition();
    // The height is read back from the camera each frame, so lookOffset.y has to stay 0 or the
    // camera would climb or sink steadily. A point at x 10, z 20 puts the camera at x -45.7, z
    // 37.2.
    targetPos = {point->x + lookOffset.x, camera.y + lookOffset.y, point->z + lookOffset.z};
    PlaceCamera(targetPos);
}

void CameraViewMgr::ScaleViewMobile() {
    const int count = engine::Input::touchCount();
    // The flag clears only when no finger is down. A finger left over from a pinch therefore
    // cannot pan from an outdated downPos.
    if (count == 0) {
        inDrag = false;
        return;
    }
    if (count < 2) return;
    const Vector2 touch1 = engine::Input::GetTouch(0).position;
    const Vector2 touch2 = engine::Input::GetTouch(1).position;
    // The start positions are stored once per pinch, so later frames compare with its beginning,
    // not with the previous frame.
    if (!inDrag) {
        lastTouch1 = touch1;
        lastTouch2 = touch2;
    }
    inDrag = true;
    const float start = Vector2::Distance(lastTouch1, lastTouch2);
    const float now = Vector2::Distance(touch1, touch2);
    // A start of 300 px and 250 px now gives 50, which widens the view; 350 px now gives -50 and
    // narrows it.
    if (start - now != 0) ChangeOrthSize(start - now > 0);
}

void CameraViewMgr::ChangeOrthSize(bool add) {
    if (!CameraAlive()) return;
    // Counts from the view as it is now, even in mid-tween: 55 widens to 63, while 76 would reach
    // 84 and is held at 80.
    const float to = engine::Mathf::Clamp(
        m_camera->fieldOfView + (add ? CAMERA_FOV_SPEED : -CAMERA_FOV_SPEED), CAMERA_MIN_FOV, CAMERA_MAX_FOV);
    // A held pinch asks for a step every frame: each step's tween runs beside
    // the earlier ones and the newest, updated last, carries the view on from
    // where they put it, so the view keeps moving until a limit.
    engine::Camera* camera = m_camera;
    engine::Tweens::To([camera] { return camera->fieldOfView; },
                       [camera](float v) { camera->fieldOfView = v; }, to, CAMERA_CHANGE_TIME)
        .SetTarget(camera->gameObject())
        .OnComplete([this, camera] {
            // The pan speed changes when a step's tween completes, not while it runs.
            moveSpeed = MoveSpeedFor(camera->fieldOfView);
            GuideQuery::TryToCompleteGuide(GuideType::ScaleScreen);
        });
    // Takes the same end value instead of its own step, so both cameras finish at one field of
    // view.
    if (engine::Camera* ui = m_uiCamera)
        engine::Tweens::To([ui] { return ui->fieldOfView; }, [ui](float v) { ui->fieldOfView = v; }, to,
                           CAMERA_CHANGE_TIME)
            .SetTarget(ui->gameObject());
}

void CameraViewMgr::LookPos(Vector3 pos, MsgDone callback, bool isFar) {
    // A refused request is dropped, not queued, and its callback does not run.
    if (moveTW.IsActive() || !CameraAlive()) return;
    const Vector3 off = isFar ? farLookOffset : lookOffset;
    engine::GameObject* go = m_camera->gameObject();
    // A wide view replaces any zoom still running.
    if (isFar) {
        // Has to come before the move starts: that tween animates the same object, so a later kill
        // would end it too.
        engine::Tweens::Kill(go);
        if (m_uiCamera) engine::Tweens::Kill(m_uiCamera->gameObject());
    }
    const Vector3 to{pos.x + off.x, go->transform().position().y + off.y, pos.z + off.z};
    moveTW = engine::Tweens::Move(go, to, kLookTime)
                 .OnUpdate([this, go] { targetPos = go->transform().position(); })
                 .OnComplete([this, go, callback = std::move(callback)] {
                     // Set before the callback, which then finds the target at the place of
                     // arrival.
                     targetPos = go->transform().position();
                     if (callback) callback();
                     moveTW = {};
                     Send::SendMsg<SendType::RefreshShowFarmBtn>();
                 });
    if (!isFar) return;
    engine::Camera* camera = m_camera;
    engine::Tweens::To([camera] { return camera->fieldOfView; },
                       [camera](float v) { camera->fieldOfView = v; }, kFarFov, kLookTime)
        .SetTarget(go);
    if (engine::Camera* ui = m_uiCamera)
        engine::Tweens::To([ui] { return ui->fieldOfView; }, [ui](float v) { ui->fieldOfView = v; }, kFarFov,
                           kLookTime)
            .SetTarget(ui->gameObject());
}

std::optional<Vector3> CameraViewMgr::LockPanelPos() const {
    // The panel keeps its last place when every floor is open and it hides.
    const FactoryView* view = FactoryViewMgr::Instance().GetCurFactoryView();
    if (!view || !view->lockCtrl || !view->lockCtrl->ItemGO) return std::nullopt;
    return view->lockCtrl->ItemGO->transform().position();
}

// With no lock panel the answer is false, the same as for a panel in view.
bool CameraViewMgr::ClosestLast() {
    const std::optional<Vector3> lock = LockPanelPos();
    if (!lock) return false;
    return !TransformHelper::IsInView(*lock + Vector3{0, kLockLookHeight, 0}, false);
}

void CameraViewMgr::UpdateCloset() {
    const bool closest = ClosestLast();
    if (closest == IsClosest) return;
    // Stored before the message goes out, so a receiver that reads IsClosest gets the new value.
    IsClosest = closest;
    Send::SendMsg<SendType::CameraClosetChange>();
}

void CameraViewMgr::OnFactoryChange() {
    targetPos = lastPos = defaultPos;
    // Leftover velocity would make the next smooth damp drift away from the start position.
    velocity = Vector3::zero();
    PlaceCamera(defaultPos);
}

void CameraViewMgr::OnCameraLookPos(Vector3 pos, const MsgDone& callback) {
    LookPos(pos, callback, false);
}

void CameraViewMgr::OnCameraLookPosFar(Vector3 pos, const MsgDone& callback) {
    LookPos(pos, callback, true);
}

void CameraViewMgr::OnCameraToLastLockFloor() {
    if (const std::optional<Vector3> lock = LockPanelPos()) LookPos(*lock, {}, false);
}
