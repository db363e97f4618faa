#include "engine/ui/CanvasGroup.h"

#include "engine/scene/GameObject.h"

namespace engine {

namespace {

// Calls `visit` for every enabled group from `go` upwards until one ignores
// its parents or `visit` answers false.
template <class F>
void WalkGroups(const GameObject* go, F visit) {
    for (const Transform* t = go ? &go->transform() : nullptr; t; t = t->parent()) {
        // Most objects have no group: the remembered lookup says so without a list.
        const GameObject* at = t->gameObject();
        if (!at->GetComponent<CanvasGroup>()) continue;
        bool stop = false;
        for (CanvasGroup* g : at->GetComponents<CanvasGroup>()) {
            if (!g->enabled()) continue;
            if (!visit(*g)) return;
            stop = stop || g->ignoreParentGroups;
        }
        if (stop) return;
    }
}

}  // namespace

float CanvasGroup::EffectiveAlpha(const GameObject* go) {
    float a = 1;
    WalkGroups(go, [&](const CanvasGroup& g) {
        a *= g.alpha;
        return true;
    });
    return a;
}

bool CanvasGroup::AllowsInteraction(const GameObject* go) {
    bool ok = true;
    WalkGroups(go, [&](const CanvasGroup& g) {
        ok = ok && g.interactable;
        return ok;
    });
    return ok;
}

bool CanvasGroup::AllowsRaycasts(const GameObject* go) {
    bool ok = true;
    WalkGroups(go, [&](const CanvasGroup& g) {
        ok = ok && g.blocksRaycasts;
        return ok;
    });
    return ok;
}

}  // namespace engine
