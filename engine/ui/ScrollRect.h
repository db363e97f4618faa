#pragma once
// ScrollRect: a scroll area. Dragging moves `content` inside `viewport`
// (this element when no viewport is set) along the enabled axes; after the
// drag it keeps gliding (inertia) and, past an edge, springs back (Elastic)
// or stops at the edge (Clamped). Runs on unscaled time, like all interface
// motion, so it scrolls while the game is paused.
//
// normalizedPosition: 0 shows the left / bottom end of the content, 1 the
// right / top end. The content is expected to be a child of the viewport
// (as authored in the templates), so both share one scale.
//
// Template fields name `content` and `viewport` by child paths from this
// element ("Viewport/Content"); code may set the pointers directly.
#include <string>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class RectTransform;

class ScrollRect : public Component, public PointerHandler {
public:
    enum class MovementType { Unrestricted = 0, Elastic = 1, Clamped = 2 };

    RectTransform* content = nullptr;
    RectTransform* viewport = nullptr;
    std::string contentPath;
    std::string viewportPath;
    bool horizontal = false;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;
    bool inertia = true;
    float decelerationRate = 0.135f;
    UiEvent<Vector2> onValueChanged;

    void Awake() override;
    void LateUpdate() override;
    void OnDisable() override;

    RectTransform* contentRect();
    RectTransform* viewRect();

    Vector2 normalizedPosition();
    void SetNormalizedPosition(Vector2 value);
    float horizontalNormalizedPosition() { return normalizedPosition().x; }
    float verticalNormalizedPosition() { return normalizedPosition().y; }
    void SetHorizontalNormalizedPosition(float v) { SetNormalizedPositionOnAxis(v, 0); }
    void SetVerticalNormalizedPosition(float v) { SetNormalizedPositionOnAxis(v, 1); }

    Vector2 velocity() const { return m_velocity; }
    void SetVelocity(Vector2 v) { m_velocity = v; }
    void StopMovement() { m_velocity = Vector2::zero(); }
    bool dragging() const { return m_dragging; }

    bool Handles(PointerEventType type) const override;
    void OnInitializePotentialDrag(PointerEventData& e) override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;

    // One step of the gliding and springing, `dt` seconds (LateUpdate uses
    // the unscaled frame time).
    void Step(float dt);

private:
    struct Bounds {
        Vector2 min, max;
        Vector2 size() const { return max - min; }
    };
    void ResolvePaths();
    Bounds ViewBounds();
    Bounds ContentBounds();
    Vector2 CalculateOffset(Vector2 delta);
    void SetContentAnchoredPosition(Vector2 position);
    void SetNormalizedPositionOnAxis(float value, int axis);

    Vector2 m_pointerStartLocal;
    Vector2 m_contentStartPosition;
    Vector2 m_velocity;
    Vector2 m_prevPosition;
    Vector2 m_lastNotified{-1e30f, -1e30f};
    bool m_dragging = false;
    bool m_resolved = false;
};

}  // namespace engine
