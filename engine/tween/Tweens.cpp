// Tweens: one factory per target kind. Each builds an entry whose `begin`
// reads the start value and whose `apply` writes the value at an eased
// progress (which the Back eases carry beyond 0..1).
#include "engine/tween/Tweens.h"

#include <memory>

#include "engine/core/Log.h"
#include "engine/motion/Spline.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

using Entry = TweenManager::Entry;

// Interpolation that lands exactly on the end values, so a finished tween
// leaves its target at precisely the value it was given.
float Lerp(float a, float b, float t) {
    // Progress 0 needs the exact case too: a yoyo ending on a backward loop finishes with
    // apply(0).
    return t == 1 ? b : t == 0 ? a : Mathf::LerpUnclamped(a, b, t);
}
double Lerp(double a, double b, float t) {
    // Computed in double, so large values keep digits that a float would drop.
    return t == 1 ? b : t == 0 ? a : a + (b - a) * static_cast<double>(t);
}
Vector3 Lerp(Vector3 a, Vector3 b, float t) {
    return t == 1 ? b : t == 0 ? a : Vector3::LerpUnclamped(a, b, t);
}

// Stores the object's id rather than its pointer, so the manager can find out later whether it
// still exists. Only tweens that write a component pass one. A negative duration becomes 0, which
// finishes a tween with a finite loop count on its first step after the delay.
std::unique_ptr<Entry> NewEntry(const GameObject* target, float duration,
                                const Component* component = nullptr) {
    auto e = std::make_unique<Entry>();
    e->targetId = target ? target->instanceId() : 0;
    e->component = component;
    e->duration = duration > 0 ? duration : 0;
    return e;
}

// Factories call this before they touch the target, then return an empty handle: its id is 0, so
// chained settings on it do nothing.
bool Missing(const void* target, const char* what) {
    if (target) return false;
    Log::Warning(std::string("Tween ") + what + ": no target");
    return true;
}

// A tween of one Vector3 reached through a getter and a setter.
Tween Vector3Tween(GameObject* go, float duration, std::function<Vector3()> get,
                   std::function<void(Vector3)> set, std::function<Vector3(Vector3 start)> end) {
    // begin and apply are separate closures that capture by copy. The shared pointers let begin
    // fill in values that apply reads later. The end comes from a function of the start, because a
    // single-axis move takes its other two coordinates from there.
    auto e = NewEntry(go, duration);
    auto start = std::make_shared<Vector3>();
    auto target = std::make_shared<Vector3>();
    e->begin = [=] {
        *start = get();
        *target = end(*start);
    };
    e->apply = [=](float t) { set(Lerp(*start, *target, t)); };
    return TweenManager::Get().Add(std::move(e));
}

// axis indexes the vector: 0 is x, 1 is y, 2 is z. The position is read again at every step, so
// MoveX and MoveY can run on one object at the same time without undoing each other.
Tween MoveAxis(GameObject* go, int axis, float to, float duration, bool local) {
    if (Missing(go, local ? "LocalMove" : "Move")) return {};
    Transform* t = &go->transform();
    auto get = [t, local] { return local ? t->localPosition() : t->position(); };
    auto set = [t, local, axis](Vector3 v) {
        // Only this axis is tweened: the others keep whatever they are now.
        Vector3 now = local ? t->localPosition() : t->position();
        now[axis] = v[axis];
        if (local)
            t->SetLocalPosition(now);
        else
            t->SetPosition(now);
    };
    // The end vector equals the start except on the chosen axis; the setter ignores the other two.
    return Vector3Tween(go, duration, get, set, [axis, to](Vector3 s) {
        s[axis] = to;
        return s;
    });
}

// One entry serves all three modes. begin keeps the start both as a quaternion, for Fast and
// LocalAxisAdd, and as Euler angles, for FastBeyond360.
Tween RotateTween(GameObject* go, Vector3 eulerTo, float duration, RotateMode mode, bool local) {
    if (Missing(go, local ? "LocalRotate" : "Rotate")) return {};
    Transform* tr = &go->transform();
    auto e = NewEntry(go, duration);
    auto startQ = std::make_shared<Quaternion>();
    auto startE = std::make_shared<Vector3>();
    e->begin = [=] {
        *startQ = local ? tr->localRotation() : tr->rotation();
        *startE = startQ->ToEuler();
    };
    // The end orientation doesn't depend on the start, so it is converted once, here, and not at
    // each step.
    const Quaternion endQ = Quaternion::FromEuler(eulerTo);
    e->apply = [=](float t) {
        Quaternion q;
        switch (mode) {
            case RotateMode::Fast:
                // Unclamped, so the Back eases can swing past the end; at exactly 1 the end
                // orientation is used as it is.
                q = t == 1 ? endQ : Quaternion::SlerpUnclamped(*startQ, endQ, t);
                break;
            case RotateMode::FastBeyond360:
                // Each angle is interpolated as a plain number: from y = 0 to y = 720, progress
                // 0.5 gives 360, so the object makes two full turns. Fast would see the same
                // orientation at both ends.
                q = Quaternion::FromEuler(Lerp(*startE, eulerTo, t));
                break;
            case RotateMode::LocalAxisAdd:
                // Multiplying on the right turns about the object's own axes. With z = 90,
                // progress 0.5 adds 45 degrees to the start.
                q = *startQ * Quaternion::FromEuler(eulerTo * t);
                break;
        }
        if (local)
            tr->SetLocalRotation(q);
        else
            tr->SetRotation(q);
    };
    return TweenManager::Get().Add(std::move(e));
}

// points holds only the places to pass through; the object's own position is put in front of them
// when the tween starts.
Tween PathTween(GameObject* go, std::vector<Vector3> points, float duration, int resolution, bool local) {
    if (Missing(go, local ? "LocalPath" : "Path")) return {};
    Transform* tr = &go->transform();
    auto e = NewEntry(go, duration);
    auto path = std::make_shared<Spline>();
    // The curve is built here and not in the factory, so a delayed tween sets out from where the
    // object is after the delay. begin runs once per tween, so later loops reuse the same curve.
    e->begin = [=] {
        std::vector<Vector3> all;
        all.reserve(points.size() + 1);
        all.push_back(local ? tr->localPosition() : tr->position());
        all.insert(all.end(), points.begin(), points.end());
        *path = Spline(std::move(all), false, resolution);
    };
    // Progress is turned into a distance: on a curve of length 8, progress 0.25 is the point 2
    // units along.
    e->apply = [=](float t) {
        // Even speed along the curve (clamped to its ends); exactly the last point at the end.
        const Vector3 p = path->EvaluateAtDistance(t * path->length());
        if (local)
            tr->SetLocalPosition(p);
        else
            tr->SetPosition(p);
    };
    return TweenManager::Get().Add(std::move(e));
}

// axis 0 writes x, 1 writes y and 2 writes both. Passing rt as the component ends the tween when
// the RectTransform is removed, even if its object lives on.
Tween AnchorTween(RectTransform* rt, float duration, int axis, Vector2 to) {
    if (Missing(rt, "AnchorPos")) return {};
    auto e = NewEntry(rt->gameObject(), duration, rt);
    auto start = std::make_shared<Vector2>();
    e->begin = [=] { *start = rt->anchoredPosition(); };
    e->apply = [=](float t) {
        // Starts from the present position, so the coordinate that isn't tweened keeps what others
        // wrote to it. For axis 0 the first test below passes and the second fails: only x
        // changes.
        Vector2 now = rt->anchoredPosition();
        const Vector2 v{Lerp(start->x, to.x, t), Lerp(start->y, to.y, t)};
        if (axis != 1) now.x = v.x;
        if (axis != 0) now.y = v.y;
        rt->SetAnchoredPosition(now);
    };
    return TweenManager::Get().Add(std::move(e));
}

}  // namespace

Tween Tweens::Move(GameObject* go, Vector3 to, float duration) {
    // Needed before go->transform() below; Vector3Tween does not check its object.
    if (Missing(go, "Move")) return {};
    Transform* t = &go->transform();
    return Vector3Tween(
        go, duration, [t] { return t->position(); }, [t](Vector3 v) { t->SetPosition(v); },
        [to](Vector3) { return to; });
}

Tween Tweens::MoveX(GameObject* go, float to, float d) {
    return MoveAxis(go, 0, to, d, false);
}
Tween Tweens::MoveY(GameObject* go, float to, float d) {
    return MoveAxis(go, 1, to, d, false);
}
Tween Tweens::MoveZ(GameObject* go, float to, float d) {
    return MoveAxis(go, 2, to, d, false);
}

Tween Tweens::LocalMove(GameObject* go, Vector3 to, float duration) {
    if (Missing(go, "LocalMove")) return {};
    Transform* t = &go->transform();
    return Vector3Tween(
        go, duration, [t] { return t->localPosition(); }, [t](Vector3 v) { t->SetLocalPosition(v); },
        [to](Vector3) { return to; });
}

Tween Tweens::LocalMoveX(GameObject* go, float to, float d) {
    return MoveAxis(go, 0, to, d, true);
}
Tween Tweens::LocalMoveY(GameObject* go, float to, float d) {
    return MoveAxis(go, 1, to, d, true);
}
Tween Tweens::LocalMoveZ(GameObject* go, float to, float d) {
    return MoveAxis(go, 2, to, d, true);
}

Tween Tweens::Rotate(GameObject* go, Vector3 eulerTo, float duration, RotateMode mode) {
    return RotateTween(go, eulerTo, duration, mode, false);
}

Tween Tweens::LocalRotate(GameObject* go, Vector3 eulerTo, float duration, RotateMode mode) {
    return RotateTween(go, eulerTo, duration, mode, true);
}

// The aim is fixed when the tween starts: if the object moves during the turn, the end orientation
// is not worked out again.
Tween Tweens::LookAt(GameObject* go, Vector3 worldPoint, float duration, Vector3 up) {
    if (Missing(go, "LookAt")) return {};
    Transform* tr = &go->transform();
    auto e = NewEntry(go, duration);
    auto start = std::make_shared<Quaternion>();
    auto end = std::make_shared<Quaternion>();
    e->begin = [=] {
        *start = tr->rotation();
        // An object that is already at the point has no direction to face, so the end becomes the
        // start and the tween holds the orientation.
        const Vector3 dir = worldPoint - tr->position();
        *end = dir.sqrMagnitude() > Mathf::Epsilon ? Quaternion::LookRotation(dir, up) : *start;
    };
    e->apply = [=](float t) { tr->SetRotation(t == 1 ? *end : Quaternion::SlerpUnclamped(*start, *end, t)); };
    return TweenManager::Get().Add(std::move(e));
}

Tween Tweens::Scale(GameObject* go, Vector3 to, float duration) {
    if (Missing(go, "Scale")) return {};
    Transform* t = &go->transform();
    return Vector3Tween(
        go, duration, [t] { return t->localScale(); }, [t](Vector3 v) { t->SetLocalScale(v); },
        [to](Vector3) { return to; });
}

Tween Tweens::Fade(CanvasGroup* group, float to, float duration) {
    if (Missing(group, "Fade")) return {};
    auto e = NewEntry(group->gameObject(), duration, group);
    auto start = std::make_shared<float>();
    e->begin = [=] { *start = group->alpha; };
    // The Back eases leave the 0..1 range, so the result is clamped to keep alpha valid: fading to
    // 1 with OutBack stays at 1 during the overshoot.
    e->apply = [=](float t) { group->alpha = Mathf::Clamp01(Lerp(*start, to, t)); };
    return TweenManager::Get().Add(std::move(e));
}

Tween Tweens::Fade(Graphic* graphic, float to, float duration) {
    if (Missing(graphic, "Fade")) return {};
    auto e = NewEntry(graphic->gameObject(), duration, graphic);
    auto start = std::make_shared<float>();
    e->begin = [=] { *start = graphic->color.a; };
    // Writes only the alpha, so the graphic's red, green and blue can change while it fades.
    e->apply = [=](float t) { graphic->color.a = Mathf::Clamp01(Lerp(*start, to, t)); };
    return TweenManager::Get().Add(std::move(e));
}

Tween Tweens::AnchorPos(RectTransform* rt, Vector2 to, float d) {
    return AnchorTween(rt, d, 2, to);
}
Tween Tweens::AnchorPosX(RectTransform* rt, float to, float d) {
    // The 0 for y is a filler that axis 0 never writes.
    return AnchorTween(rt, d, 0, {to, 0});
}
Tween Tweens::AnchorPosY(RectTransform* rt, float to, float d) {
    return AnchorTween(rt, d, 1, {0, to});
}

// Both functions are checked here because calling an empty std::function throws. The entry has no
// target, so no object's end stops it: if the functions use an object, link it with SetTarget.
Tween Tweens::To(std::function<float()> getter, std::function<void(float)> setter, float to, float duration) {
    if (!getter || !setter) {
        Log::Warning("Tween To: no getter or setter");
        return {};
    }
    auto e = NewEntry(nullptr, duration);
    auto start = std::make_shared<float>();
    e->begin = [=] { *start = getter(); };
    e->apply = [=](float t) { setter(Lerp(*start, to, t)); };
    return TweenManager::Get().Add(std::move(e));
}

// The start is given, so there is no begin. An empty callback is allowed: the tween still runs its
// time and calls OnComplete.
Tween Tweens::Value(float from, float to, float duration, std::function<void(float)> onValue) {
    auto e = NewEntry(nullptr, duration);
    e->apply = [=](float t) {
        if (onValue) onValue(Lerp(from, to, t));
    };
    return TweenManager::Get().Add(std::move(e));
}

// Carries doubles through to the callback, for numbers such as 16777217 that a float can't hold
// exactly.
Tween Tweens::Value(double from, double to, float duration, std::function<void(double)> onValue) {
    auto e = NewEntry(nullptr, duration);
    e->apply = [=](float t) {
        if (onValue) onValue(Lerp(from, to, t));
    };
    return TweenManager::Get().Add(std::move(e));
}

Tween Tweens::Value(Vector3 from, Vector3 to, float duration, std::function<void(Vector3)> onValue) {
    auto e = NewEntry(nullptr, duration);
    e->apply = [=](float t) {
        if (onValue) onValue(Lerp(from, to, t));
    };
    return TweenManager::Get().Add(std::move(e));
}

Tween Tweens::Path(GameObject* go, std::vector<Vector3> points, float duration, int resolution) {
    return PathTween(go, std::move(points), duration, resolution, false);
}

Tween Tweens::LocalPath(GameObject* go, std::vector<Vector3> points, float duration, int resolution) {
    return PathTween(go, std::move(points), duration, resolution, true);
}

// Returns how many tweens were ended; a null target gives 0.
int Tweens::Kill(GameObject* target, bool complete) {
    return TweenManager::Get().KillTarget(target, complete);
}
void Tweens::KillAll() {
    TweenManager::Get().KillAll();
}
// Also true while a tween is paused or waiting for its delay.
bool Tweens::IsTweening(const GameObject* target) {
    return TweenManager::Get().CountFor(target) > 0;
}
int Tweens::activeCount() {
    return TweenManager::Get().activeCount();
}

}  // namespace engine
