#pragma once
// Button: calls its onClick listeners when tapped (pressed and released on
// it without dragging away).
//
// A button that is not interactable - its own flag off, or a CanvasGroup
// above it with interactable off - still catches the tap (nothing behind it
// is hit) but calls nothing. Its look follows its state: the target graphic
// (the first Graphic on the button's object) is tinted, or the button is
// scaled while pressed.
#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class Graphic;

class Button : public Component, public PointerHandler {
public:
    enum class Transition { None = 0, ColorTint = 1, Scale = 2 };

    bool interactable = true;
    Transition transition = Transition::ColorTint;
    Color normalColor = Color::white();
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float pressedScale = 0.92f;
    UiEvent<> onClick;

    // Interactable, active and not turned off by a canvas group.
    bool IsInteractable() const;
    bool pressed() const { return m_pressed; }
    // A tap from code (the guide, tests): the same rules as a real tap.
    bool Click();

    bool Handles(PointerEventType type) const override;
    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnPointerClick(PointerEventData& e) override;

    void LateUpdate() override;
    void OnDisable() override;

    Graphic* targetGraphic() const;

private:
    void ApplyLook();
    void ReleaseScale();

    bool m_pressed = false;
    bool m_scaled = false;
    Vector3 m_restScale = Vector3::one();
};

}  // namespace engine
