#pragma once
// ForkliftView: a forklift's round on the port. It loads containers at the
// warehouse (made there, free), drives to the start of "OutWarehouse", queues
// in the forklift line, and from the line's head hands its containers one by
// one, every 0.2 s, to the truck being loaded at the head of the truck line;
// empty, it leaves the line and runs "InWarehouse" back to the warehouse.
// With no truck being loaded the head forklift waits, keeping its load.
#include <vector>

#include "game/logistics/VehicleView.h"

class Container;

class ForkliftView : public VehicleView {
public:
    static constexpr const char* PATH = "Track";
    static constexpr const char* NAME = "forklift";
    static constexpr float BASE_SPEED = 20;
    static constexpr float BASE_ANGLE_SPEED = 1080;
    static constexpr float LINE_LENGTH = 6;
    static constexpr float CONTAINER_OFFSET = 1;
    static constexpr float PUT_INTERVAL = 0.2f;
    // Arrival distance of the agent moves.
    static constexpr float END_REACH = 0.2f;

    ForkliftView(CarInfo* info, FactoryView* factoryView, engine::GameObject* go);
    ~ForkliftView() override;

    // At its start slot; an unlocked forklift starts its first trip Index seconds later.
    void SetInfo();
    void m_Update() override;
    void StateEnter(CarState state) override;
    void StateUpdate() override;
    void StateExit(CarState state) override;
    // "fx_forkliftUnlock" plays where it stands for 1 s; the first trip starts at once.
    void Unlock() override;
    static constexpr const char* UNLOCK_FX = "fx_forkliftUnlock";
    static constexpr float UNLOCK_FX_TIME = 1.0f;
    // The carried containers go back to the pool, counted as returned.
    void Clear() override;

    int CarriedCount() const override { return static_cast<int>(containerStack.size()); }
    const std::vector<Container*>& Carried() const { return containerStack; }

private:
    void SetMove();
    void MoveToGetContainer();
    void MoveToLineToPutContainer();
    void SetGetContainer();
    void SetLineToPutContainer();
    void PutContainerUpdate();
    void RefreshLine(engine::Vector3 slot);
    void LineArrive();
    void ReturnContainers();

    engine::Transform* containerRoot = nullptr;
    std::vector<Container*> containerStack;
    float putContainerTimer = 0;
};
