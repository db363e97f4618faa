#pragma once
// CanvasGroup: alpha, interactivity and tap blocking for a whole subtree.
//
// Every enabled group from an element up to the root applies: alphas
// multiply, and one group with interactable or blocksRaycasts off turns that
// off for everything below it. A group with ignoreParentGroups stops the walk.
#include "engine/scene/Component.h"

namespace engine {

class GameObject;

class CanvasGroup : public Component {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    // Product of the alphas of the groups on `go` and above.
    static float EffectiveAlpha(const GameObject* go);
    // False when a group on `go` or above turns interaction off.
    static bool AllowsInteraction(const GameObject* go);
    // False when a group on `go` or above stops taps.
    static bool AllowsRaycasts(const GameObject* go);
};

}  // namespace engine
