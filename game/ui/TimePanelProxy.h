#pragma once
// TimePanelProxy: the timer column of the main screen's left panel, one row
// per timed reward, shown while that reward runs. The rows refresh once a
// second, not every frame.
#include <array>

#include "game/core/Subscription.h"
#include "game/economy/CarType.h"
#include "game/ui/Control.h"
#include "game/ui/TimeProgressView.h"

class TimePanelProxy : public ControlPanel {
public:
    using ControlPanel::ControlPanel;

    float curTime = 0;
    float refreshTime = 1.0f;
    // In list order: automatic collection, boost, train, helicopter; all start hidden.
    TimeProgressView autoCollect{this, "AutoCollect", FlyRewardType::AutoCollect};
    TimeProgressView boost{this, "Boost", FlyRewardType::Boost};
    TimeProgressView adTruck{this, "ADTruck", FlyRewardType::AD_Truck};
    TimeProgressView adForklift{this, "ADForklift", FlyRewardType::AD_Forklift};
    std::array<TimeProgressView*, 4> viewList{&autoCollect, &boost, &adTruck, &adForklift};

    // Once, when the window is built: every row hidden.
    void InitCtrl();
    // Subscribes the reward messages and shows the column.
    void SetData();
    // Unsubscribes and hides the column.
    void ClearData();
    // Every frame while the main window is active.
    void Tick(float deltaTime);

    TimeProgressView* GetView(FlyRewardType type);

private:
    void OnAutoCollectOpen(bool value);
    void OnSpeedBoostOpen(bool value);
    void OnADForkliftOpen(bool value);
    void OnADTruckOpen(bool value);
    void OnADCarBack(CarType type);

    Subscriptions m_subs;
};
