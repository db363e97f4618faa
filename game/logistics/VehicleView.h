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

    // speed <- baseSpeed x the boost multiplier, handed to the motion.
    void RefreshSpeed() override;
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

    CarInfo* info = nullptr;
    FactoryView* factoryView = nullptr;
    engine::GameObject* ItemGO = nullptr;
    engine::Transform* Trans = nullptr;
    MoveProxy moveProxy;
    LineView lineView;
    float baseSpeed = 0;
    float speed = 0;

private:
    std::shared_ptr<VehicleView*> m_self;
};
