#pragma once
// ShipView: one ship of the convoy (a "Ship/ship_NN" object under the
// factory's "ShipRoot"). It sails toward -x, docks for 3 s at the odd floors
// that have a view, veers off past x -93 and asks to be recycled past -180.
// Its stacking slots are the children of "ship/Container"; the containers the
// cranes drop aboard are its own until it is recycled.
//
//   SetGO ............... bind the object: range markers, smoke, slots
//   GetContainerPoint ... the best slot for a crane at a position
//   PutContainer ........ a container drops from the crane into that slot
//   m_Update ............ one frame: flights aboard, dock timer, sailing, veer,
//                         recycle, docking check, speed, smoke
//   CheckSpeed .......... close up on the ship ahead, slow within 20 units
//   ClearData ........... back to the pool with its containers and slots
#include <vector>

#include "engine/core/Math.h"
#include "game/core/ComponentItem.h"

namespace engine {
class ParticleEmitter;
class Transform;
}  // namespace engine

class Container;
class ContainerPoint;
class FactoryView;

class ShipView : public ComponentItem {
public:
    static constexpr const char* PATH = "Ship";
    static constexpr const char* PUT_RANGE_UP = "ship/PutRangeUp";
    static constexpr const char* PUT_RANGE_DOWN = "ship/PutRangeDown";
    static constexpr const char* SHIP_RANGE_UP = "ship/ShipRangeUp";
    static constexpr const char* SHIP_RANGE_DOWN = "ship/ShipRangeDown";
    static constexpr const char* SMOKE = "ship/fx_SmokeShip";
    static constexpr const char* CONTAINER = "ship/Container";
    // Where ships veer off and where they leave the port.
    static constexpr float PASS_X = -93;
    static constexpr float RECYCLE_X = -180;
    static constexpr float MAX_SPEED = 10;
    static constexpr float SLOW_GAP = 20;
    static constexpr float FULL_SPEED_GAP = 50;

    engine::Transform* PutRangeUp = nullptr;
    engine::Transform* PutRangeDown = nullptr;
    engine::Transform* ShipRangeUp = nullptr;
    engine::Transform* ShipRangeDown = nullptr;
    engine::Vector3 angle = {0, -90, 0};
    float baseSpeed = 2;
    float base_y = -8.43f;
    bool isShow = false;
    bool isPass = false;
    bool isStop = false;
    float speed = 2;
    float stopTimer = 0;
    float stopTime = 3;
    ShipView* preShip = nullptr;
    engine::ParticleEmitter* smokeFX = nullptr;
    std::vector<Container*> containerList;
    std::vector<ContainerPoint*> containerPointList;
    std::vector<int> checkFloorList = {9, 7, 5, 3, 1};
    std::vector<int> stopFloorList;
    engine::Vector3 containerAngle = {0, 0, 0};
    // The factory view whose floors the ship docks at; set by the ship manager.
    FactoryView* factoryView = nullptr;
    // The model number of the ship (1..10).
    int modelIndex = 1;

    void SetGO(engine::GameObject* obj) override;
    void Show() override;
    void ClearData() override;

    float PosX() const;
    void SetPosX(float x);
    int GetContainerCount() const { return static_cast<int>(containerList.size()); }
    bool CheckIsInPutRange(float x) const;
    // Among the slots with at most 4 containers, the lowest distance + 2 x count; the first wins a tie.
    ContainerPoint* GetContainerPoint(engine::Vector3 cranePos) const;
    // False when every slot is full ("Ship Point Error!" logged).
    bool PutContainer(engine::Transform* startPoint, int level);
    void m_Update();
    void CheckSpeed();
    void RecycleAllContainer();
    void ResetContainerPoint();
    void ShowContainerEffect();

    // The speed a ship sails at with `gap` units between its front and its leader's rear.
    static float SpeedForGap(float gap);
    // The veer's yaw offset now (degrees), for the dump and the tests.
    float VeerYaw() const { return m_veerYaw; }

private:
    void CheckDock();
    void UpdateVeer(float dt);
    void UpdateSmoke();
    float m_veerTarget = 0;
    float m_veerYaw = 0;
    float m_veerTime = 0;
    float m_veerTimer = 0;
    // The sailing direction, worked out again only when `angle` changes.
    bool m_dirValid = false;
    engine::Vector3 m_dirAngle;
    engine::Vector3 m_dir;
};
