/*
 * Runs a forklift's round as a chain of states: entering a state starts a drive, loads or joins
 * the line, and the callback at the end of a drive switches to the next state. The containers
 * carried sit in one stack, filled by SetGetContainer and emptied by PutContainerUpdate or
 * ReturnContainers. Loading and handing over also tell info about each container, so its count
 * follows the stack.
 */
#include "game/logistics/ForkliftView.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/motion/Spline.h"
#include "engine/scene/GameObject.h"
#include "game/logistics/CarInfo.h"
#include "game/logistics/CarMgr.h"
#include "game/logistics/Container.h"
#include "game/logistics/ContainerMgr.h"
#include "game/logistics/PathCtrl.h"
#include "game/logistics/TruckView.h"
#include "game/view/FactoryView.h"
#include "game/view/PlayFxProxy.h"

ForkliftView::ForkliftView(CarInfo* _info, FactoryView* _factoryView, engine::GameObject* go)
    : VehicleView(_info, _factoryView, go, BASE_SPEED, BASE_ANGLE_SPEED) {
    lineView.SplineInerval = LINE_LENGTH;
    // LineCtrl calls the first callback from inside SetLine, so joining the line already starts
    // the drive to the slot.
    lineView.Init([this](engine::Vector3 slot) { RefreshLine(slot); }, [this] { LineArrive(); });
    if (engine::GameObject* root = go ? go->Find("Container") : nullptr) containerRoot = &root->transform();
}

// At shutdown the scene may be gone: nothing is touched; a view leaving a
// shown factory is cleared (Clear) before it is dropped.
ForkliftView::~ForkliftView() = default;

void ForkliftView::SetInfo() {
    // A locked forklift stands in its bay with its agent off.
    moveProxy.SetAIActive(info->IsUnlock());
    PlaceAtStart(factoryView ? factoryView->ForkliftStartPosRoot : nullptr);
    RefreshSpeed();
    // The index staggers the first trips, so forklifts do not set off together: number 2 waits 2
    // s.
    if (info->CurState() == CarState::Move) Delay(static_cast<float>(info->Index), [this] { SetMove(); });
}

void ForkliftView::m_Update() {
    TickMotion(engine::Time::deltaTime());
}

void ForkliftView::StateEnter(CarState state) {
    switch (state) {
        case CarState::Move:
            SetMove();
            break;
        case CarState::Forklift_LineToPutContainer:
            SetLineToPutContainer();
            break;
        case CarState::Forklift_GetContainer:
            SetGetContainer();
            break;
        case CarState::Forklift_PutContainer:
            // The first hand-over is due at once.
            putContainerTimer = PUT_INTERVAL;
            break;
        default:
            break;
    }
}

void ForkliftView::StateUpdate() {
    if (info->CurState() == CarState::Forklift_PutContainer) PutContainerUpdate();
}

void ForkliftView::StateExit(CarState state) {
    // Leaving the line makes the forklifts behind move up and gives the next one the head.
    if (state == CarState::Forklift_PutContainer) lineView.SetLine(nullptr);
}

void ForkliftView::Unlock() {
    moveProxy.SetAIActive(true);
    if (Trans)
        PlayFxProxy::Instance().PlayFx(UNLOCK_FX, Trans->position(), Trans->eulerAngles(), UNLOCK_FX_TIME);
    // The info must already count as unlocked here, otherwise it stays at None and no trip starts.
    info->SetBeginState();
}

void ForkliftView::Clear() {
    ReturnContainers();
    VehicleView::Clear();
}

// Counts each container as returned, the counterpart of the loaded count in SetGetContainer.
// Emptying the stack keeps a second call from returning the same containers twice.
void ForkliftView::ReturnContainers() {
    for (Container* c : containerStack) {
        ContainerMgr::Instance().RecycleContainer(c);
        ++CarMgr::Instance().ledger.returned;
    }
    containerStack.clear();
}

void ForkliftView::SetMove() {
    // The delayed call from SetInfo may come after the state has changed, and must not start a
    // drive then.
    if (info->CurState() != CarState::Move) return;
    switch (info->NextState) {
        case CarState::Forklift_LineToPutContainer:
            MoveToLineToPutContainer();
            break;
        case CarState::Forklift_GetContainer:
            MoveToGetContainer();
            break;
        default:
            break;
    }
}

void ForkliftView::MoveToGetContainer() {
    if (!factoryView || !factoryView->pathCtrl) return;
    auto arrive = [this] { info->SwitchState(CarState::Forklift_GetContainer); };
    // PreState tells a return from the line apart from a first trip, which goes by agent. The path
    // is run backwards: the forklift drives straight to its far end, then along it down to percent
    // 0.
    if (info->PreState == CarState::Forklift_PutContainer) {
        // Back from the line: "InWarehouse" from its end to its start.
        moveProxy.StartMoveBySpline(factoryView->pathCtrl->GetPath(PathCtrl::IN_WAREHOUSE), speed, 0, arrive,
                                    true, false, false);
        return;
    }
    const engine::Transform* point = factoryView->pathCtrl->GetPoint(PathCtrl::WAREHOUSE);
    if (!point) return;
    moveProxy.StartMoveByAI(point->position(), speed, angleSpeed, arrive, END_REACH);
}

void ForkliftView::SetGetContainer() {
    // The capacity is read here: an upgrade during a trip counts from the next loading.
    while (static_cast<int>(containerStack.size()) < info->GetCurCapacity()) {
        Container* c = ContainerMgr::Instance().GetContainer(1, containerRoot ? containerRoot : Trans);
        if (!c) {
            engine::Log::Error("ForkliftView: no container template");
            // The round goes on with whatever is loaded so far, even nothing.
            break;
        }
        engine::Transform& t = c->ItemGO->transform();
        // The stack's size before the push sets the height, so three containers land at 0, 1 and 2
        // above the root.
        t.SetLocalPositionAndRotation(
            engine::Vector3(0, CONTAINER_OFFSET * static_cast<float>(containerStack.size()), 0),
            engine::Quaternion::identity());
        containerStack.push_back(c);
        info->AddContainer();
        ++CarMgr::Instance().ledger.loaded;
    }
    info->SwitchState(CarState::Move, CarState::Forklift_LineToPutContainer);
}

// Only the drive to the path's start happens here. The line is joined on arrival, so the queue's
// order is the order in which forklifts reach that point, not the order in which they left the
// warehouse.
void ForkliftView::MoveToLineToPutContainer() {
    if (!factoryView || !factoryView->pathCtrl) return;
    const auto spline = factoryView->pathCtrl->GetPath(PathCtrl::OUT_WAREHOUSE);
    if (!spline) return;
    moveProxy.StartMoveByAI(
        spline->Evaluate(0), speed, angleSpeed,
        [this] { info->SwitchState(CarState::Forklift_LineToPutContainer); }, END_REACH);
}

void ForkliftView::SetLineToPutContainer() {
    if (!factoryView || !factoryView->lineMgr) return;
    lineView.SetLine(factoryView->lineMgr->GetLine(LineKey::ForkliftLine));
}

void ForkliftView::RefreshLine(engine::Vector3 slot) {
    RefreshSpeed();
    const LineCtrl* line = lineView.CurLine();
    if (!line || !line->GetSpline()) return;
    // The line gives a position but the move wants a share of the path: a slot 40 units along a
    // path of 50 gives 0.8. The move enters at the nearest point of the path, so moving up never
    // leads back to the start.
    const float distance = line->GetSpline()->Project(slot).distance;
    moveProxy.StartMoveBySpline(line->SharedSpline(), speed, distance / line->GetSpline()->length(), nullptr,
                                true, true, true);
}

void ForkliftView::LineArrive() {
    // Those further back just stand; when one ahead leaves, they get a new slot and index and
    // report their arrival again.
    if (lineView.LineIndex == 0) info->SwitchState(CarState::Forklift_PutContainer);
}

void ForkliftView::PutContainerUpdate() {
    CarMgr& cars = CarMgr::Instance();
    // The timer stands still while no truck waits, so waiting time adds nothing to it.
    if (!cars.HasTruckWaitGetContainer) return;
    putContainerTimer += engine::Time::deltaTime();
    if (putContainerTimer < PUT_INTERVAL) return;
    putContainerTimer = 0;
    // The cast gives null both for no vehicle and for one that is not a truck. The timer is
    // already back at 0, so the next try comes a full interval later.
    auto* truck = dynamic_cast<TruckView*>(cars.GetWaitContaierTruck());
    if (!truck || truck->Info()->ContainerIsMax()) return;
    if (!containerStack.empty()) {
        Container* c = containerStack.back();
        containerStack.pop_back();
        info->RemoveContainer();
        truck->AddContainer(c);
    }
    // Checked after the hand-over, so the forklift leaves in the same update as its last
    // container; one that arrived empty leaves here too.
    if (containerStack.empty()) info->SwitchState(CarState::Move, CarState::Forklift_GetContainer);
}
