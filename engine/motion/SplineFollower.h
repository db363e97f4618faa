#pragma once
// SplineFollower: moves its object along a curve at a signed speed, in
// distance per second of scaled time (negative runs backward), and turns it
// to face the way it travels (yaw and pitch, never roll).
//
// At an end of an open curve, or the join of a closed one, it either stops
// there (Clamp) or carries on from the other end (Loop); either way it
// reports the end it reached once, through onReachedEnd and reachedEnd().
// A follower standing at an end leaves it as soon as its speed takes it back
// along the curve.
#include <functional>
#include <memory>

#include "engine/motion/Spline.h"
#include "engine/scene/Component.h"

namespace engine {

class SplineFollower : public Component {
public:
    enum class EndMode { Clamp, Loop };
    enum class End { None, Start, Finish };

    float speed = 0;  // units per second along the curve; negative: backward
    EndMode endMode = EndMode::Clamp;
    bool faceTravel = true;  // face the direction of travel (backward when the speed is negative)
    std::function<void(End)> onReachedEnd;

    // The curve to run on, kept alive by the follower; the follower starts
    // at `distance` and is placed there at once.
    void SetSpline(std::shared_ptr<const Spline> spline, float distance = 0);
    const std::shared_ptr<const Spline>& spline() const { return m_spline; }

    float distance() const { return m_distance; }
    // Fraction of the curve's length, 0..1.
    float percent() const;
    // Moves to `distance` (or a fraction of the length) and places the object there.
    void SetDistance(float distance);
    void SetPercent(float percent);
    // The end the follower stopped at (Clamp) or last passed (Loop), None once it moves on.
    End reachedEnd() const { return m_end; }

    void Update() override;

private:
    void Place();
    void Reach(End end);

    std::shared_ptr<const Spline> m_spline;
    float m_distance = 0;
    End m_end = End::None;
    float m_lastDirection = 1;  // the way it faced when it last moved
};

}  // namespace engine
