#pragma once
// TruckView: a truck's round on the port. It drives to the end of
// "TruckLine" and queues; at the line's head the forklifts load it; full, it
// leaves 0.8 s later (TruckInfo) for the unlocked floor with the fewest
// containers, stock plus those promised by trucks on their way, promising its
// own; there it puts one container every 0.2 s onto the floor's next place,
// each raising the floor's stock when its 0.5 s flight lands; empty, it goes
// back to the line. Between the two halves of the yard (z < 0 and z >= 0) it
// crosses by the bridges.
//
// A truck pulls ceil(capacity / 6) beds: its own ("TrailRoot/TruckTrail") and
// pooled trailers "Track/TruckTrail_0N", each following the one before it 8
// behind, no lower than 1.1 (FollowProxy); it takes 13 units of queue per bed.
//
// Its agent drives it over the ground graph; while it stands locked its cut
// (`meshCut`) takes it out of the graph. Its stop volume (CarCheck, on the
// child "CarCheck") and the CarBody of every bed make two trucks in the
// check zone wait for each other, never both at once.
//
// Mended here: a loaded truck that finds no floor to deliver to waits only
// until a floor unlocks, then tries again; a truck cleared (the factory is
// left) withdraws the containers it had promised to its floor, and the
// containers already in the air land.
#include <vector>

#include "engine/core/Math.h"
#include "game/logistics/VehicleView.h"

namespace engine {
class NavCut;
}
class CarBody;
class Container;
class FollowProxy;
class FloorInfo;
class FloorView;

class TruckView : public VehicleView {
public:
    static constexpr const char* PATH = "Track";
    static constexpr float BASE_SPEED = 26;
    static constexpr float BASE_ANGLE_SPEED = 300;
    static constexpr float LINE_LENGTH_PER_TRAIL = 13;
    static constexpr int CONTAINERS_PER_TRAIL = 6;
    static constexpr float FOLLOW_OFFSET = 8;
    static constexpr float FOLLOW_Y = 1.1f;
    static constexpr float PUT_INTERVAL = 0.2f;
    static constexpr float PUT_FLIGHT_TIME = 0.5f;
    static constexpr float BOARD_TIME = 0.2f;
    static constexpr float FLOOR_STOP_DISTANCE = 18;
    static constexpr float END_REACH = 0.2f;

    // "Track_0N" / "TruckTrail_0N" with N = ((factory id - 1) mod 3) + 1.
    static std::string TruckName(int factoryID);
    static std::string TrailName(int factoryID);

    TruckView(CarInfo* info, FactoryView* factoryView, engine::GameObject* go);
    ~TruckView() override;

    // At its start slot with its beds; an unlocked truck starts Index seconds later.
    void SetInfo();
    void m_Update() override;
    void StateEnter(CarState state) override;
    void StateUpdate() override;
    void StateExit(CarState state) override;
    // Out of the ground graph's cuts at once; the camera flies to the truck
    // (CameraLookPos), then "fx_truckUnlock" plays there for 1 s and 0.1 s
    // later the agent goes on and the first round starts. A camera that is
    // busy or absent never answers: the truck then goes on as if it had,
    // once the flight would have ended.
    void Unlock() override;
    static constexpr const char* UNLOCK_FX = "fx_truckUnlock";
    static constexpr float UNLOCK_FX_TIME = 1.0f;
    static constexpr float UNLOCK_START_DELAY = 0.1f;
    // Unlocked and waiting for the camera before its first round.
    bool UnlockPending() const { return unlockPending; }
    // The capacity may need another bed.
    void Upgrade() override;
    void Clear() override;
    void OnFloorUnlock() override;

    // From a forklift: onto the first bed with room, counted on the model;
    // ignored (the container stays with the caller) when the truck is full.
    bool AddContainer(Container* container);
    // Over the ground to `target` (within 0.2), then `callback`. Across z = 0:
    // an agent move to the bridge's entry, the bridge's curve ("ToLeftBrige"
    // from z < 0, entered at its end and run backward; "ToRightBrige" from
    // z >= 0, entered at its start and run forward), an agent move on.
    void AIMove(engine::Vector3 target, std::function<void()> callback);
    int TrailCount() const { return static_cast<int>(trailList.size()); }
    int CarriedCount() const override;
    int InFlightCount() const override { return static_cast<int>(flights.size()); }
    FloorView* TargetFloor() const { return targetFloor; }
    // Containers promised to the target floor and not yet put down.
    int PromisedCount() const { return promised; }
    bool WaitsForFloor() const { return waitFloor; }
    // Bed i (0: the truck's own) as it stands.
    const engine::Transform* TrailTransform(int i) const;
    CarCheck* Check() const { return carCheck; }
    engine::NavCut* MeshCut() const { return meshCut; }

private:
    struct Trail {
        engine::GameObject* go = nullptr;
        engine::Transform* containerRoot = nullptr;
        bool isHead = false;
        FollowProxy* followProxy = nullptr;  // none on the truck's own bed
        std::vector<Container*> stack;
        int Capacity() const;
        bool CanAdd() const { return static_cast<int>(stack.size()) < Capacity(); }
    };
    // A container handed over by a forklift, flying from where it was to its place on a bed.
    struct Boarding {
        Container* container = nullptr;
        engine::Vector3 start;
        float rate = 0;
    };
    struct Flight {
        Container* container = nullptr;
        FloorInfo* floor = nullptr;
        engine::Vector3 start;
        engine::Transform* end = nullptr;
        float rate = 0;
    };

    void InitTrial();
    void RefreshTrailCount();
    void AddTrail();
    // Each trailer follows the bed before it, placed behind it now.
    void ResetFollow();
    void BindBody(engine::GameObject* go);
    void SetMove();
    void MoveToLineToGetContainer();
    void MoveToPutContainer();
    void PutContainerUpdate();
    void PutContainer();
    void UpdateFlights(float dt);
    void Land(Flight& flight);
    void RefreshLine(engine::Vector3 slot);
    void LineArrive();
    void ClearTrails();

    FloorView* targetFloor = nullptr;
    bool addFxShown = false;  // this truck turned its floor's unloading smoke on
    FloorInfo* targetInfo = nullptr;
    int promised = 0;
    bool waitFloor = false;
    bool retryFloor = false;
    bool unlockPending = false;
    void UnlockLooked();
    std::vector<Trail> trailList;
    std::vector<Flight> flights;
    std::vector<Boarding> boardings;
    engine::NavCut* meshCut = nullptr;
    float putContainerTimer = 0;
};
