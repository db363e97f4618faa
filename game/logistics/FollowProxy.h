#pragma once
// FollowProxy: one trailer of a truck's chain. After every update of the
// frame (LateUpdate) it stands `followOffset` behind the object it follows,
// along that object's forward direction, no lower than `followY`, and turns
// toward the orientation the followed object had `followOffset` of travel
// ago, so on a bend the trailer swings round behind it instead of turning
// with it at once:
//
//   1. desired <- the target's position - its forward x followOffset
//   2. moveDis grows by the way desired has come since the last frame; while
//      it exceeds followOffset (and more than 2 are recorded) the oldest
//      record goes, moveDis less the gap between the two oldest
//   3. when desired has moved: the target's orientation and desired are
//      recorded, and the recorded yaws are spread evenly from the oldest to
//      the newest (the short way round)
//   4. position <- desired, raised to followY
//   5. each Euler angle moves 20 % of the way (the short way) toward the
//      oldest recorded orientation
//
// At most COUNT records are kept (storage reserved once). A chain is stepped
// from its head: a trailer following another trailer steps that one first,
// so the order the components were made in does not matter.
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace engine {
class Transform;
}

class FollowProxy : public engine::Component {
public:
    static constexpr int COUNT = 90;

    // Placed behind `target` at `offset` with its orientation, history started there.
    void Init(engine::Transform* target, float offset, float followY);
    // Stops following.
    void Forget();
    void LateUpdate() override;
    // This frame's step (once a frame; LateUpdate calls it).
    void Step();

    engine::Transform* followTargetTF = nullptr;
    bool Moving = false;
    float moveDis = 0;
    engine::Vector3 prePos;
    float followOffset = 8;
    float followY = 0;
    int RecordCount() const { return static_cast<int>(posList.size()); }

private:
    void DropOldest();

    std::vector<engine::Vector3> posList;
    std::vector<engine::Vector3> dirList;  // Euler angles, degrees
    engine::Vector3 m_angles;              // the trailer's own Euler angles, degrees
    FollowProxy* leader = nullptr;         // the target's own follow component, if it has one
    long long m_steppedFrame = -1;
};
