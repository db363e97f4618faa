#pragma once
// Graphic: base of the interface elements that draw something (Image, Text).
// It can be a raycast target (taps stop at it), has a colour, and a state
// tint that a Button sets for its pressed and disabled looks without
// touching the colour the game chose.
#include "engine/core/Math.h"
#include "engine/render/UiDrawList.h"
#include "engine/scene/Component.h"

namespace engine {

class RectTransform;

class Graphic : public Component {
public:
    Color color = Color::white();
    bool raycastTarget = true;
    Color stateTint = Color::white();

    void Awake() override;

    RectTransform* rectTransform() const;
    void SetAlpha(float a) { color.a = a; }
    // Colour as drawn: colour x state tint, alpha x the inherited group alpha.
    Color DrawColor(float groupAlpha) const;

    // Adds the draw commands of this element; `toCanvas` maps its own space
    // to canvas space, `groupAlpha` is the product of the canvas groups above.
    virtual void AddToDrawList(UiDrawList& out, const UiAffine& toCanvas, float groupAlpha) = 0;
    // Whether a point in the element's own space hits it (default: inside its rect).
    virtual bool Raycast(Vector2 localPoint) const;
    // Natural size for layouts; negative when the element has none.
    virtual float PreferredWidth() { return -1; }
    virtual float PreferredHeight() { return -1; }
};

}  // namespace engine
