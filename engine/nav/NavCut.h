#pragma once
// NavCut: a box in its object's own space (like BoxCollider's) that blocks
// the waypoints inside it while it is active and enabled, so agents plan
// round a parked vehicle. The box is read when the cut is enabled and when
// the graph is scanned; after moving an enabled cut, call Refresh.
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace engine {

class Navigation;

class NavCut : public Component {
public:
    Vector3 center;
    Vector3 size = Vector3::one();

    ~NavCut() override;
    // True when `point` (world space) lies inside the box.
    bool Contains(Vector3 point) const;
    // The box has moved: the blocked waypoints are found again.
    void Refresh();

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class Navigation;
    Navigation* m_navigation = nullptr;  // where it is listed, if anywhere
};

}  // namespace engine
