#pragma once
// CraneView: the crane of one floor. The floor view fetches the crane model
// ("Modles/Crane_<n>") and hands it over here; the crane finds its carried box
// and its three level looks through the model's LinkProxy, shows the look of
// the floor's level and swings at the floor's speed.
//
//   SetGO ......... bind a model and a floor view, box hidden, speed set
//   RefreshSpeed .. animator speed from the level, the boost or the research
//   RefreshLevel .. the look of the level: 1-9, 10-24, 25
//   m_Update ...... per-frame tick of an unlocked floor
//   Clear ......... the model back to the pool
//
// The working cycle (take a container from the stack, swing it over a ship,
// drop it and pay) belongs to the logistics: its driver plugs into SetGO and
// m_Update where marked, and the ships it loads come with the ship manager.
#include <vector>

#include "engine/core/Math.h"

namespace engine {
class Animator;
class GameObject;
class ParticleEmitter;
}  // namespace engine

class FloorView;

class CraneView {
public:
    engine::GameObject* ItemGO = nullptr;
    engine::Animator* anim = nullptr;
    engine::GameObject* boxGO = nullptr;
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

    void SetGO(engine::GameObject* model, FloorView* _floorView);
    void RefreshSpeed();
    void RefreshLevel(bool needAnim);
    void m_Update();
    void Clear();
    // The appear effect: the model squashes up from nothing.
    void SetStartPos();

    // The look shown at `level`: 0 below 10, 1 from 10 to 24, 2 at 25.
    static int LevelLookIndex(int level);
    // Animator speed at `level` with speed factor `mul` (the boost's, or the floor's research factor).
    static float SpeedAt(int level, float mul);

private:
    int CurrentLook() const;
};
