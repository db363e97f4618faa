// ScrollRect: bounds, dragging, gliding and springing back, normalized position.
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine {

namespace {

// Returns a reference, so the loops below can write x (axis 0) and y (axis 1) with the same code.
float& At(Vector2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}
float At(const Vector2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}

// Critically damped spring towards `target` (the usual smooth-damp).
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    // The floor keeps the division below finite when elasticity is 0.
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * dt;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * decay;
    float out = target + (change + temp) * decay;
    // True when the step has passed the target from either side; landing on it with no speed
    // prevents swinging around the edge.
    if ((target - current > 0.0f) == (out > target)) {
        out = target;
        velocity = 0;
    }
    return out;
}

// How far the content follows a drag beyond its edge: less the farther it goes.
float RubberDelta(float overStretching, float viewSize) {
    // The result keeps the sign of the input and approaches viewSize without reaching it. With a
    // view of 500, a pull of 100 gives 500 * (1 - 1 / 1.11), about 49.5.
    if (viewSize <= 0) return 0;
    const float s = std::fabs(overStretching);
    return (1.0f - 1.0f / ((s * 0.55f / viewSize) + 1.0f)) * viewSize * (overStretching < 0 ? -1.0f : 1.0f);
}

}  // namespace

void ScrollRect::Awake() {
    ResolvePaths();
}

// Looks the paths up once, on first need, so the rect getters also work before Awake. Pointers
// already set by code win over the paths. A path that finds nothing is not tried again, because
// m_resolved is set before the search.
void ScrollRect::ResolvePaths() {
    if (m_resolved || !gameObject()) return;
    m_resolved = true;
    if (!content && !contentPath.empty())
        if (GameObject* go = gameObject()->Find(contentPath)) content = go->GetComponent<RectTransform>();
    if (!viewport && !viewportPath.empty())
        if (GameObject* go = gameObject()->Find(viewportPath)) viewport = go->GetComponent<RectTransform>();
}

RectTransform* ScrollRect::contentRect() {
    ResolvePaths();
    return content;
}

RectTransform* ScrollRect::viewRect() {
    ResolvePaths();
    return viewport ? viewport : gameObject()->GetComponent<RectTransform>();
}

// Enabling again starts at rest, with no half-finished drag and no leftover glide. Content left
// past an edge is still pulled back by Step.
void ScrollRect::OnDisable() {
    m_dragging = false;
    m_velocity = Vector2::zero();
}

// ------------------------------------------------------------------ bounds

ScrollRect::Bounds ScrollRect::ViewBounds() {
    const RectTransform* view = viewRect();
    if (!view) return {};
    const UiRect r = view->rect();
    return {{r.x, r.y}, {r.xMax(), r.yMax()}};
}

// The content's box in the view's local space, where it can be compared directly with ViewBounds.
ScrollRect::Bounds ScrollRect::ContentBounds() {
    RectTransform* c = contentRect();
    RectTransform* view = viewRect();
    if (!c || !view) return {};
    Vector3 corners[4];
    c->GetWorldCorners(corners);
    const Transform& vt = view->gameObject()->transform();
    // Starts inside out, so the first corner replaces both ends.
    Bounds b{{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()},
             {std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest()}};
    for (const Vector3& w : corners) {
        const Vector3 p = vt.InverseTransformPoint(w);
        b.min = {std::min(b.min.x, p.x), std::min(b.min.y, p.y)};
        b.max = {std::max(b.max.x, p.x), std::max(b.max.y, p.y)};
    }
    // Content smaller than the view behaves as if it filled the view around its pivot.
    const Vector2 excess = ViewBounds().size() - b.size();
    const Vector2 pivot = c->pivot();
    // View 500 high, content 200, pivot y 1: all 300 of the excess goes below, so the content
    // rests against the top. With pivot 0.5, 150 goes to each side. Afterwards the box is at least
    // as large as the view, which CalculateOffset relies on.
    for (int axis = 0; axis < 2; ++axis) {
        if (At(excess, axis) <= 0) continue;
        At(b.min, axis) -= At(excess, axis) * At(pivot, axis);
        At(b.max, axis) += At(excess, axis) * (1 - At(pivot, axis));
    }
    return b;
}

// The correction that would bring the content back to its edge if it were first moved by `delta`;
// zero on axes that are disabled or already in bounds.
Vector2 ScrollRect::CalculateOffset(Vector2 delta) {
    Vector2 offset;
    if (movementType == MovementType::Unrestricted) return offset;
    const Bounds view = ViewBounds();
    const Bounds c = ContentBounds();
    for (int axis = 0; axis < 2; ++axis) {
        if (!(axis == 0 ? horizontal : vertical)) continue;
        const float min = At(c.min, axis) + At(delta, axis);
        const float max = At(c.max, axis) + At(delta, axis);
        const float minOffset = At(view.min, axis) - min;
        const float maxOffset = At(view.max, axis) - max;
        // View 0..500 and content 20..1020 leave a gap of 20 at the low end, so the offset is -20.
        // Content -600..480 gives +20 at the high end. The tolerance stops rounding noise from
        // waking the spring.
        if (minOffset < -0.001f)
            At(offset, axis) = minOffset;
        else if (maxOffset > 0.001f)
            At(offset, axis) = maxOffset;
    }
    return offset;
}

// User-driven motion goes through here, so a disabled axis keeps its present position whatever was
// computed for it.
void ScrollRect::SetContentAnchoredPosition(Vector2 position) {
    RectTransform* c = contentRect();
    if (!c) return;
    const Vector2 now = c->anchoredPosition();
    if (!horizontal) position.x = now.x;
    if (!vertical) position.y = now.y;
    if (position != now) c->SetAnchoredPosition(position);
}

// ---------------------------------------------------------------- dragging

bool ScrollRect::Handles(PointerEventType type) const {
    return type == PointerEventType::InitializePotentialDrag || type == PointerEventType::BeginDrag ||
           type == PointerEventType::Drag || type == PointerEventType::EndDrag;
}

// Pressing halts a glide before any drag begins. Springing back continues, since m_dragging is
// still false.
void ScrollRect::OnInitializePotentialDrag(PointerEventData&) {
    m_velocity = Vector2::zero();
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    RectTransform* view = viewRect();
    RectTransform* c = contentRect();
    if (!view || !c) return;
    // From where the finger went down, so the content follows it exactly
    // (the first pixels before the drag threshold are not lost).
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*view, e.pressPosition,
                                                                  m_pointerStartLocal))
        return;
    m_contentStartPosition = c->anchoredPosition();
    // Step measures drag speed from this position, so it must start at the content's place now and
    // not at an older one.
    m_prevPosition = m_contentStartPosition;
    m_dragging = true;
}

void ScrollRect::OnDrag(PointerEventData& e) {
    RectTransform* view = viewRect();
    RectTransform* c = contentRect();
    if (!m_dragging || !view || !c) return;
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*view, e.position, local)) return;
    // Computed from the start of the drag and not added up per event, so neither rounding nor the
    // rubber effect accumulates.
    Vector2 position = m_contentStartPosition + (local - m_pointerStartLocal);
    // The bounds are those of the content where it is now, so the delta is taken from the current
    // position.
    const Vector2 offset = CalculateOffset(position - c->anchoredPosition());
    position += offset;
    // Adding the offset has put the content exactly at its edge; subtracting the rubber part moves
    // it out again, by less than the finger. Pulled 100 past the edge of a 500 view, it shows
    // about 49.5. Clamped content stays at the edge.
    if (movementType == MovementType::Elastic) {
        const Vector2 viewSize = ViewBounds().size();
        if (offset.x != 0) position.x -= RubberDelta(offset.x, viewSize.x);
        if (offset.y != 0) position.y -= RubberDelta(offset.y, viewSize.y);
    }
    SetContentAnchoredPosition(position);
}

// m_velocity is kept on purpose: it is the speed with which Step goes on gliding.
void ScrollRect::OnEndDrag(PointerEventData&) {
    m_dragging = false;
}

// ----------------------------------------------------- gliding, springing

void ScrollRect::LateUpdate() {
    Step(Time::unscaledDeltaTime());
}

void ScrollRect::Step(float dt) {
    RectTransform* c = contentRect();
    if (!c || dt <= 0) return;
    const Vector2 offset = CalculateOffset(Vector2::zero());
    // While dragging, the pointer alone places the content; spring and glide wait for the release.
    if (!m_dragging && (offset != Vector2::zero() || m_velocity != Vector2::zero())) {
        Vector2 position = c->anchoredPosition();
        for (int axis = 0; axis < 2; ++axis) {
            // Past an edge the spring takes over from the glide but inherits its speed, so a fast
            // fling runs on a little before it returns.
            if (movementType == MovementType::Elastic && At(offset, axis) != 0) {
                float speed = At(m_velocity, axis);
                const float from = At(position, axis);
                At(position, axis) = SmoothDamp(from, from + At(offset, axis), speed, elasticity, dt);
                if (std::fabs(speed) < 1) speed = 0;
                At(m_velocity, axis) = speed;
            } else if (inertia) {
                float& v = At(m_velocity, axis);
                // The power of dt makes slowing independent of frame rate: at 0.135, a speed of
                // 1000 is 135 after one second, however many steps that took.
                v *= std::pow(decelerationRate, dt);
                // Exponential decay never reaches zero by itself; below one unit per second the
                // motion ends.
                if (std::fabs(v) < 1) v = 0;
                At(position, axis) += v * dt;
            } else {
                At(m_velocity, axis) = 0;
            }
        }
        // The glide may have crossed the edge within this step, so the new position is corrected
        // before it is applied.
        if (movementType == MovementType::Clamped)
            position += CalculateOffset(position - c->anchoredPosition());
        SetContentAnchoredPosition(position);
    }
    // Blends toward the speed since the last step, 20% of the way at dt 0.02, so one jerky frame
    // before release does not decide the glide.
    if (m_dragging && inertia) {
        const Vector2 now = c->anchoredPosition();
        const Vector2 fresh = (now - m_prevPosition) / dt;
        m_velocity = Vector2::Lerp(m_velocity, fresh, dt * 10);
    }
    m_prevPosition = c->anchoredPosition();
    const Vector2 normalized = normalizedPosition();
    // Also catches moves made by drags or by code since the last step. The starting value of
    // m_lastNotified lies far outside the normal range, so the first step reports too.
    if (normalized != m_lastNotified) {
        m_lastNotified = normalized;
        onValueChanged.Invoke(normalized);
    }
}

// ------------------------------------------------------ normalized position

Vector2 ScrollRect::normalizedPosition() {
    const Bounds view = ViewBounds();
    const Bounds c = ContentBounds();
    Vector2 out;
    for (int axis = 0; axis < 2; ++axis) {
        // View 0..100 with content -150..250 hides 300, and (0 + 150) / 300 gives 0.5. Content
        // that fits has nothing hidden, so it reports just 0 or 1 and the division is avoided.
        const float hidden = At(c.size(), axis) - At(view.size(), axis);
        if (hidden <= 0.001f)
            At(out, axis) = At(view.min, axis) > At(c.min, axis) + 0.001f ? 1.0f : 0.0f;
        else
            At(out, axis) = (At(view.min, axis) - At(c.min, axis)) / hidden;
    }
    return out;
}

void ScrollRect::SetNormalizedPosition(Vector2 value) {
    SetNormalizedPositionOnAxis(value.x, 0);
    SetNormalizedPositionOnAxis(value.y, 1);
}

void ScrollRect::SetNormalizedPositionOnAxis(float value, int axis) {
    RectTransform* c = contentRect();
    if (!c) return;
    const Bounds view = ViewBounds();
    const Bounds b = ContentBounds();
    const float hidden = At(b.size(), axis) - At(view.size(), axis);
    // Solves normalizedPosition for the content's low edge, then shifts by the difference. With
    // 300 hidden and view.min 0, value 1 wants the edge at -300; from -150 the content moves by
    // -150. The value is not clamped, so one outside 0..1 puts scrollable content past its edge.
    const float wantedMin = At(view.min, axis) - value * hidden;
    Vector2 position = c->anchoredPosition();
    const float next = At(position, axis) + wantedMin - At(b.min, axis);
    if (std::fabs(At(position, axis) - next) > 0.01f) {
        At(position, axis) = next;
        // Set directly: code may move an axis the user cannot drag.
        c->SetAnchoredPosition(position);
    }
    // Otherwise a running glide would carry the content away from the place just set.
    At(m_velocity, axis) = 0;
}

}  // namespace engine
