/*
 * Sails one pooled ship along the quay and carries the containers dropped on it. SetGO binds the
 * object and resets the voyage, m_Update advances it frame by frame, and ClearData hands back what
 * was bound. A sailing frame moves, veers, checks for recycling and then for docking; the speed
 * worked out at its end serves the next frame. Ships travel toward lower x, so the Up markers, at
 * the front, have the smaller x and the Down markers the larger.
 */
#include "game/logistics/ShipView.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ParticleEmitter.h"
#include "game/core/ComponentPoolMgr.h"
#include "game/core/CurrencyType.h"
#include "game/core/ObjectPool.h"
#include "game/core/Send.h"
#include "game/economy/FactoryMgr.h"
#include "game/logistics/Container.h"
#include "game/logistics/ContainerMgr.h"
#include "game/logistics/ContainerPoint.h"
#include "game/view/FactoryView.h"
#include "game/view/FloorView.h"

namespace {

engine::Transform* Child(engine::GameObject* go, const char* path) {
    engine::GameObject* child = go ? go->Find(path) : nullptr;
    if (!child && go) engine::Log::Error("ShipView: " + go->name + " has no \"" + path + "\"");
    return child ? &child->transform() : nullptr;
}

// The world x of a marker on the ship, read without settling the marker's own
// world matrix: the parent's matrix applied to the local position is the very
// sum the marker's matrix would hold in its last column (the same products
// added in the same order), so the value is the same bit for bit. The moving
// ship's markers then stay dirty, and moving the ship does not walk them again.
float X(const engine::Transform* t) {
    if (!t) return 0.0f;
    const engine::Transform* parent = t->parent();
    return parent ? parent->TransformPoint(t->localPosition()).x : t->localPosition().x;
}

}  // namespace

// The view is reused from a pool, so the flags, timers, veer and docked floors of the last voyage
// are reset here. A null object goes no further than the base class.
void ShipView::SetGO(engine::GameObject* obj) {
    ComponentItem::SetGO(obj);
    if (!obj) return;
    engine::Transform& t = obj->transform();
    t.SetLocalEulerAngles(angle);
    PutRangeUp = Child(obj, PUT_RANGE_UP);
    PutRangeDown = Child(obj, PUT_RANGE_DOWN);
    ShipRangeUp = Child(obj, SHIP_RANGE_UP);
    ShipRangeDown = Child(obj, SHIP_RANGE_DOWN);
    engine::Transform* smoke = Child(obj, SMOKE);
    smokeFX = smoke ? smoke->gameObject()->GetComponentInChildren<engine::ParticleEmitter>(true) : nullptr;
    isStop = false;
    isPass = false;
    isShow = true;
    stopTimer = 0;
    m_veerTarget = m_veerYaw = m_veerTime = m_veerTimer = 0;
    t.SetLocalPosition({0, base_y, 0});
    for (ContainerPoint* p : containerPointList) ComponentPoolMgr<ContainerPoint>::Recycle(p);
    containerPointList.clear();
    if (engine::Transform* slots = Child(obj, CONTAINER)) {
        for (engine::Transform* slot : slots->children()) {
            ContainerPoint* p = ComponentPoolMgr<ContainerPoint>::Get();
            p->SetGO(slot->gameObject());
            containerPointList.push_back(p);
        }
    }
    stopFloorList.clear();
}

void ShipView::Show() {
    ComponentItem::Show();
    isShow = true;
}

// Containers and slots go back before the ship's object, because the slots are bound to its
// children. ItemGO is cleared only after the object is returned, as it is the only handle on it
// here.
void ShipView::ClearData() {
    preShip = nullptr;
    isShow = false;
    RecycleAllContainer();
    for (ContainerPoint* p : containerPointList) ComponentPoolMgr<ContainerPoint>::Recycle(p);
    containerPointList.clear();
    if (ItemGO) ObjectPool::Instance().Recycle(ItemGO);
    ItemGO = nullptr;
    SetGO(nullptr);
    factoryView = nullptr;
    ComponentItem::ClearData();
}

float ShipView::PosX() const {
    return ItemGO ? ItemGO->transform().position().x : 0.0f;
}

void ShipView::SetPosX(float x) {
    if (!ItemGO) return;
    engine::Transform& t = ItemGO->transform();
    engine::Vector3 p = t.position();
    p.x = x;
    t.SetPosition(p);
}

bool ShipView::CheckIsInPutRange(float x) const {
    return X(PutRangeUp) <= x && x <= X(PutRangeDown);
}

// Distance and load are weighed together: by the header's 2 per container, a slot 5 units away
// holding 3 scores 11 and loses to an empty one 9 units away. Null means no slot can take more.
ContainerPoint* ShipView::GetContainerPoint(engine::Vector3 cranePos) const {
    ContainerPoint* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (ContainerPoint* p : containerPointList) {
        if (p->IsMax() || !p->ItemGO) continue;
        const float score =
            engine::Vector3::Distance(cranePos, p->ItemGO->transform().position()) + p->GetContainScore();
        if (score < bestScore) {
            bestScore = score;
            best = p;
        }
    }
    return best;
}

bool ShipView::PutContainer(engine::Transform* startPoint, int level) {
    const engine::Vector3 start = startPoint ? startPoint->position() : engine::Vector3::zero();
    ContainerPoint* slot = GetContainerPoint(start);
    if (!slot) {
        engine::Log::Error("Ship Point Error!");
        return false;
    }
    // The slot is told of the container when the drop starts, not when it lands.
    slot->PutContainer();
    Container* c = ContainerMgr::Instance().GetContainer(level, ItemGO ? &ItemGO->transform() : nullptr);
    // False is kept for a ship with no slot left, so a drop that gets no container object still
    // returns true.
    if (!c) return true;
    containerList.push_back(c);
    c->ItemGO->transform().SetPosition(start);
    c->ItemGO->transform().SetEulerAngles(containerAngle + angle);
    c->ToPutPoint(slot);
    return true;
}

// Linear between the two gaps and clamped outside them: 20 units or less gives 2, 35 gives 6, 50
// or more gives 10. A negative gap also gives 2, so closeness alone does not halt a ship.
float ShipView::SpeedForGap(float gap) {
    const float t = engine::Mathf::Clamp01((gap - SLOW_GAP) / (FULL_SPEED_GAP - SLOW_GAP));
    return 2 + (MAX_SPEED - 2) * t;
}

// A ship whose leader is gone or back in the pool drops the link and sails at baseSpeed. Otherwise
// the gap runs from the leader's rear to this ship's front, positive while this ship is behind.
void ShipView::CheckSpeed() {
    if (!preShip || !preShip->isUsing) {
        preShip = nullptr;
        speed = baseSpeed;
        return;
    }
    speed = SpeedForGap(X(ShipRangeUp) - X(preShip->ShipRangeDown));
}

void ShipView::CheckDock() {
    if (!factoryView) return;
    const int factoryID = FactoryMgr::Instance().CurFactoryID();
    const float x = PosX();
    for (int f : checkFloorList) {
        // After its stop the ship is still inside the floor's docking window; without this list it
        // would dock there again and again.
        if (std::find(stopFloorList.begin(), stopFloorList.end(), f) != stopFloorList.end()) continue;
        // Floor ids run in tens per factory: floor 3 of factory 2 is 3 + 20 - 10 = 13.
        const FloorView* floor = factoryView->GetFloorViewWithID(f + factoryID * 10 - 10);
        if (!floor || !floor->Trans) continue;
        const float floorX = floor->Trans->position().x;
        // The window reaches from 5 units before the floor to 2 past it: for a floor at x 10, the
        // ship docks while its pivot is between 8 and 15.
        if (x < floorX + 5 && x + 2 > floorX) {
            isStop = true;
            stopFloorList.push_back(f);
            stopTimer = 0;
            return;
        }
    }
}

void ShipView::UpdateVeer(float dt) {
    if (!ItemGO) return;
    // The rear end of the put range is tested, so the whole range has passed the line before the
    // ship turns.
    if (!isPass && X(PutRangeDown) < PASS_X) {
        isPass = true;
        m_veerTarget = engine::Random::Range(-60.0f, 60.0f);
        // The duration follows the angle: a target of 42 degrees takes 60 s. Halfway through, the
        // ease below has already reached 0.75 of it, 31.5 degrees. A target of 0 gives no
        // duration, and the check on m_veerTime then avoids a division by zero.
        m_veerTime = std::abs(m_veerTarget) / 0.7f;
        m_veerTimer = 0;
    }
    if (!isPass || m_veerTime <= 0 || m_veerTimer >= m_veerTime) return;
    m_veerTimer = std::min(m_veerTimer + dt, m_veerTime);
    const float k = m_veerTimer / m_veerTime;
    m_veerYaw = m_veerTarget * (1 - (1 - k) * (1 - k));  // eases out
    ItemGO->transform().SetLocalEulerAngles(angle + engine::Vector3{0, m_veerYaw, 0});
}

void ShipView::UpdateSmoke() {
    if (!smokeFX) return;
    const float x = X(&smokeFX->transform());
    // The smoke is off strictly between x 20 and 40. Testing isPlaying as well limits Stop and
    // Play to the moments of change.
    const bool quiet = x > 20 && x < 40;
    if (quiet && smokeFX->isPlaying())
        smokeFX->Stop();
    else if (!quiet && !smokeFX->isPlaying())
        smokeFX->Play();
}

void ShipView::m_Update() {
    if (!isShow || !ItemGO) return;
    const FactoryMgr& mgr = FactoryMgr::Instance();
    const float m = mgr.GetBoostSpeedMul();
    // Containers in flight are advanced before the dock test, so they keep moving while the ship
    // is stopped.
    for (Container* c : containerList) c->m_Update(m);
    const float dt = engine::Time::deltaTime();
    if (isStop) {
        // The dock timer runs on plain frame time; the boosts do not shorten the stop. The ship
        // sails again from the frame after it ends.
        stopTimer += dt;
        if (stopTimer >= stopTime) {
            isStop = false;
            stopTimer = 0;
        }
    } else {
        const float c = mgr.IsClickBoost ? 2.0f : 1.0f;
        engine::Transform& t = ItemGO->transform();
        // The direction comes from angle alone, without the veer's yaw, so a veering ship turns
        // its hull but keeps its course.
        if (!m_dirValid || std::memcmp(&m_dirAngle, &angle, sizeof angle) != 0) {
            m_dirAngle = angle;
            m_dir = engine::Quaternion::FromEuler(angle) * engine::Vector3::forward();
            m_dirValid = true;
        }
        const engine::Vector3 dir = m_dir;
        // Sailing moves the local position (the lane is not turned): writing a
        // world position back every frame would drift by rounding even standing still.
        const float step = speed * dt * std::max(c, m);
        if (step != 0) t.SetLocalPosition(t.localPosition() + dir * step);
        UpdateVeer(dt);
        if (PosX() < RECYCLE_X) {
            // The manager returns this ship to the pool: nothing of it may run after this.
            Send::SendMsg<SendType::RecycleShip>(this);
            return;
        }
        CheckDock();
    }
    // The manager walks the convoy front first, so the leader has already moved this frame when
    // the gap is measured. A docked ship measures too, and leaves at a speed that fits the current
    // gap.
    CheckSpeed();
    UpdateSmoke();
}

// The slots are not touched here, so a ship that sails on also needs ResetContainerPoint.
void ShipView::RecycleAllContainer() {
    for (Container* c : containerList) ContainerMgr::Instance().RecycleContainer(c);
    containerList.clear();
}

void ShipView::ResetContainerPoint() {
    for (ContainerPoint* p : containerPointList) p->Reset();
}

void ShipView::ShowContainerEffect() {
    const int n = GetContainerCount();
    // Fewer coins per container on a fuller ship hold the total down: 10 containers show 30 coins,
    // 20 show 40 and 21 show 21.
    const int coins = n <= 10 ? 3 : (n <= 20 ? 2 : 1);
    for (Container* c : containerList) {
        if (!c->ItemGO) continue;
        Send::SendMsg<SendType::ShowFlyCoin>(CurrencyType::Cash, c->ItemGO->transform().position(), coins);
    }
}
