#pragma once
// ContainerPoint: one stacking slot on a ship (a child of "ship/Container").
// It counts the containers assigned to it; the next one lands one container
// height above the last.
#include "engine/core/Math.h"
#include "game/core/ComponentItem.h"

class ContainerPoint : public ComponentItem {
public:
    static constexpr int MAX_COUNT = 5;
    // The stacking step: the height of our container model.
    static constexpr float STACK_HEIGHT = 2.6f;

    int containerCount = 0;
    float containerCountWeight = 2;

    void SetGO(engine::GameObject* obj) override;
    // Where the next container lands: the slot raised by the containers already assigned to it.
    engine::Vector3 GetPutPos() const;
    void PutContainer() { ++containerCount; }
    void Reset() { containerCount = 0; }
    // Full at more than 4 containers.
    bool IsMax() const { return containerCount > MAX_COUNT - 1; }
    float GetContainScore() const { return containerCountWeight * static_cast<float>(containerCount); }
};
