#pragma once
// What the forklift and truck views share: the pooled scene object, the
// motion, the queue membership, the speed from the boost and the delayed
// calls that die with the view.
//
// Speed: speed = baseSpeed and angleSpeed (the agent's turning speed) =
// baseAngleSpeed, both times the boost multiplier while one runs
// (SetBoost). A truck whose stop volume holds it (Stop(true), CarCheck)
// stands at speed 0 and ignores speed refreshes until released.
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

class CarCheck;
class CarInfo;
class FactoryView;

class VehicleView : public CarView {
public:
    // `go` is a pooled object, given back by Clear.
    VehicleView(CarInfo* info, FactoryView* factoryView, engine::GameObject* go, float baseSpeed,
                float baseAngleSpeed);
    ~VehicleView() override;
    VehicleView(const VehicleView&) = delete;
    VehicleView& operator=(const VehicleView&) = delete;

    // Nothing while stopped; else SetBoost(the speed boost runs, its multiplier, at once).
    void RefreshSpeed() override;
    // Any ramp cancelled; speed and angleSpeed <- base x (isBoost ? mul : 1);
    // the motion ramps to the new speed over 0.3 s with needTween, else takes
    // it at once; the agent turns at angleSpeed.
    void SetBoost(bool isBoost, float mul, bool needTween);
    // Any ramp cancelled; stopping: speed 0 at once; releasing: RefreshSpeed.
    void Stop(bool isStop);
    // Held by its stop volume: speed refreshes and taps are ignored meanwhile.
    bool IsStopped() const;
    // A tap on the vehicle (its ClickSpeedUpProxy): on, SetBoost(x1.65) with
    // the 0.3 s ramp; off, RefreshSpeed. Ignored for an extra vehicle, while
    // the speed boost runs and while the vehicle is stopped.
    void ClickSpeedUp(bool isSpeedUp);
    static constexpr float CLICK_SPEED_MUL = 1.65f;
    void Clear() override;
    const engine::Transform* GetTransform() const override { return Trans; }

    CarInfo* Info() const { return info; }
    // Lives while the view does and until it is cleared: what outlives a view
    // (its scene object's components, delayed calls) holds this, not the view.
    std::weak_ptr<VehicleView*> Handle() const { return m_self; }
    engine::GameObject* Object() const { return ItemGO; }
    const LineView& Line() const { return lineView; }
    const MoveProxy& Move() const { return moveProxy; }
    float Speed() const { return speed; }
    float AngleSpeed() const { return angleSpeed; }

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
    float baseAngleSpeed = 0;
    float angleSpeed = 0;
    // The stop volume of a truck; none for a forklift.
    CarCheck* carCheck = nullptr;

private:
    std::shared_ptr<VehicleView*> m_self;
};
