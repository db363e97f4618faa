/*
 * Pointer events set the pressed state and refresh the look, and a click goes through the same
 * Click as calls from code. LateUpdate applies the look again, so a change of interactable,
 * transition or canvas group shows without a pointer event. The scale is changed once per press
 * and put back on release, on disable or when another transition is chosen.
 */
#include "engine/ui/Button.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace engine {

bool Button::IsInteractable() const {
    return interactable && isActiveAndEnabled() && CanvasGroup::AllowsInteraction(gameObject());
}

bool Button::Click() {
    if (!IsInteractable()) return false;
    onClick.Invoke();
    return true;
}

bool Button::Handles(PointerEventType type) const {
    return type == PointerEventType::PointerDown || type == PointerEventType::PointerUp ||
           type == PointerEventType::PointerClick;
}

void Button::OnPointerDown(PointerEventData&) {
    // A press on a button that isn't interactable leaves it unpressed, so it shows no pressed
    // look.
    m_pressed = IsInteractable();
    ApplyLook();
}

void Button::OnPointerUp(PointerEventData&) {
    m_pressed = false;
    ApplyLook();
}

void Button::OnPointerClick(PointerEventData&) {
    // Click checks again, so a button turned off between press and release calls no listeners.
    Click();
}

void Button::LateUpdate() {
    ApplyLook();
}

void Button::OnDisable() {
    // Clears the press, so the button doesn't come back looking held when it is enabled again.
    m_pressed = false;
    ReleaseScale();
    if (Graphic* g = targetGraphic()) g->stateTint = Color::white();
}

Graphic* Button::targetGraphic() const {
    return gameObject() ? gameObject()->GetComponent<Graphic>() : nullptr;
}

void Button::ReleaseScale() {
    // Without this check every refresh would overwrite a scale set by other code with the stored
    // one.
    if (!m_scaled) return;
    transform().SetLocalScale(m_restScale);
    m_scaled = false;
}

void Button::ApplyLook() {
    Graphic* g = targetGraphic();
    switch (transition) {
        case Transition::None:
            ReleaseScale();
            if (g) g->stateTint = Color::white();
            break;
        case Transition::ColorTint:
            ReleaseScale();
            if (g) g->stateTint = !IsInteractable() ? disabledColor : m_pressed ? pressedColor : normalColor;
            break;
        case Transition::Scale:
            if (g) g->stateTint = IsInteractable() ? Color::white() : disabledColor;
            // The rest scale is taken once per press. Otherwise each LateUpdate would shrink the
            // button again: 0.92, then 0.8464.
            if (m_pressed && !m_scaled) {
                m_restScale = transform().localScale();
                transform().SetLocalScale(m_restScale * pressedScale);
                m_scaled = true;
            } else if (!m_pressed) {
                ReleaseScale();
            }
            break;
    }
}

}  // namespace engine
