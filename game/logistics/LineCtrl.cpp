/*
 * Keeps vehicles in order of joining, gives each a position to drive to and reports when it stands
 * there. LineView::SetLine changes the queue, LineCtrl::RefreshLine then hands out slots through
 * the members' callbacks, and LineView::m_Update watches for the arrival. Member and queue point
 * at each other without owning, so each destructor clears the other side's pointer. LineMgr owns
 * the queues it makes.
 */
#include "game/logistics/LineCtrl.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/motion/Spline.h"
#include "engine/scene/Transform.h"
#include "game/logistics/PathCtrl.h"
#include "game/view/FactoryView.h"

// ---------------------------------------------------------------- LineView

LineView::~LineView() {
    // A member never outlives its place in a queue; the others are not moved
    // (this only happens when everything is being torn down).
    if (curLine) curLine->Forget(this);
}

void LineView::Init(std::function<void(engine::Vector3)> refreshLine, std::function<void()> lineArrive) {
    refreshLineCallback = std::move(refreshLine);
    lineArriveCallback = std::move(lineArrive);
}

void LineView::SetLine(LineCtrl* line) {
    // Joining the same line again keeps the place and hands out no new slots.
    if (line == curLine) {
        IsInLine = curLine != nullptr;
        return;
    }
    if (curLine) {
        LineCtrl* old = curLine;
        // Cleared first, because RemoveWait runs the callbacks of the remaining members, and this
        // one should no longer count as queued by then.
        curLine = nullptr;
        old->RemoveWait(this);
    }
    if (line) {
        // Must be set before AddWait, which calls the refresh callback at once:
        // ForkliftView::RefreshLine reads CurLine there and would start no drive on null.
        curLine = line;
        line->AddWait(this);
    }
    IsInLine = curLine != nullptr;
}

void LineView::Clear() {
    SetLine(nullptr);
    IsMove = false;
    checkTimer = 0;
}

void LineView::m_Update(engine::Vector3 pos, float dt) {
    if (!IsInLine || !IsMove) return;
    checkTimer += dt;
    if (checkTimer < checkInterval) return;
    checkTimer = 0;
    const float dx = pos.x - targetPos.x;
    const float dz = pos.z - targetPos.z;
    if (std::sqrt(dx * dx + dz * dz) > epsilon) return;
    // Cleared before the callback, which may join another line and set it again; clearing it
    // afterwards would lose that arrival.
    IsMove = false;
    if (lineArriveCallback) lineArriveCallback();
}

// ---------------------------------------------------------------- LineCtrl

LineCtrl::LineCtrl(std::shared_ptr<const engine::Spline> _spline, bool _isForward)
    : lineType(LineType::Spline), spline(std::move(_spline)), isForward(_isForward) {}

LineCtrl::LineCtrl(engine::Transform* root) : lineType(LineType::Point), lineRoot(root) {}

LineCtrl::~LineCtrl() {
    // Members still queued forget this line rather than point at a freed one.
    for (LineView* member : waitLineList) {
        member->curLine = nullptr;
        member->IsInLine = false;
        member->IsMove = false;
    }
}

void LineCtrl::AddWait(LineView* member) {
    if (!member) return;
    if (std::find(waitLineList.begin(), waitLineList.end(), member) == waitLineList.end())
        waitLineList.push_back(member);
    RefreshLine();
}

void LineCtrl::RemoveWait(LineView* member) {
    auto it = std::find(waitLineList.begin(), waitLineList.end(), member);
    if (it == waitLineList.end()) return;
    // Everyone behind moves up one index. When the head leaves, member 1 becomes 0 and, once at
    // its new slot, reports as the head.
    waitLineList.erase(it);
    RefreshLine();
}

void LineCtrl::Forget(LineView* member) {
    waitLineList.erase(std::remove(waitLineList.begin(), waitLineList.end(), member), waitLineList.end());
}

void LineCtrl::RefreshLine() {
    // A callback may start a move but never changes the queue; walk a copy all the same.
    const std::vector<LineView*> members = waitLineList;
    for (size_t i = 0; i < members.size(); ++i) {
        LineView* member = members[i];
        const engine::Vector3 slot = GetLinePoint(static_cast<int>(i));
        member->LineIndex = static_cast<int>(i);
        member->targetPos = slot;
        if (member->refreshLineCallback) member->refreshLineCallback(slot);
        // Set even for a member already standing on its slot, so every refresh leads to a fresh
        // arrival report.
        member->IsMove = true;
        member->checkTimer = 0;
    }
}

engine::Vector3 LineCtrl::GetLinePoint(int i) const {
    if (lineType == LineType::Point) {
        if (!lineRoot || i < 0 || i >= lineRoot->childCount()) {
            engine::Log::Error("超出队列索引");
            return engine::Vector3::zero();
        }
        return lineRoot->GetChild(i)->position();
    }
    if (!spline || spline->empty()) return engine::Vector3::zero();
    float d = 0;
    // Sums the lengths of the members ahead: with 6 each, member 2 lies 12 from the head, which is
    // 38 on a backward line of length 50. The head itself gets 0.
    for (int k = 0; k < i && k < static_cast<int>(waitLineList.size()); ++k)
        d += waitLineList[k]->SplineInerval;
    const float length = spline->length();
    const float distance = isForward ? spline->Travel(0, d) : spline->Travel(length, -d);
    return spline->EvaluateAtDistance(distance);
}

// ---------------------------------------------------------------- LineMgr

void LineMgr::SetData(FactoryView* _factoryView) {
    factoryView = _factoryView;
    // Destroying the old queues detaches their members, who have to join again.
    lineDic.clear();
    if (!factoryView || !factoryView->pathCtrl) return;
    const PathCtrl& paths = *factoryView->pathCtrl;
    lineDic[LineKey::TruckLine] = std::make_unique<LineCtrl>(paths.GetPath(PathCtrl::TRUCK_LINE), true);
    lineDic[LineKey::ForkliftLine] =
        std::make_unique<LineCtrl>(paths.GetPath(PathCtrl::OUT_WAREHOUSE), false);
}

LineCtrl* LineMgr::GetLine(LineKey key) const {
    auto it = lineDic.find(key);
    if (it == lineDic.end()) {
        engine::Log::Error("No Line");
        return nullptr;
    }
    return it->second.get();
}

// Afterwards GetLine finds neither queue until SetData has run again.
void LineMgr::ClearData() {
    lineDic.clear();
    factoryView = nullptr;
}
