#pragma once
// FloorView: one unlocked floor of the shown factory (a "Floor/Floor_Crane"
// object under the factory's floor anchor): its crane, the stack of containers
// waiting for it, its upgrade panel, the upgrade hint and the cash popups that
// rise when it earns. Made and recycled by the factory view, which forwards the
// refresh calls of the bus to it; the floor model never calls it.
//
//   FloorView(go, type) .. finds the parts; the view is free until SetData
//   SetData / ClearData .. bind to a floor model / back to free (model, crane,
//                          panel and popups let go, object hidden)
//   Refresh* ............. the panel, the hint, the crane's speed and looks
//   ShowEarn / HideEarn .. cash popups (pooled FxEarnProxy)
//   containers ........... the stack (RefreshShowContainer, ShowStepModel) and
//                          the slots the crane takes from and trucks put into
//   m_Update ............. per-frame tick: panel billboard, then the crane
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "game/data/RefEnums.h"
#include "game/economy/ProductInfo.h"

namespace engine {
class Animator;
class GameObject;
class ParticleEmitter;
class Transform;
}  // namespace engine

class ClickObjectProxy;
class CraneView;
class FactoryView;
class FloorInfo;
class FloorUI;
class FxEarnProxy;
class TipUpgradeProxy;

class FloorView {
public:
    // Child paths of the floor template that the view uses.
    static constexpr const char* CRANE_POINT = "CranePoint";
    static constexpr const char* CONTAINER_ROOT = "Get";
    static constexpr const char* EARN_POINT = "coinCount";
    static constexpr const char* ADD_CONTAINER_FX = "fx_SmokeAdd";
    static constexpr const char* TIP_UPGRADE = "tipUpgrade";
    static constexpr const char* UPGRADE_UI = "uiUpgradeCrane";
    // Crane models: folder and name pattern ("Crane_1" ... "Crane_10").
    static constexpr const char* MODEL_PATH = "Modles";
    // The burst over a floor that reaches a new step.
    static constexpr const char* UPGRADE_FX = "fx_upgradeStar";

    FloorView(engine::GameObject* go, ::FactoryType type);
    ~FloorView();
    FloorView(const FloorView&) = delete;
    FloorView& operator=(const FloorView&) = delete;

    ::FactoryType AnimalType() const { return animalType; }

    engine::GameObject* ItemGO = nullptr;
    engine::Transform* Trans = nullptr;
    ::FactoryType animalType = ::FactoryType::Crane;
    FloorInfo* floorInfo = nullptr;
    ItemState State = ItemState::None;
    FactoryView* factoryView = nullptr;

    std::unique_ptr<FloorUI> floorUI;
    TipUpgradeProxy* tipUpgrade = nullptr;
    std::unique_ptr<CraneView> craneView;
    ClickObjectProxy* clickProxy = nullptr;
    engine::Transform* animalPoint = nullptr;
    engine::Animator* animAnimal = nullptr;
    engine::Transform* containerRoot = nullptr;
    engine::GameObject* animEarnGO = nullptr;
    // The smoke where trucks put containers down.
    engine::ParticleEmitter* addContainerFX = nullptr;
    int addContainerUsers = 0;  // trucks unloading with the smoke on
    std::vector<engine::Transform*> stepModelList;
    std::vector<FxEarnProxy*> earnProxyList;

    // Binds the view to `_floorInfo` of `_factoryView` and shows it. The height has no effect.
    void SetData(FactoryView* _factoryView, FloorInfo* _floorInfo, float height);
    void ClearData();
    void m_Update();

    void Refresh();
    void RefreshUI();
    void RefreshIncome();
    void RefreshAnimSpeed();
    // Celebrates a new step of the level (a star more) once per step.
    void Upgrade();
    void OpenUpgradeUI(bool isOpen);
    // A tap on the floor: its panel opens, every other one closes.
    void ClickCallback();

    void ShowEarn(double gain);
    void HideEarn(FxEarnProxy* proxy);

    void RefreshShowContainer();
    void ShowStepModel(bool needAnim);
    // The top container of the stack (slot count - 1, at least slot 0).
    engine::Vector3 GetCurContainerPos() const;
    // The slot a truck puts its next container into (the last slot when full); null without slots.
    engine::Transform* GetNextPutContainerPos() const;
    // The smoke where trucks put containers down: each unloading truck turns
    // it on once and off once, and it plays while any of them unloads.
    void ShowAddContainerFX(bool isShow);
    bool AddContainerFXPlaying() const;
    void RefreshProductView() {}
    void ProductComplete(ProductInfo*) {}

private:
    void CreateAnimal();
    engine::Routine RefreshNextFrame();
    engine::RoutineHandle m_refreshRoutine;
};
