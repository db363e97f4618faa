#pragma once
// CraneView: the crane of one floor. The floor view fetches the crane model
// ("Modles/Crane_<n>") and hands it over here; the crane finds its carried box
// and its three level looks through the model's LinkProxy, shows the look of
// the floor's level and swings at the floor's speed.
//
//   SetGO ......... bind a model and a floor view, box hidden, speed set
//   RefreshSpeed .. animator speed: one loop lasts the floor's cycle time,
//                   divided by the boost's factor or the research factor
//   RefreshLevel .. the look of the level: 1-9, 10-24, 25
//   m_Update ...... per-frame tick of an unlocked floor
//   Clear ......... the model back to the pool
//
// The working cycle: the get swing reaches for a container on the floor's
// stack (one every 0.2 s until there is one), the container flies to the box,
// the crane holds until a ship's put range covers it, the put swing drops the
// container into the ship's best slot and, at that moment, pays the floor
// once (FloorInfo::AddCoin). CraneAnimCtrl keeps the swings' clock.
//
//   CraneTryGet .... get event (90 %): start reaching
//   TryGetContainer  take one container from the stock, fly it to the box
//   CranePutOver ... put event (90 %): drop onto the ship and pay
#include <memory>
#include <vector>

#include "engine/core/Math.h"

namespace engine {
class Animator;
class GameObject;
class ParticleEmitter;
}  // namespace engine

class Container;
class CraneAnimCtrl;
class FloorView;
class ShipView;

class CraneView {
public:
    engine::GameObject* ItemGO = nullptr;
    engine::Animator* anim = nullptr;
    engine::GameObject* boxGO = nullptr;
    ShipView* targetShip = nullptr;
    bool CanPutBox = false;
    FloorView* floorView = nullptr;
    bool hasContainer = false;
    float baseSpeed = 1;
    bool CanToGetContainer = false;
    std::vector<engine::GameObject*> levelList;
    // The boost's speed effect under the crane ("Particle/fx_SpeedDouble").
    engine::GameObject* adSpeedFX = nullptr;
    engine::ParticleEmitter* adSpeedEmitter = nullptr;
    engine::Vector3 fxAngle = {-90, 0, 0};
    float checkPutTimer = 0;
    float checkPutInterval = 0.1f;
    float getContainerTimer = 0;
    float getContainerInterval = 0.2f;
    std::unique_ptr<CraneAnimCtrl> animCtrl;
    Container* getContainer = nullptr;
    // Drops paid by this crane since it was set up (the floor's payments while shown).
    int paidCount = 0;

    CraneView();
    ~CraneView();
    CraneView(const CraneView&) = delete;
    CraneView& operator=(const CraneView&) = delete;

    void SetGO(engine::GameObject* model, FloorView* _floorView);
    void RefreshSpeed();
    void RefreshLevel(bool needAnim);
    void m_Update();
    void Clear();
    // The appear effect: the model squashes up from nothing.
    void SetStartPos();
    void CraneTryGet();
    void TryGetContainer();
    void GetContainerCallback();
    void CranePutOver();

    // The look shown at `level`: 0 below 10, 1 from 10 to 24, 2 at 25.
    static int LevelLookIndex(int level);
    // Animator speed that makes one get + put loop of `cycleLength` seconds
    // (at speed 1) last `productTime` / `mul`: the floor's cycle time divided
    // by the boost's factor, or by the floor's research factor. Without clips
    // or a cycle time the crane swings at `mul`.
    static float SpeedAt(float cycleLength, float productTime, float mul);

private:
    int CurrentLook() const;
};
