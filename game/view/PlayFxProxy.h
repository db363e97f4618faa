#pragma once
// PlayFxProxy: one-shot effects ("fx_upgradeStar", "fx_truckUnlock", ...)
// from the pool folder "Particle". An effect plays because the pool shows its
// object (its emitters play when shown) and ends when it goes back to the pool.
#include <string>

#include "engine/core/Math.h"
#include "game/core/Singleton.h"

namespace engine {
class GameObject;
}

class PlayFxProxy : public Singleton<PlayFxProxy> {
public:
    static constexpr const char* kPoolFolder = "Particle";

    // Shows effect `name` at world position `pos` with world Euler angles
    // `angle` (degrees) and takes it back after `durTime` seconds of game
    // time, even when the factory view changes meanwhile. The caller may keep
    // the object only for that long. nullptr when the template is missing.
    engine::GameObject* PlayFx(const std::string& name, engine::Vector3 pos, engine::Vector3 angle,
                               float durTime);
};
