/*
 * Supplies the defaults that drawable elements share: a RectTransform made sure of on Awake, a
 * drawn colour worked out without changing the stored ones, and a hit test against the element's
 * rect.
 */
#include "engine/ui/Graphic.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Graphic::Awake() {
    gameObject()->GetOrAddComponent<RectTransform>();
}

RectTransform* Graphic::rectTransform() const {
    return gameObject() ? gameObject()->GetComponent<RectTransform>() : nullptr;
}

Color Graphic::DrawColor(float groupAlpha) const {
    Color c = color * stateTint;
    c.a *= groupAlpha;
    return c;
}

bool Graphic::Raycast(Vector2 localPoint) const {
    const RectTransform* rt = rectTransform();
    return rt && rt->rect().Contains(localPoint);
}

}  // namespace engine
