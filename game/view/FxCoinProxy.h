#pragma once
// FxCoinProxy: one flying currency icon of the interface, on the pooled
// "FxFly" object (its child "imgIcon" shows the currency). It bursts out a
// short way from where the reward was earned, then flies to the balance and
// goes back to the pool:
//
//   pooled → SetData (shown, canCollect false) → Spawn (out-back burst,
//   0.5 s per unit of radius) → Collect (straight to targetPos at `speed`
//   units per second) → ClearData (back in the pool)
//
// Positions are world positions on the interface canvas. Radius and speed
// count in interface units: on a screen canvas one unit is kCanvasUnitsPerUnit
// canvas units (a screen canvas's world unit is a pixel, far too small a step
// for a burst of radius 1 or a flight at 8 units a second); anywhere else one
// unit is one world unit. See docs/effects.md.
#include <string>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"

namespace engine {
inline namespace widgets {
class Image;
}
}  // namespace engine

class FxCoinProxy : public engine::Component {
public:
    static constexpr const char* kIconPath = "imgIcon";
    static constexpr const char* kIconAtlas = "UI";
    static constexpr float kCanvasUnitsPerUnit = 100;

    engine::Image* imgCoin = nullptr;  // the image of "imgIcon"
    engine::Vector3 spawnPos;          // where the reward was earned
    engine::Vector3 flyPos;            // the end of the burst
    engine::Vector3 targetPos;         // the balance display
    engine::Tween tweener;             // the running movement
    bool canCollect = false;           // the burst is over; the flight home may start
    float speed = 8;                   // units per second of the flight home

    // Shows the sprite `iconStr` of the "UI" atlas on "imgIcon" and shows the
    // object, ready for Spawn. Called before every Spawn.
    void SetData(const std::string& iconStr);
    // Starts the flight: at spawnPos, scale `size`, a burst to the point
    // `radius` units away at a random whole angle (0..360 degrees) in the
    // screen's plane, eased out-back over 0.5 s per unit of distance; then Collect.
    void Spawn(engine::Vector3 spawnPos, engine::Vector3 targetPos, float radius, float size);
    // Only once the burst is over (otherwise nothing): flies from where the
    // icon is to targetPos in distance / speed seconds, then ClearData.
    void Collect();
    // Stops the movement and gives the object back to the pool.
    void ClearData();

    // World units per unit of radius and speed where the icon is now.
    float UnitScale() const;

    void OnDestroy() override;
};
