/*
 * Turns the states held by a truck's CarInfo into driving, queueing and container handling on its
 * scene object. A round runs on callbacks: the end of a drive or the arrival at the line's head
 * switches the state on `info`, and StateEnter, StateUpdate and StateExit do what the new state
 * needs. A container sits in a bed's stack until PutContainer moves it to `flights`, and it ends
 * in Land or ClearTrails, which count it in CarMgr's ledger. SetInfo has to run first, since it
 * builds the bed list that loading, unloading and the queue spacing rely on.
 */
#include "game/logistics/TruckView.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/motion/Spline.h"
#include "engine/nav/NavCut.h"
#include "engine/scene/GameObject.h"
#include "game/core/ObjectPool.h"
#include "game/core/Send.h"
#include "game/economy/FactoryInfo.h"
#include "game/economy/FactoryMgr.h"
#include "game/economy/FloorInfo.h"
#include "game/logistics/CarBody.h"
#include "game/logistics/CarCheck.h"
#include "game/logistics/CarInfo.h"
#include "game/logistics/CarMgr.h"
#include "game/logistics/Container.h"
#include "game/logistics/ContainerMgr.h"
#include "game/logistics/FollowProxy.h"
#include "game/logistics/PathCtrl.h"
#include "game/view/CameraViewMgr.h"
#include "game/view/FactoryView.h"
#include "game/view/FloorView.h"
#include "game/view/PlayFxProxy.h"

namespace {
std::string StyleName(const char* prefix, int factoryID) {
    // The second modulo keeps the style within 1 to 3 for ids of 0 or less too, because % takes
    // the sign of its left side. Id 5 gives 4 % 3 + 1 = 2, so "02"; id 0 gives (-1 + 3) % 3 + 1 =
    // 3, so "03".
    const int style = ((factoryID - 1) % 3 + 3) % 3 + 1;
    return std::string(prefix) + (style < 10 ? "0" : "") + std::to_string(style);
}
}  // namespace

std::string TruckView::TruckName(int factoryID) {
    return StyleName("Track_", factoryID);
}

std::string TruckView::TrailName(int factoryID) {
    return StyleName("TruckTrail_", factoryID);
}

// The places are the children of the bed's ContainerRoot. A bed without that root has capacity 0,
// so CanAdd refuses every container and loading passes on to the next bed.
int TruckView::Trail::Capacity() const {
    return containerRoot ? containerRoot->childCount() : 0;
}

TruckView::TruckView(CarInfo* _info, FactoryView* _factoryView, engine::GameObject* go)
    : VehicleView(_info, _factoryView, go, BASE_SPEED, BASE_ANGLE_SPEED) {
    lineView.Init([this](engine::Vector3 slot) { RefreshLine(slot); }, [this] { LineArrive(); });
    // Without a scene object carCheck and meshCut stay null, which is why the methods below test
    // them before use.
    if (!go) return;
    if (engine::GameObject* check = go->Find("CarCheck")) {
        carCheck = check->GetOrAddComponent<CarCheck>();
        carCheck->SetData(this);
    }
    meshCut = go->GetComponent<engine::NavCut>();
}

// As the forklift's: Clear gives everything back before a view is dropped.
TruckView::~TruckView() = default;

void TruckView::SetInfo() {
    if (carCheck) carCheck->SetData(this);
    // A parked locked truck is cut out of the ground graph; an unlocked one drives.
    if (meshCut) meshCut->SetEnabled(!info->IsUnlock());
    // A locked truck's agent stays off until UnlockLooked turns it on.
    moveProxy.SetAIActive(info->IsUnlock());
    InitTrial();
    PlaceAtStart(factoryView ? factoryView->TruckStartPosRoot : nullptr);
    // The cut was enabled while the truck still stood elsewhere, so it is refreshed once
    // PlaceAtStart has moved it. ResetFollow also has to come after the placing, since the
    // trailers line up behind the truck's final position.
    if (meshCut && meshCut->enabled()) meshCut->Refresh();
    ResetFollow();
    RefreshSpeed();
    // Trucks that are already in Move set off one second apart: index 0 after 0 s, index 3 after 3
    // s. SetMove checks the state again when the delay ends.
    if (info->CurState() == CarState::Move) Delay(static_cast<float>(info->Index), [this] { SetMove(); });
}

// ---------------------------------------------------------------- beds

void TruckView::InitTrial() {
    // Beds from an earlier call are given back first, otherwise their containers and pooled
    // trailers would be lost with the list.
    ClearTrails();
    if (engine::GameObject* root = ItemGO ? ItemGO->Find("TrailRoot") : nullptr) {
        engine::Transform& t = root->transform();
        for (int i = 0; i < t.childCount(); ++i) {
            Trail trail;
            trail.go = t.GetChild(i)->gameObject();
            // A head bed is part of the truck's own model. ClearTrails must not recycle it by
            // itself; it goes back with the truck's object.
            trail.isHead = true;
            if (engine::GameObject* places = trail.go->Find("ContainerRoot"))
                trail.containerRoot = &places->transform();
            BindBody(trail.go);
            trailList.push_back(trail);
        }
    }
    RefreshTrailCount();
}

void TruckView::RefreshTrailCount() {
    const int capacity = std::max(info->GetCurCapacity(), 1);
    // Rounds up to whole beds: capacity 6 gives 11 / 6 = 1, capacity 7 gives 12 / 6 = 2 and
    // capacity 18 gives 23 / 6 = 3.
    const int n = (capacity + CONTAINERS_PER_TRAIL - 1) / CONTAINERS_PER_TRAIL;
    // Trailers are never taken off while the truck exists.
    while (static_cast<int>(trailList.size()) < n) {
        const size_t before = trailList.size();
        AddTrail();
        // AddTrail can return without adding a bed. The unchanged size ends the loop, which would
        // otherwise never finish.
        if (trailList.size() == before) break;
    }
    const float interval = LINE_LENGTH_PER_TRAIL * static_cast<float>(std::max<size_t>(trailList.size(), 1));
    // Three beds need 3 * 13 = 39 units of queue. An unchanged length returns here and leaves the
    // queue undisturbed.
    if (interval == lineView.SplineInerval) return;
    lineView.SplineInerval = interval;
    // A longer truck in the queue: the ones behind it move back now, not at
    // the queue's next change (they would stand on its new trailer).
    if (LineCtrl* line = lineView.CurLine()) line->RefreshLine();
}

void TruckView::AddTrail() {
    if (!Trans || !factoryView || !factoryView->factoryInfo) return;
    // The trailer gets the truck's parent, not the truck, so that its FollowProxy moves it and it
    // does not turn rigidly with the model.
    engine::GameObject* go = ObjectPool::Instance().Get(PATH, TrailName(factoryView->factoryInfo->FactoryID),
                                                        Trans->parent(), true);
    if (!go) {
        engine::Log::Error("TruckView: no trailer template");
        return;
    }
    Trail trail;
    trail.go = go;
    if (engine::GameObject* places = go->Find("ContainerRoot")) trail.containerRoot = &places->transform();
    BindClickSpeedUp(go->Find("Click"));
    BindBody(go);
    trail.followProxy = go->GetOrAddComponent<FollowProxy>();
    // This runs before the push_back, while back() is still the bed ahead. Afterwards the trailer
    // would be told to follow itself.
    if (!trailList.empty() && trailList.back().go)
        trail.followProxy->Init(&trailList.back().go->transform(), FOLLOW_OFFSET, FOLLOW_Y);
    trailList.push_back(trail);
}

// Ties a bed to this truck's stop volume until ClearTrails unties it.
void TruckView::BindBody(engine::GameObject* go) {
    go->GetOrAddComponent<CarBody>()->SetCarCheck(carCheck);
}

// Goes from front to back, because each trailer is placed from the bed ahead, which must already
// stand in its new position. Index 0 has no bed before it.
void TruckView::ResetFollow() {
    for (size_t i = 1; i < trailList.size(); ++i)
        if (trailList[i].followProxy && trailList[i - 1].go)
            trailList[i].followProxy->Init(&trailList[i - 1].go->transform(), FOLLOW_OFFSET, FOLLOW_Y);
}

// Null for an index out of range or a bed without an object. The pointer should not be kept past
// ClearTrails, as pooled trailers go back there.
const engine::Transform* TruckView::TrailTransform(int i) const {
    if (i < 0 || i >= TrailCount() || !trailList[static_cast<size_t>(i)].go) return nullptr;
    return &trailList[static_cast<size_t>(i)].go->transform();
}

// Containers still on the beds go to the pool and count as returned, not delivered. The follow
// target and the stop volume are dropped before a trailer is recycled, so that it carries no tie
// to this truck into its next use.
void TruckView::ClearTrails() {
    for (Trail& trail : trailList) {
        for (Container* c : trail.stack) {
            ContainerMgr::Instance().RecycleContainer(c);
            ++CarMgr::Instance().ledger.returned;
        }
        trail.stack.clear();
        if (trail.followProxy) trail.followProxy->Forget();
        if (trail.go)
            if (CarBody* body = trail.go->GetComponent<CarBody>()) body->SetCarCheck(nullptr);
        if (!trail.isHead && trail.go) ObjectPool::Instance().Recycle(trail.go);
    }
    trailList.clear();
}

// Includes containers that are still boarding, since AddContainer puts them on the stack at once.
// Those in `flights` have left the stack and are not counted.
int TruckView::CarriedCount() const {
    int n = 0;
    for (const Trail& trail : trailList) n += static_cast<int>(trail.stack.size());
    return n;
}

bool TruckView::AddContainer(Container* container) {
    if (!container || info->ContainerIsMax()) return false;
    for (Trail& trail : trailList) {
        if (!trail.CanAdd()) continue;
        engine::Transform& t = container->ItemGO->transform();
        // The position is read before the new parent and the zeroed local position move the
        // container to its place. UpdateFlights starts the boarding flight from here.
        const engine::Vector3 from = t.position();
        // The stack's size is the index of the first free place: with 3 containers aboard, the
        // next one goes to child 3. PutContainer takes from the back, so the filled places have no
        // gaps.
        t.SetParent(trail.containerRoot->GetChild(static_cast<int>(trail.stack.size())), false);
        t.SetLocalPositionAndRotation(engine::Vector3::zero(), engine::Quaternion::identity());
        container->State = ContainerState::ToTruck;
        boardings.push_back({container, from, 0});
        trail.stack.push_back(container);
        info->AddContainer();
        return true;
    }
    return false;
}

// ---------------------------------------------------------------- states

void TruckView::m_Update() {
    const float dt = engine::Time::deltaTime();
    TickMotion(dt);
    UpdateFlights(dt);
    if (retryFloor) {
        // Cleared before the try, so one unlock causes one attempt. If there is still no floor,
        // SetMove sets waitFloor again and the next OnFloorUnlock asks anew.
        retryFloor = false;
        if (waitFloor) SetMove();
    }
}

void TruckView::StateEnter(CarState state) {
    switch (state) {
        case CarState::Move:
            SetMove();
            // CarMgr is told when the truck sets off and again when it stands ready at the line's
            // head, the two moments at which the truck open for loading changes.
            CarMgr::Instance().RefreshTruckWaitContainer();
            break;
        case CarState::Truck_LineToGetContainer:
            if (factoryView && factoryView->lineMgr)
                lineView.SetLine(factoryView->lineMgr->GetLine(LineKey::TruckLine));
            break;
        case CarState::Truck_GetContainer:
            CarMgr::Instance().RefreshTruckWaitContainer();
            break;
        case CarState::Truck_PutContainer:
            // Starting with a full timer lets the first container go at the first update instead
            // of 0.2 s later.
            putContainerTimer = PUT_INTERVAL;
            // A truck with a single container has left this state long before 0.3 s are over, so
            // the state is checked again before the effect is turned on.
            Delay(0.3f, [this] {
                if (targetFloor && info->CurState() == CarState::Truck_PutContainer && !addFxShown) {
                    targetFloor->ShowAddContainerFX(true);
                    addFxShown = true;
                }
            });
            break;
        default:
            break;
    }
}

void TruckView::StateUpdate() {
    if (info->CurState() == CarState::Truck_PutContainer) PutContainerUpdate();
}

void TruckView::StateExit(CarState state) {
    if (state == CarState::Truck_PutContainer && targetFloor && addFxShown)
        targetFloor->ShowAddContainerFX(false);
    if (state == CarState::Truck_PutContainer) addFxShown = false;
    // The place in the queue is kept from lining up through loading and given up only when loading
    // ends.
    if (state == CarState::Truck_GetContainer) lineView.SetLine(nullptr);
}

void TruckView::Unlock() {
    if (meshCut) meshCut->SetEnabled(false);
    if (!Trans) {
        // Nothing to look at: the model starts its round all the same.
        info->SetBeginState();
        return;
    }
    // Set before the camera is asked. Both the camera's answer and the fallback delay below call
    // UnlockLooked, and this flag lets the first of them through and stops the second.
    unlockPending = true;
    // The camera may answer after the view is cleared: the answer holds the handle, not the view.
    std::weak_ptr<VehicleView*> handle = Handle();
    Send::SendMsg<SendType::CameraLookPos>(Trans->position(), [handle] {
        if (auto view = handle.lock()) static_cast<TruckView*>(*view)->UnlockLooked();
    });
    Delay(CameraViewMgr::kLookTime + UNLOCK_START_DELAY, [this] { UnlockLooked(); });
}

void TruckView::UnlockLooked() {
    if (!unlockPending || !Trans) return;
    unlockPending = false;
    PlayFxProxy::Instance().PlayFx(UNLOCK_FX, Trans->position(), Trans->eulerAngles(), UNLOCK_FX_TIME);
    // The agent has to be active before SetBeginState, because that puts the truck into Move and
    // so leads to its first drive.
    Delay(UNLOCK_START_DELAY, [this] {
        moveProxy.SetAIActive(true);
        info->SetBeginState();
    });
}

void TruckView::Upgrade() {
    RefreshTrailCount();
}

void TruckView::OnFloorUnlock() {
    // The floor's view is made by the same message: look on the next frame.
    if (waitFloor) retryFloor = true;
}

// Entering Move, the delayed start in SetInfo and the retry after a floor unlock all come through
// here. The later two may find that things have changed, so the state is checked again, and
// nothing moves unless this factory is the current one.
void TruckView::SetMove() {
    waitFloor = false;
    if (info->CurState() != CarState::Move) return;
    if (!factoryView || factoryView->factoryInfo != FactoryMgr::Instance().GetCurrentFactory()) return;
    switch (info->NextState) {
        case CarState::Truck_PutContainer:
            MoveToPutContainer();
            break;
        case CarState::Truck_LineToGetContainer:
            MoveToLineToGetContainer();
            break;
        default:
            break;
    }
}

void TruckView::MoveToLineToGetContainer() {
    if (!factoryView->pathCtrl) return;
    const auto spline = factoryView->pathCtrl->GetPath(PathCtrl::TRUCK_LINE);
    if (!spline) return;
    // Evaluate(1) is the far end of the line's curve, where the truck joins; the queue then
    // assigns its slot.
    AIMove(spline->Evaluate(1), [this] { info->SwitchState(CarState::Truck_LineToGetContainer); });
}

void TruckView::MoveToPutContainer() {
    FloorView* floor = factoryView->GetMinContainerCrane();
    if (!floor || !floor->floorInfo || !floor->Trans) {
        engine::Log::Warning("没有起重机！");
        waitFloor = true;
        return;
    }
    targetFloor = floor;
    targetInfo = floor->floorInfo;
    // The load is promised on departure, so that other trucks choosing a floor take it into
    // account. A truck with 18 containers adds 18 here, PutContainer lowers it one by one, and
    // Clear takes back what is left.
    promised = info->GetContainerCount();
    targetInfo->AddPreAddContainerCount(promised);
    const engine::Vector3 stop = floor->Trans->position() + floor->Trans->forward() * FLOOR_STOP_DISTANCE;
    AIMove(stop, [this] { info->SwitchState(CarState::Truck_PutContainer); });
}

void TruckView::AIMove(engine::Vector3 target, std::function<void()> callback) {
    if (!Trans) return;
    const bool hereNorth = Trans->position().z >= 0;
    const bool thereNorth = target.z >= 0;
    // On the same side, or without a path controller, one agent move is enough.
    if (hereNorth == thereNorth || !factoryView->pathCtrl) {
        moveProxy.StartMoveByAI(target, speed, angleSpeed, std::move(callback), END_REACH);
        return;
    }
    // Across the channel: to the bridge's entry, over it, then on to the target.
    const bool forward = hereNorth;
    const auto bridge =
        factoryView->pathCtrl->GetPath(hereNorth ? PathCtrl::TO_RIGHT_BRIGE : PathCtrl::TO_LEFT_BRIGE);
    if (!bridge) return;
    const engine::Vector3 entry = bridge->Evaluate(forward ? 0.f : 1.f);
    // The callback is handed from leg to leg by move, which is why the lambdas are mutable; it
    // runs once the last leg ends. `speed` is read when each leg starts, so a boost that begins on
    // the way to the bridge also holds for the crossing.
    moveProxy.StartMoveByAI(
        entry, speed, angleSpeed,
        [this, bridge, forward, target, callback = std::move(callback)]() mutable {
            moveProxy.StartMoveBySpline(
                bridge, speed, forward ? 1.f : 0.f,
                [this, target, callback = std::move(callback)]() mutable {
                    moveProxy.StartMoveByAI(target, speed, angleSpeed, std::move(callback), END_REACH);
                },
                true, forward, false);
        },
        END_REACH);
}

void TruckView::PutContainerUpdate() {
    putContainerTimer += engine::Time::deltaTime();
    if (putContainerTimer < PUT_INTERVAL) return;
    // Set to 0 rather than reduced by the interval, so a long frame puts down one container and
    // not several at once.
    putContainerTimer = 0;
    PutContainer();
}

void TruckView::PutContainer() {
    if (!targetInfo) return;
    // Unloads in the reverse order of loading, from the last bed that holds something and its last
    // place. With 6 containers on the first bed and 2 on the second, the second is emptied first.
    for (auto it = trailList.rbegin(); it != trailList.rend(); ++it) {
        if (it->stack.empty()) continue;
        Container* c = it->stack.back();
        it->stack.pop_back();
        // A container may be taken off while it is still boarding. Left in `boardings`, it would
        // be moved by two flights at once and have its state reset to None.
        std::erase_if(boardings, [c](const Boarding& b) { return b.container == c; });
        Flight flight;
        flight.container = c;
        // The flight keeps its own floor, so it still lands correctly when the truck has driven
        // off and chosen another target.
        flight.floor = targetInfo;
        flight.start = c->ItemGO->transform().position();
        flight.end = targetFloor ? targetFloor->GetNextPutContainerPos() : nullptr;
        c->ItemGO->transform().SetParent(nullptr, true);
        c->State = ContainerState::ToCrane;
        flights.push_back(flight);
        targetInfo->RemovePreAddContainer();
        --promised;
        info->RemoveContainer();
        break;
    }
    // Tested after the removal, so the last container sends the truck back at once while its
    // flight is still in the air. A truck that arrives empty also leaves here.
    if (!info->HasContainer()) info->SwitchState(CarState::Move, CarState::Truck_LineToGetContainer);
}

void TruckView::UpdateFlights(float dt) {
    // Boarding is only a look: the container is counted on the truck already.
    for (size_t i = 0; i < boardings.size();) {
        Boarding& b = boardings[i];
        // The rate is the finished share of the flight: with frames of 0.05 s, a boarding of 0.2 s
        // grows by 0.25 each and ends on the fourth.
        b.rate += dt / BOARD_TIME;
        engine::Transform& t = b.container->ItemGO->transform();
        if (b.rate >= 1 || !t.parent()) {
            t.SetLocalPosition(engine::Vector3::zero());
            b.container->State = ContainerState::None;
            boardings.erase(boardings.begin() + static_cast<std::ptrdiff_t>(i));
            // The index stays, since the erase moved the next entry into this position.
            continue;
        }
        // The place is read each frame because the bed can move during the boarding.
        const engine::Vector3 place = t.parent()->position();
        t.SetPosition(b.start + (place - b.start) * b.rate);
        ++i;
    }
    for (size_t i = 0; i < flights.size();) {
        Flight& f = flights[i];
        f.rate += dt / PUT_FLIGHT_TIME;
        if (f.rate >= 1) {
            // Lands before the erase, as `f` refers to the element that is about to go.
            Land(f);
            flights.erase(flights.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        if (f.container && f.container->ItemGO && f.end) {
            engine::Vector3 p = f.start + (f.end->position() - f.start) * f.rate;
            // Adds an arc to the straight path: nothing at either end and 3 units at the middle,
            // where the sine is 1.
            p.y += 3 * std::sin(f.rate * 3.14159265f);
            f.container->ItemGO->transform().SetPosition(p);
        }
        ++i;
    }
}

// Used for a normal arrival and by Clear alike, so a container in the air counts as delivered in
// both cases.
void TruckView::Land(Flight& flight) {
    // The floor shows its stack from its count; the flying box goes back to the pool.
    if (flight.floor) flight.floor->AddContainer();
    ++CarMgr::Instance().ledger.delivered;
    ContainerMgr::Instance().RecycleContainer(flight.container);
    flight.container = nullptr;
}

void TruckView::RefreshLine(engine::Vector3 slot) {
    RefreshSpeed();
    const LineCtrl* line = lineView.CurLine();
    if (!line || !line->GetSpline()) return;
    const float distance = line->GetSpline()->Project(slot).distance;
    // The motion takes a share of the curve, not a distance: a slot 26 units along a curve of 130
    // gives 0.2. RefreshSpeed ran first, so the move starts at the current speed, which is 0 for a
    // held truck.
    moveProxy.StartMoveBySpline(line->SharedSpline(), speed, distance / line->GetSpline()->length(), nullptr,
                                true, false, true);
}

void TruckView::LineArrive() {
    // Only the truck in slot 0 can be loaded; the others arrive at their slots and wait for the
    // next refresh.
    if (lineView.LineIndex == 0) info->SwitchState(CarState::Truck_GetContainer);
}

// The order matters: the promise is withdrawn and the effect turned off while the floor pointers
// are still set, and the beds and the stop volume are released before VehicleView::Clear gives the
// scene object back.
void TruckView::Clear() {
    // Boxes in the air land; what was promised and not put down is withdrawn.
    for (Flight& f : flights) Land(f);
    flights.clear();
    boardings.clear();
    // A negative amount takes the rest back: with 5 of 18 containers not yet put down, the floor's
    // promised count falls by 5.
    if (targetInfo && promised > 0) targetInfo->AddPreAddContainerCount(-promised);
    promised = 0;
    if (targetFloor && addFxShown) targetFloor->ShowAddContainerFX(false);
    addFxShown = false;
    targetFloor = nullptr;
    targetInfo = nullptr;
    waitFloor = retryFloor = false;
    unlockPending = false;
    ClearTrails();
    if (carCheck) carCheck->SetData(nullptr);
    if (meshCut) meshCut->SetEnabled(false);
    VehicleView::Clear();
}
