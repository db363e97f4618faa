/*
 * Connects the reward messages to the timer rows and keeps their texts current. Each message
 * handler finds its row by FlyRewardType and calls Show on it, which also asks for a new layout of
 * the left panel, while Tick rewrites the texts at intervals. InitCtrl runs first; SetData and
 * ClearData then work as a pair around each showing.
 */
#include "game/ui/TimePanelProxy.h"

#include "game/core/Send.h"

void TimePanelProxy::InitCtrl() {
    for (TimeProgressView* view : viewList)
        if (engine::GameObject* go = view->ItemGO()) go->SetActive(false);
}

void TimePanelProxy::SetData() {
    m_subs.Add(Send::RegisterMsg<SendType::AutoCollectOpen, &TimePanelProxy::OnAutoCollectOpen>(this));
    m_subs.Add(Send::RegisterMsg<SendType::SpeedBoostOpen, &TimePanelProxy::OnSpeedBoostOpen>(this));
    m_subs.Add(Send::RegisterMsg<SendType::ADForkliftOpen, &TimePanelProxy::OnADForkliftOpen>(this));
    m_subs.Add(Send::RegisterMsg<SendType::ADTruckOpen, &TimePanelProxy::OnADTruckOpen>(this));
    m_subs.Add(Send::RegisterMsg<SendType::ADCarBack, &TimePanelProxy::OnADCarBack>(this));
    if (engine::GameObject* go = gameObject()) go->SetActive(true);
}

void TimePanelProxy::ClearData() {
    m_subs.Clear();
    if (engine::GameObject* go = gameObject()) go->SetActive(false);
}

void TimePanelProxy::Tick(float deltaTime) {
    engine::GameObject* go = gameObject();
    if (!go || !go->activeInHierarchy()) return;
    curTime += deltaTime;
    if (curTime < refreshTime) return;
    // Starting again from 0 drops the overshoot: with 0.3 s frames the sum reaches 1.2 before a
    // refresh, and the extra 0.2 is not carried over.
    curTime = 0;
    // Hidden rows too: a row shown later starts from a fresh text.
    for (TimeProgressView* view : viewList) view->Refresh();
}

// Null when no row has the type. The message handlers use the result unchecked, so a type they ask
// for must have a row in viewList.
TimeProgressView* TimePanelProxy::GetView(FlyRewardType type) {
    for (TimeProgressView* view : viewList)
        if (view->FLyType == type) return view;
    return nullptr;
}

void TimePanelProxy::OnAutoCollectOpen(bool value) {
    GetView(FlyRewardType::AutoCollect)->Show(value);
}

void TimePanelProxy::OnSpeedBoostOpen(bool value) {
    GetView(FlyRewardType::Boost)->Show(value);
}

void TimePanelProxy::OnADForkliftOpen(bool value) {
    GetView(FlyRewardType::AD_Forklift)->Show(value);
}

void TimePanelProxy::OnADTruckOpen(bool value) {
    GetView(FlyRewardType::AD_Truck)->Show(value);
}

// Any car type other than Truck hides the forklift row.
void TimePanelProxy::OnADCarBack(CarType type) {
    GetView(type == CarType::Truck ? FlyRewardType::AD_Truck : FlyRewardType::AD_Forklift)->Show(false);
}
