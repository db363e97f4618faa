#pragma once
// What the forklift and truck views share: the pooled scene object, the
// motion, the queue membership, the speed from the boost and the delayed
// calls that die with the view.
#include <functional>
#include <memory>
#include <string>

#include "game/logistics/CarView.h"
#include "game/logistics/LineCtrl.h"
#include "game/logistics/MoveProxy.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

class CarInfo;
class FactoryView;

class VehicleView : public CarView {
public:
    // `go` is a pooled object, given back by Clear.
    VehicleView(CarInfo* info, FactoryView* factoryView, engine::GameObject* go, float baseSpeed);
    ~VehicleView() override;
    VehicleView(const VehicleView&) = delete;
    VehicleView& operator=(const VehicleView&) = delete;

    // speed <- baseSpeed x the boost multiplier, handed to the motion (a
    // running speed-up ramp ends).
    void RefreshSpeed() override;
    // A tap on the vehicle (its ClickSpeedUpProxy): on, x1.65 reached over
    // 0.3 s; off, the normal speed at once. Ignored for an extra vehicle, while
    // the speed boost runs and while the vehicle is stopped.
    void ClickSpeedUp(bool isSpeedUp);
    static constexpr float CLICK_SPEED_MUL = 1.65f;
    static constexpr float CLICK_RAMP_TIME = 0.3f;
    // Stopped by its collision check: no speed changes from taps.
    bool isStopped = false;
    bool IsStopped() const { return isStopped; }
    void Clear() override;
    const engine::Transform* GetTransform() const override { return Trans; }

    CarInfo* Info() const { return info; }
    const LineView& Line() const { return lineView; }
    const MoveProxy& Move() const { return moveProxy; }
    float Speed() const { return speed; }

protected:
    // The vehicle's tick: the motion, then the arrival check of its queue.
    void TickMotion(float dt);
    // Child number Index of `root`, position and orientation.
    void PlaceAtStart(engine::Transform* root);
    // Runs `action` after `seconds` unless the view is cleared first.
    void Delay(float seconds, std::function<void()> action);
    void ReturnObject();
    // Hands the ClickSpeedUpProxy on `part` (if any) this view's ClickSpeedUp.
    void BindClickSpeedUp(engine::GameObject* part);

    CarInfo* info = nullptr;
    FactoryView* factoryView = nullptr;
    engine::GameObject* ItemGO = nullptr;
    engine::Transform* Trans = nullptr;
    MoveProxy moveProxy;
    LineView lineView;
    float baseSpeed = 0;
    float speed = 0;

private:
    // The speed-up ramp: from rampFrom to rampTo over CLICK_RAMP_TIME.
    float rampFrom = 0, rampTo = 0, rampTime = -1;
    std::shared_ptr<VehicleView*> m_self;
};
