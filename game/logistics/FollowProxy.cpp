/*
 * Places a trailer behind its target once a frame and lets its heading lag by way of a recorded
 * history. Init seeds the history and Step does all the work, called from LateUpdate or earlier in
 * the frame by a trailer further back; the frame stamp makes the second call do nothing.
 */
#include "game/logistics/FollowProxy.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace {
float Normalise(float angle) {
    return engine::Mathf::DeltaAngle(0, angle);  // -180..180
}
}  // namespace

void FollowProxy::Init(engine::Transform* target, float offset, float _followY) {
    followTargetTF = target;
    leader = nullptr;
    if (target && target->gameObject()) leader = target->gameObject()->GetComponent<FollowProxy>();
    if (leader == this) leader = nullptr;
    followOffset = offset;
    followY = _followY;
    posList.clear();
    dirList.clear();
    posList.reserve(COUNT + 1);
    dirList.reserve(COUNT + 1);
    moveDis = 0;
    Moving = target != nullptr;
    if (!target) return;
    engine::Vector3 at = target->position() - target->forward() * offset;
    at.y = std::max(at.y, followY);
    transform().SetPositionAndRotation(at, target->rotation());
    m_angles = target->rotation().ToEuler();
    posList.push_back(target->position());
    dirList.push_back(m_angles);
    prePos = target->position();
    // Clears the frame stamp, so a Step still runs if one already ran this frame for the former
    // target.
    m_steppedFrame = -1;
}

void FollowProxy::Forget() {
    followTargetTF = nullptr;
    leader = nullptr;
    Moving = false;
    posList.clear();
    dirList.clear();
}

void FollowProxy::LateUpdate() {
    Step();
}

void FollowProxy::DropOldest() {
    // The two lists run in parallel by index, so a record leaves both together.
    posList.erase(posList.begin());
    dirList.erase(dirList.begin());
}

void FollowProxy::Step() {
    if (!followTargetTF) return;
    const long long frame = engine::Time::frameCount();
    if (m_steppedFrame == frame) return;
    // Stamped before the leader is stepped: in a ring of followers the call then ends here instead
    // of recursing forever.
    m_steppedFrame = frame;
    // The one ahead in the chain first, so this one follows where it is now.
    if (engine::GameObject* ahead = followTargetTF->gameObject())
        if (FollowProxy* leader = ahead->GetComponent<FollowProxy>(); leader && leader != this)
            leader->Step();

    const engine::Vector3 desired = followTargetTF->position() - followTargetTF->forward() * followOffset;
    moveDis += engine::Vector3::Distance(prePos, desired);
    // With an offset of 8, moveDis 8.5 and a gap of 0.5 between the two oldest, one record goes
    // and moveDis is back at 8.
    while (moveDis > followOffset && posList.size() > 2) {
        moveDis -= engine::Vector3::Distance(posList[0], posList[1]);
        DropOldest();
    }
    if (desired != prePos) {
        if (static_cast<int>(posList.size()) >= COUNT) DropOldest();
        dirList.push_back(followTargetTF->rotation().ToEuler());
        posList.push_back(desired);
        prePos = desired;
        const size_t n = dirList.size();
        if (n > 1) {
            const float oldest = Normalise(dirList.front().y);
            // From 170 to -170 degrees the difference is +20, so three records become 170, 180 and
            // 190; values past 180 do no harm because DeltaAngle wraps them later.
            const float diff = engine::Mathf::DeltaAngle(oldest, Normalise(dirList.back().y));
            for (size_t i = 0; i < n; ++i)
                dirList[i].y = oldest + diff * static_cast<float>(i) / static_cast<float>(n - 1);
        }
    }
    engine::Vector3 at = desired;
    at.y = std::max(at.y, followY);
    // The angles are kept here (this component alone turns the trailer), not read back each frame.
    const engine::Vector3 goal = dirList.empty() ? followTargetTF->rotation().ToEuler() : dirList.front();
    // A gap of 10 degrees shrinks to 8, then to 6.4.
    for (size_t k = 0; k < 3; ++k) m_angles[k] += engine::Mathf::DeltaAngle(m_angles[k], goal[k]) * 0.2f;
    transform().SetPositionAndRotation(at, engine::Quaternion::FromEuler(m_angles));
}
