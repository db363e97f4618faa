/*
 * Reads one reward's remaining seconds from FactoryMgr by the row's type, writes them as text and
 * switches the row on or off.
 */
#include "game/ui/TimeProgressView.h"

#include "game/core/Send.h"
#include "game/core/ToolMgr.h"
#include "game/economy/FactoryMgr.h"

void TimeProgressView::Show(bool value) {
    IsShow = value;
    // Before SetActive, so that the row appears with the current time instead of the last one
    // written.
    Refresh();
    if (engine::GameObject* go = ItemGO()) go->SetActive(value);
    // After SetActive, so that the layout it leads to sees the row's new state.
    Send::SendMsg<SendType::RefreshLeftPanelLayout>();
}

int TimeProgressView::SecondsLeft() const {
    const FactoryMgr& mgr = FactoryMgr::Instance();
    switch (FLyType) {
        case FlyRewardType::AutoCollect:
            return mgr.GetDoubleIncomeTime();
        case FlyRewardType::Boost:
            return mgr.GetBoostTime();
        case FlyRewardType::AD_Forklift:
            return mgr.GetADForkliftTime();
        case FlyRewardType::AD_Truck:
            return mgr.GetADTruckTime();
        default:
            return 0;
    }
}

void TimeProgressView::Refresh() {
    // A duration, not a language key: written as it is.
    if (txtTime) txtTime->SetText(ToolMgr::GetTimeDesc(static_cast<float>(SecondsLeft()), true));
}
