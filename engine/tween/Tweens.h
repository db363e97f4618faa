#pragma once
// Tweens: the tween library's factories. Each starts a tween of `duration`
// seconds (ease OutQuad, scaled time, no delay unless set on the handle) and
// returns its handle. Start values are read when the tween starts.
//
//   Move / MoveX..Z          world position          LocalMove / LocalMoveX..Z   local position
//   Rotate                   world rotation          LocalRotate                 local rotation
//   LookAt                   turn to face a point    Scale                       local scale
//   Fade                     alpha of a CanvasGroup or a Graphic's colour
//   AnchorPos / AnchorPosX/Y anchored position of a RectTransform
//   To                       any float through a getter and setter (field of view)
//   Value                    float, double or Vector3 from..to, handed to a callback
//   Path / LocalPath         along a centripetal Catmull-Rom curve (Spline) from where the object is through
//   points
//
// Tweens on an object (or one of its components) belong to that object: they
// die with it and Kill(object) stops them. A null target logs a warning and
// returns an empty handle.
#include <functional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/tween/Tween.h"

namespace engine {

class CanvasGroup;
class GameObject;
class Graphic;
class RectTransform;

// How a rotation tween reads its end value.
enum class RotateMode {
    Fast = 0,           // the end orientation, reached the shortest way
    FastBeyond360 = 1,  // Euler angles interpolated as given (may turn more than 360 degrees)
    LocalAxisAdd = 2,   // the value is added to the start, turning about the object's own axes
};

class Tweens {
public:
    static Tween Move(GameObject* go, Vector3 to, float duration);
    static Tween MoveX(GameObject* go, float to, float duration);
    static Tween MoveY(GameObject* go, float to, float duration);
    static Tween MoveZ(GameObject* go, float to, float duration);
    static Tween LocalMove(GameObject* go, Vector3 to, float duration);
    static Tween LocalMoveX(GameObject* go, float to, float duration);
    static Tween LocalMoveY(GameObject* go, float to, float duration);
    static Tween LocalMoveZ(GameObject* go, float to, float duration);
    static Tween Rotate(GameObject* go, Vector3 eulerTo, float duration, RotateMode mode = RotateMode::Fast);
    static Tween LocalRotate(GameObject* go, Vector3 eulerTo, float duration,
                             RotateMode mode = RotateMode::Fast);
    static Tween LookAt(GameObject* go, Vector3 worldPoint, float duration, Vector3 up = Vector3::up());
    static Tween Scale(GameObject* go, Vector3 to, float duration);
    static Tween Scale(GameObject* go, float to, float duration) {
        return Scale(go, Vector3{to, to, to}, duration);
    }
    static Tween Fade(CanvasGroup* group, float to, float duration);
    static Tween Fade(Graphic* graphic, float to, float duration);
    static Tween AnchorPos(RectTransform* rt, Vector2 to, float duration);
    static Tween AnchorPosX(RectTransform* rt, float to, float duration);
    static Tween AnchorPosY(RectTransform* rt, float to, float duration);
    static Tween To(std::function<float()> getter, std::function<void(float)> setter, float to,
                    float duration);
    static Tween Value(float from, float to, float duration, std::function<void(float)> onValue);
    static Tween Value(double from, double to, float duration, std::function<void(double)> onValue);
    static Tween Value(Vector3 from, Vector3 to, float duration, std::function<void(Vector3)> onValue);
    static Tween Path(GameObject* go, std::vector<Vector3> points, float duration, int resolution = 10);
    static Tween LocalPath(GameObject* go, std::vector<Vector3> points, float duration, int resolution = 10);

    // Kills every tween of `target`; with `complete` they jump to their end first.
    static int Kill(GameObject* target, bool complete = false);
    static void KillAll();
    static bool IsTweening(const GameObject* target);
    static int activeCount();
};

}  // namespace engine
