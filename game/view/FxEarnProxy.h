#pragma once
// FxEarnProxy: one rising cash popup over a floor ("+1.2K", and "x2" under it
// while boosts multiply the pay). Pooled (ComponentPoolMgr, template
// "Item/Energy_text"): shown by FloorView::ShowEarn, back in the pool 2 s
// later or when its floor is cleared.
#include <string>

#include "engine/core/Routine.h"
#include "game/core/ComponentItem.h"
#include "game/economy/ProductInfo.h"

namespace engine {
class Animator;
class Text;
}  // namespace engine

class FloorView;

class FxEarnProxy : public ComponentItem {
public:
    static constexpr const char* PATH = "Item";
    static constexpr const char* NAME = "Energy_text";
    // Seconds a popup shows before it goes back to the pool.
    static constexpr float SHOW_TIME = 2.0f;

    FxEarnProxy() = default;
    FxEarnProxy(const FxEarnProxy&) = delete;
    FxEarnProxy& operator=(const FxEarnProxy&) = delete;
    // A popup freed before its floor (the pools go at shutdown) leaves its floor's list.
    ~FxEarnProxy() override;

    engine::Animator* animEarn = nullptr;
    engine::Text* txtEarn = nullptr;
    ItemState State = ItemState::None;
    FloorView* floorView = nullptr;

    void SetGO(engine::GameObject* _itemGO) override;
    void Show() override;
    // Shows `gain` for `_floorView` and starts the 2 s until the popup returns to the pool.
    void SetData(double gain, FloorView* _floorView);
    // Back in the pool: hidden, and gone from its floor's list.
    void ClearData() override;

    // "+" and the amount; "\nx" and the multiplier below it while the total boost multiplier exceeds 1.
    static std::string EarnText(double gain, float totalMul);

private:
    engine::Routine ReturnLater();
    engine::RoutineHandle m_return;
};
