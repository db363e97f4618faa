#pragma once
// NavAgent: drives its object over the ground graph to a destination, like a
// vehicle: it always moves along its own forward direction (on the ground
// plane), turning towards the next point of its path at most turningSpeed
// degrees per second, at up to `speed` units per second of scaled time.
//
//   path      asked of Navigation when the destination is set, and again
//             whenever the graph or its cuts change (a rescan)
//   waypoints a point of the path counts as passed within
//             nextWaypointDistance; the last one is the destination
//   turning   where the next point lies inside the circle the agent can
//             turn on at full speed, it slows until it can reach it, so it
//             never circles round a point it cannot hit
//   arrival   within endReachedDistance of the destination, measured on the
//             ground plane (x and z; height is ignored), it stops and
//             hasArrived() is true until a new destination is set
//   height    follows the path's points linearly between them
//
// isStopped holds the agent where it is without forgetting its destination.
// A destination that is not finite (the infinity vector) forgets the path.
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace engine {

class NavAgent : public Component {
public:
    float speed = 3.5f;               // units per second
    float turningSpeed = 120;         // degrees per second
    float endReachedDistance = 0.2f;  // units
    float nextWaypointDistance = 1;   // units
    bool isStopped = false;

    // Plans a path from where the object stands to `destination`.
    void SetDestination(Vector3 destination);
    Vector3 destination() const { return m_destination; }
    // Forgets the destination and the path.
    void ResetPath();

    bool hasDestination() const { return m_hasDestination; }
    // A path was found (it may be a straight line when there is no graph).
    bool hasPath() const { return !m_path.empty(); }
    bool hasArrived() const { return m_arrived; }
    // The points still ahead, the destination last.
    std::vector<Vector3> remainingPath() const;

    void Update() override;

private:
    void Plan();

    Vector3 m_destination;
    bool m_hasDestination = false;
    bool m_arrived = false;
    std::vector<Vector3> m_path;
    size_t m_next = 0;
    uint64_t m_plannedOn = 0;  // the navigation's version the path was planned on
};

}  // namespace engine
