/*
 * Plays a gesture given as text by feeding touches to the engine's input. Gesture::Parse turns the
 * text into a Gesture, and Finger::Play hands it to Tap, Drag or Pinch. These call `frame` after
 * each touch step, so the steps fall in separate frames and in order. A tap given by path first
 * gets its screen point from ControlPoint.
 */
#include "game/core/Finger.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/MeshRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace {

// Device ids of the fingers; the platform's own ids are small, these never meet them.
constexpr int64_t kFingerA = 9001;
constexpr int64_t kFingerB = 9002;

// "1,2.5,3" as numbers; false when a part is not a number.
bool ParseNumbers(const std::string& text, std::vector<float>& out) {
    out.clear();
    size_t start = 0;
    // The test is <= so that a trailing comma still yields a last, empty part: for "1," start
    // becomes 2, the text's size, and the empty part is refused. Empty text fails the same way.
    while (start <= text.size()) {
        const size_t comma = text.find(',', start);
        const std::string part =
            text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        char* end = nullptr;
        const float v = std::strtof(part.c_str(), &end);
        // strtof stops at the first character it can't use, so "2x" leaves `end` on the x and
        // fails. The finite check refuses "inf", "nan" and values too large for a float, such as
        // "1e99".
        if (part.empty() || !end || *end != '\0' || !std::isfinite(v)) return false;
        out.push_back(v);
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return true;
}

std::string Point(engine::Vector2 p) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%g,%g", static_cast<double>(p.x), static_cast<double>(p.y));
    return buf;
}

std::string NameOf(const engine::GameObject* go) {
    if (!go) return "nothing";
    std::string path = go->name;
    // Climbs to the root, putting each parent's name in front, which gives a path such as
    // "Root/Panel/Button".
    for (const engine::Transform* t = go->transform().parent(); t; t = t->parent())
        path = t->gameObject()->name + "/" + path;
    return path;
}

}  // namespace

// On failure the result is empty and `error` says why; on success `error` is left as it was.
std::optional<Gesture> Gesture::Parse(const std::string& kind, const std::string& arg, std::string& error) {
    Gesture g;
    std::vector<float> n;
    if (kind == "tap") {
        g.kind = Kind::Tap;
        // Exactly two numbers make a point, so "100,200" is a position. Other non-empty text, even
        // "1,2,3", is taken as a control path.
        if (ParseNumbers(arg, n) && n.size() == 2) {
            g.from = {n[0], n[1]};
        } else if (!arg.empty()) {
            g.path = arg;
        } else {
            error = "tap needs a control path or X,Y";
            return std::nullopt;
        }
        return g;
    }
    if (kind == "drag") {
        if (!ParseNumbers(arg, n) || n.size() != 4) {
            error = "drag needs X1,Y1,X2,Y2";
            return std::nullopt;
        }
        g.kind = Kind::Drag;
        g.from = {n[0], n[1]};
        g.to = {n[2], n[3]};
        return g;
    }
    if (kind == "pinch") {
        // The size test comes first, so n[0] and n[1] are read only when they exist.
        if (!ParseNumbers(arg, n) || (n.size() != 2 && n.size() != 4) || n[0] <= 0 || n[1] <= 0) {
            error = "pinch needs D1,D2[,X,Y] with distances above 0";
            return std::nullopt;
        }
        g.kind = Kind::Pinch;
        g.fromDistance = n[0];
        g.toDistance = n[1];
        // Without X,Y the center stays unset, and Pinch falls back to the middle of the screen.
        if (n.size() == 4) g.center = engine::Vector2{n[2], n[3]};
        return g;
    }
    error = "unknown gesture " + kind;
    return std::nullopt;
}

std::string Gesture::Describe() const {
    switch (kind) {
        case Kind::Tap:
            return "tap " + (path.empty() ? Point(from) : path);
        case Kind::Drag:
            return "drag " + Point(from) + "," + Point(to);
        case Kind::Pinch: {
            // The two distances borrow Point's "a,b" format, so 100 and 300 give "pinch 100,300",
            // the same form Parse reads.
            std::string s = "pinch " + Point({fromDistance, toDistance});
            if (center) s += "," + Point(*center);
            return s;
        }
    }
    return "?";
}

std::optional<engine::Vector2> Finger::ControlPoint(const std::string& path, std::string& error) {
    engine::GameObject* target = engine::EventSystem::FindByPath(path);
    if (!target) {
        error = "no control " + path;
        return std::nullopt;
    }
    if (!target->activeInHierarchy()) {
        error = path + " is not shown";
        return std::nullopt;
    }
    const auto* rt = target->GetComponent<engine::RectTransform>();
    // Layouts are brought up to date before the control's center is read further down, so the tap
    // doesn't aim at a stale position.
    engine::Canvas::UpdateAllLayouts();
    engine::Vector2 point;
    // An object of the port: the centre of its collider as the scene camera shows it.
    if (!rt) {
        const auto* collider = target->GetComponent<engine::Collider>();
        const engine::Camera* camera = engine::Camera::Main();
        // A trigger collider, a missing collider or no main camera falls through to the canvas
        // error below.
        if (collider && camera && !collider->isTrigger) {
            const engine::Vector3 s = camera->WorldToScreenPoint(collider->WorldShape().center);
            // The depth must be positive, and the upper bounds are exclusive: on a screen 800
            // wide, x = 799 passes and x = 800 is off.
            if (s.z > 0 && s.x >= 0 && s.y >= 0 && s.x < engine::Screen::width() &&
                s.y < engine::Screen::height())
                return engine::Vector2{s.x, s.y};
            error = path + " is off the screen";
            return std::nullopt;
        }
    }
    // An object without a RectTransform also gets here; testing !rt first keeps *rt from being
    // dereferenced when null.
    if (!rt || !engine::RectTransformUtility::ElementCenterOnScreen(*rt, point)) {
        error = path + " is not on a screen canvas";
        return std::nullopt;
    }
    return point;
}

// Only a tap can report failure; a drag or pinch returns success once its touches have been fed.
FingerResult Finger::Play(const Gesture& gesture, const std::function<void()>& frame) {
    switch (gesture.kind) {
        case Gesture::Kind::Tap:
            return Tap(gesture, frame);
        case Gesture::Kind::Drag:
            Drag(gesture.from, gesture.to, frame);
            return {true, {}};
        case Gesture::Kind::Pinch:
            Pinch(gesture, frame);
            return {true, {}};
    }
    return {false, "unknown gesture"};
}

FingerResult Finger::Tap(const Gesture& gesture, const std::function<void()>& frame) {
    FingerResult result{true, {}};
    engine::Vector2 point = gesture.from;
    if (!gesture.path.empty()) {
        std::string error;
        const std::optional<engine::Vector2> centre = ControlPoint(gesture.path, error);
        if (!centre) return {false, error};
        point = *centre;
        // What the finger will land on: the control, or what covers it.
        engine::GameObject* hit = engine::EventSystem::Current().Raycast(point);
        // The interface is asked first, and the world only when no control was hit.
        if (!hit) hit = engine::EventSystem::Current().RaycastWorld(point);
        engine::GameObject* target = engine::EventSystem::FindByPath(gesture.path);
        // A hit on a child of the target, such as a label on a button, counts as the control. A
        // covered tap is still played below; only the result tells the caller.
        if (!hit || !hit->transform().IsChildOf(&target->transform()))
            result = {false, gesture.path + " is covered at " + Point(point) + " by " + NameOf(hit)};
    }
    // A press and its release in one frame are seen in two: down, frame, up, frame.
    engine::Input::FeedTouchDown(kFingerA, point);
    frame();
    engine::Input::FeedTouchUp(kFingerA, point);
    frame();
    return result;
}

void Finger::Drag(engine::Vector2 from, engine::Vector2 to, const std::function<void()>& frame) {
    engine::Input::FeedTouchDown(kFingerA, from);
    frame();
    // Starts at 1 because the press already stands at `from`; the last step has a fraction of 1
    // and lands on `to` before the release.
    for (int i = 1; i <= kMoveFrames; ++i) {
        engine::Input::FeedTouchMove(kFingerA,
                                     engine::Vector2::Lerp(from, to, static_cast<float>(i) / kMoveFrames));
        frame();
    }
    engine::Input::FeedTouchUp(kFingerA, to);
    frame();
}

void Finger::Pinch(const Gesture& gesture, const std::function<void()>& frame) {
    const engine::Vector2 centre = gesture.center.value_or(engine::Screen::size() * 0.5f);
    auto place = [&](float distance, bool down) {
        // The fingers lie on a horizontal line, each half the distance from the center: a distance
        // of 200 around x = 500 puts them at 400 and 600.
        const engine::Vector2 half{distance * 0.5f, 0};
        if (down) {
            engine::Input::FeedTouchDown(kFingerA, centre - half);
            engine::Input::FeedTouchDown(kFingerB, centre + half);
        } else {
            engine::Input::FeedTouchMove(kFingerA, centre - half);
            engine::Input::FeedTouchMove(kFingerB, centre + half);
        }
    };
    place(gesture.fromDistance, true);
    frame();
    for (int i = 1; i <= kMoveFrames + kHoldFrames; ++i) {
        // After kMoveFrames steps the fraction stays at 1, so for the kHoldFrames steps the
        // fingers rest at the final distance before they lift.
        const float t = std::min(1.0f, static_cast<float>(i) / kMoveFrames);
        place(engine::Mathf::Lerp(gesture.fromDistance, gesture.toDistance, t), false);
        frame();
    }
    // The release repeats the last fed positions, so lifting the fingers adds no movement of its
    // own.
    const engine::Vector2 half{gesture.toDistance * 0.5f, 0};
    engine::Input::FeedTouchUp(kFingerA, centre - half);
    engine::Input::FeedTouchUp(kFingerB, centre + half);
    frame();
}
