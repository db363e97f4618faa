#pragma once
// The two queues of a factory: trucks waiting to be loaded ("TruckLine") and
// forklifts waiting to hand over ("OutWarehouse").
//
//   LineView .. one vehicle's membership: its place, the length of queue it
//               takes up, and the arrival check at its slot
//   LineCtrl .. one queue: first come, first served; whenever somebody joins
//               or leaves, every member is given its slot again
//   LineMgr ... the factory view's two queues by key
//
// Slots on a spline line are spaced by the lengths of the members ahead: the
// slot of member i lies the sum of the SplineInerval of members 0 .. i-1 from
// the head (percent 0 when isForward, percent 1 otherwise), so a truck with
// three trailers keeps the one behind it 39 units back.
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "engine/core/Math.h"

namespace engine {
class Spline;
class Transform;
}  // namespace engine

class FactoryView;
class LineCtrl;

enum class LineType : int32_t { Point = 0, Spline = 1 };
enum class LineKey : int32_t { TruckLine = 0, ForkliftLine = 1 };

class LineView {
public:
    LineView() = default;
    LineView(const LineView&) = delete;
    LineView& operator=(const LineView&) = delete;
    ~LineView();

    int LineIndex = 0;
    // The length of queue this vehicle takes up: 6 for a forklift, 13 per trailer for a truck.
    float SplineInerval = 6;
    // Heading for a new slot, its arrival not yet reported.
    bool IsMove = false;
    bool IsInLine = false;
    float checkTimer = 0;
    float epsilon = 0.01f;
    float checkInterval = 0.2f;
    engine::Vector3 targetPos;

    // Set once by the vehicle view: the new slot (the view starts its move
    // there) and the arrival at it.
    void Init(std::function<void(engine::Vector3)> refreshLine, std::function<void()> lineArrive);
    // Joins `line` (leaving the current one first), or with null just leaves.
    void SetLine(LineCtrl* line);
    LineCtrl* CurLine() const { return curLine; }
    void Clear();
    // Every frame while in a line and moving: every checkInterval of
    // accumulated time, the arrival is reported once the vehicle at `pos`
    // stands within epsilon of its slot on the ground plane.
    void m_Update(engine::Vector3 pos, float dt);

private:
    friend class LineCtrl;
    std::function<void(engine::Vector3)> refreshLineCallback;
    std::function<void()> lineArriveCallback;
    LineCtrl* curLine = nullptr;
};

class LineCtrl {
public:
    // A spline line; the spline is kept alive by the queue.
    LineCtrl(std::shared_ptr<const engine::Spline> spline, bool isForward);
    // A point line: its slots are the children of `root`.
    explicit LineCtrl(engine::Transform* root);
    LineCtrl(const LineCtrl&) = delete;
    LineCtrl& operator=(const LineCtrl&) = delete;
    ~LineCtrl();

    // Appends the member unless it is in already, then RefreshLine.
    void AddWait(LineView* member);
    // Removes the member if present, then RefreshLine.
    void RemoveWait(LineView* member);
    // Removes the member without moving the others.
    void Forget(LineView* member);
    // Every member, in order, gets its slot, its index and a move there.
    void RefreshLine();
    // The slot of position i (see the file comment); a point line's slot past
    // its children logs "超出队列索引" and is the zero vector.
    engine::Vector3 GetLinePoint(int i) const;

    const std::vector<LineView*>& Members() const { return waitLineList; }
    const engine::Spline* GetSpline() const { return spline.get(); }
    const std::shared_ptr<const engine::Spline>& SharedSpline() const { return spline; }
    LineType Type() const { return lineType; }
    bool IsForward() const { return isForward; }

private:
    LineType lineType = LineType::Spline;
    engine::Transform* lineRoot = nullptr;
    std::vector<LineView*> waitLineList;
    std::shared_ptr<const engine::Spline> spline;
    bool isForward = true;
};

class LineMgr {
public:
    // The truck queue on "TruckLine" (head at its start) and the forklift
    // queue on "OutWarehouse" (head at its end), from the view's paths.
    void SetData(FactoryView* factoryView);
    // Logs "No Line" and gives null for a missing key.
    LineCtrl* GetLine(LineKey key) const;
    void ClearData();

private:
    FactoryView* factoryView = nullptr;
    std::map<LineKey, std::unique_ptr<LineCtrl>> lineDic;
};
