/*
 * Tests points against a box that turns and scales with its object, and keeps the cut listed with
 * a navigation while it is enabled.
 */
#include "engine/nav/NavCut.h"

#include <cmath>

#include "engine/nav/Navigation.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace engine {

NavCut::~NavCut() {
    // The navigation holds a raw pointer to this cut, so the entry must go before the object does.
    if (m_navigation) m_navigation->RemoveCut(this);
}

bool NavCut::Contains(Vector3 point) const {
    bool invertible = false;
    const Matrix4 toLocal = transform().localToWorldMatrix().Inverse(&invertible);
    if (!invertible) return false;
    const Vector3 p = toLocal.MultiplyPoint3x4(point) - center;
    // Points on a face count as inside, and the sign of size is ignored: 4 or -4 both reach from
    // -2 to 2.
    for (int k = 0; k < 3; ++k)
        if (std::fabs(p[k]) > std::fabs(size[k]) * 0.5f) return false;
    return true;
}

void NavCut::Refresh() {
    if (m_navigation) m_navigation->RefreshCuts();
}

void NavCut::OnEnable() {
    Navigation::Current().AddCut(this);
}

void NavCut::OnDisable() {
    if (m_navigation) m_navigation->RemoveCut(this);
}

}  // namespace engine
