/*
 * Decides which factory scene is on screen and passes bus messages and the frame tick to it. Each
 * factory gets one FactoryView, cached in factoryViewDic by FactoryID and bound again whenever
 * that factory returns. InitFactory follows the current factory of FactoryMgr, NextFactor steps to
 * a neighbour, and both build through CreateView. lastFactoryInfo remembers the model bound last,
 * so asking for the same one again does nothing until it is reset. An old view is always emptied
 * before the next is bound.
 */
#include "game/view/FactoryViewMgr.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "game/core/ObjectPool.h"
#include "game/core/Send.h"
#include "game/data/RefMap.h"
#include "game/economy/FactoryInfo.h"
#include "game/economy/FactoryMgr.h"
#include "game/economy/FloorInfo.h"
#include "game/logistics/ShipMgr.h"
#include "game/save/SaveMgr.h"
#include "game/ui/SwitchWindow.h"
#include "game/ui/WindowMgr.h"
#include "game/view/FactoryView.h"
#include "game/view/FloorView.h"
#include "game/view/LockCtrl.h"
#include "game/view/ViewComponents.h"

namespace {}  // namespace

FactoryViewMgr::FactoryViewMgr() = default;
FactoryViewMgr::~FactoryViewMgr() = default;

// Messages are subscribed last, so those sent while the first view is being built do not reach the
// handlers below.
void FactoryViewMgr::Init() {
    ViewComponents::Register();
    InitFactory();
    InitMsg();
}

void FactoryViewMgr::InitMsg() {
    m_subs.Add(Send::RegisterMsg<SendType::PreFactory, &FactoryViewMgr::OnPreFactory>(this));
    m_subs.Add(Send::RegisterMsg<SendType::NextFactory, &FactoryViewMgr::OnNextFactory>(this));
    m_subs.Add(Send::RegisterMsg<SendType::GoldChange, &FactoryViewMgr::OnCurrencyChange>(this));
    m_subs.Add(Send::RegisterMsg<SendType::DiamondChange, &FactoryViewMgr::OnCurrencyChange>(this));
    m_subs.Add(Send::RegisterMsg<SendType::WorldChange, &FactoryViewMgr::OnWorldChange>(this));
    m_subs.Add(Send::RegisterMsg<SendType::FactoryChange, &FactoryViewMgr::OnFactoryChange>(this));
    m_subs.Add(Send::RegisterMsg<SendType::FloorUnlock, &FactoryViewMgr::OnFloorUnlock>(this));
    m_subs.Add(Send::RegisterMsg<SendType::ShowNewFloor, &FactoryViewMgr::OnShowNewFloor>(this));
    m_subs.Add(Send::RegisterMsg<SendType::FloorUpgrade, &FactoryViewMgr::OnFloorUpgrade>(this));
    m_subs.Add(Send::RegisterMsg<SendType::UnlockAllView, &FactoryViewMgr::OnUnlockAllView>(this));
    m_subs.Add(Send::RegisterMsg<SendType::FloorEarnCoin, &FactoryViewMgr::OnFloorEarnCoin>(this));
    m_subs.Add(Send::RegisterMsg<SendType::SpeedBoostOpen, &FactoryViewMgr::OnSpeedBoostOpen>(this));
    m_subs.Add(Send::RegisterMsg<SendType::ADForkliftOpen, &FactoryViewMgr::OnADForkliftOpen>(this));
    m_subs.Add(Send::RegisterMsg<SendType::RefreshFloorView, &FactoryViewMgr::OnRefreshFloorView>(this));
    m_subs.Add(
        Send::RegisterMsg<SendType::CheckUnlockTimeChange, &FactoryViewMgr::OnCheckUnlockTimeChange>(this));
    m_subs.Add(
        Send::RegisterMsg<SendType::RefreshAllFloorGain, &FactoryViewMgr::OnRefreshAllFloorGain>(this));
    m_subs.Add(
        Send::RegisterMsg<SendType::CloseOtherUpgradeUI, &FactoryViewMgr::OnCloseOtherUpgradeUI>(this));
    m_subs.Add(
        Send::RegisterMsg<SendType::FloorPrestigeUpgrade, &FactoryViewMgr::OnFloorPrestigeUpgrade>(this));
    m_subs.Add(
        Send::RegisterMsg<SendType::RefreshShowContainer, &FactoryViewMgr::OnRefreshShowContainer>(this));
    m_subs.Add(
        Send::RegisterMsg<SendType::ProductMoveComplete, &FactoryViewMgr::OnProductMoveComplete>(this));
}

void FactoryViewMgr::m_Update() {
    if (currentFactoryView) currentFactoryView->m_Update();
}

// Compares model pointers, not IDs. Does nothing when there is no current factory or when its
// model is the one already bound, so repeated change messages cost nothing.
void FactoryViewMgr::InitFactory() {
    FactoryMgr& mgr = FactoryMgr::Instance();
    FactoryInfo* info = mgr.GetCurrentFactory();
    if (!info || info == lastFactoryInfo) return;
    // Another factory became current without a switch (a jump, a world
    // reset): the view on screen goes before the new one is built, so the
    // clean-up of the old one cannot touch the new one's delayed calls.
    if (currentFactoryView && currentFactoryView->factoryInfo != info)
        currentFactoryView->HideFactoryView(false, false);
    if (FactoryView* view = CreateView(info, mgr.CurFactoryID(), false, false, nullptr))
        currentFactoryView = view;
}

// Returns null in three cases: no model, the model already bound, or no object from the pool. The
// map name matters only the first time a factory is shown; later calls reuse the cached view with
// its object. Without a map entry, DEFAULT_MAP is used.
FactoryView* FactoryViewMgr::CreateView(FactoryInfo* factoryInfo, int factoryID, bool isShowAnim,
                                        bool isRight, std::function<void()> action) {
    if (!factoryInfo || factoryInfo == lastFactoryInfo) return nullptr;
    const RefMap* map = FactoryMgr::Instance().GetMapFromID(factoryID);
    FactoryView* view = GetFactoryView(factoryInfo->FactoryID);
    if (!view) {
        const std::string name = map ? map->MapName : DEFAULT_MAP;
        engine::GameObject* go = ObjectPool::Instance().Get(FACTORY_PATH, name, false);
        if (!go) return nullptr;
        auto made = std::make_unique<FactoryView>(go);
        view = made.get();
        // The dictionary owns the view; currentFactoryView is a plain pointer to it, so an entry
        // must not be removed while it is on screen.
        factoryViewDic[factoryInfo->FactoryID] = std::move(made);
    }
    // Set after the pool request, so a failed build leaves the old value, and before SetData, so a
    // nested request for the same model stops at the check above.
    lastFactoryInfo = factoryInfo;
    view->SetData(factoryInfo, isShowAnim, isRight, std::move(action));
    return view;
}

// Steps to the neighbouring factory, or leaves things as they are when there is none. If the new
// scene cannot be built, the old one is bound again and the current factory ID stays unchanged.
void FactoryViewMgr::NextFactor(bool isNext) {
    if (inChange) return;
    // Requested before the neighbour is looked up, so a step that leads nowhere still saves.
    SaveMgr::Instance()->CoSaveData();
    FactoryMgr& mgr = FactoryMgr::Instance();
    // No factory that way: nothing changes.
    FactoryInfo* info = mgr.GetNextFactory(isNext);
    // A FactoryID of 0 counts as no factory. Returning before inChange is set leaves the next
    // request free to run.
    if (!info || info->FactoryID == 0) return;
    inChange = true;
    FactoryView* previous = currentFactoryView;
    FactoryInfo* previousInfo = previous ? previous->factoryInfo : nullptr;
    // Hidden before the new view is built because ClearData stops delayed calls in the shared
    // TimeDelayCtrl, which would otherwise hit those of the new scene.
    if (previous) previous->HideFactoryView(false, isNext);
    // The callback is run by FactoryView::Show, inside SetData. When CreateView returns null it
    // never runs, and the reset at the end of this method clears inChange instead.
    FactoryView* view = CreateView(info, info->FactoryID, true, isNext, [this] { inChange = false; });
    if (view) {
        currentFactoryView = view;
        // The ID changes only once the view exists. If this leads to a FactoryChange message,
        // InitFactory finds the model equal to lastFactoryInfo and returns.
        mgr.SetCurFactoryID(info->FactoryID);
    } else if (previous && previousInfo) {
        // The new map could not be built: the factory on screen comes back.
        lastFactoryInfo = previousInfo;
        // Bound directly, since CreateView would refuse a model equal to lastFactoryInfo.
        previous->SetData(previousInfo, false, isNext, nullptr);
    }
    inChange = false;
}

void FactoryViewMgr::RefreshUI() {
    if (currentFactoryView) currentFactoryView->RefreshUI();
}

FactoryView* FactoryViewMgr::GetFactoryView(int factoryID) const {
    auto it = factoryViewDic.find(factoryID);
    return it == factoryViewDic.end() ? nullptr : it->second.get();
}

// The switch waits until the fade window runs the callback. Without a fade window the request is
// dropped.
void FactoryViewMgr::OnPreFactory() {
    if (SwitchWindow* fade = SwitchWindow::Instance()) fade->OpenWindow([this] { NextFactor(false); });
}

void FactoryViewMgr::OnNextFactory() {
    if (SwitchWindow* fade = SwitchWindow::Instance()) fade->OpenWindow([this] { NextFactor(true); });
}

void FactoryViewMgr::OnCurrencyChange() {
    RefreshUI();
}

// Clears the cached views but keeps them, so InitFactory can bind one again by FactoryID. With
// currentFactoryView null, InitFactory also skips hiding a view that was just cleared.
void FactoryViewMgr::OnWorldChange() {
    for (auto& [id, view] : factoryViewDic) view->ClearData();
    // Every view is cleared, the one on screen too: the current factory's
    // view is built again even when it is the same model as before.
    currentFactoryView = nullptr;
    lastFactoryInfo = nullptr;
    InitFactory();
}

void FactoryViewMgr::OnFactoryChange() {
    InitFactory();
}

void FactoryViewMgr::OnFloorUnlock() {
    if (currentFactoryView) currentFactoryView->CreateFloorView();
}

void FactoryViewMgr::OnShowNewFloor(FloorInfo* /*floor*/) {
    // The new-floor window of the upgrade windows takes the floor here (its
    // SetData); until it exists the window manager reports it missing.
    WindowMgr::Instance().OpenWindow("NewFloorWindow");
}

// All floors are refreshed first, then the upgraded one gets its own call. The floor ID is looked
// up in the scene on screen; without a view there, the second call does nothing.
void FactoryViewMgr::OnFloorUpgrade(int /*factoryID*/, int floorID) {
    if (!currentFactoryView) return;
    currentFactoryView->RefreshFloor();
    currentFactoryView->FloorUpgrade(floorID);
}

void FactoryViewMgr::OnUnlockAllView() {
    if (!currentFactoryView) return;
    // Views come first, because RefreshFloor passes over unlocked floors that have none.
    currentFactoryView->CreateFloorView();
    currentFactoryView->RefreshFloor();
}

// Affects the display only: a gain on a floor without a view on screen shows nothing.
void FactoryViewMgr::OnFloorEarnCoin(int floorID, double gain) {
    if (!currentFactoryView) return;
    if (FloorView* view = currentFactoryView->GetFloorViewWithID(floorID)) view->ShowEarn(gain);
}

void FactoryViewMgr::OnSpeedBoostOpen() {
    if (currentFactoryView) currentFactoryView->RefreshSpeed();
}

void FactoryViewMgr::OnADForkliftOpen(bool /*open*/) {
    // The helicopter frame (HeliFrameProxy.SetActive) shows or hides here.
}

void FactoryViewMgr::OnRefreshFloorView() {
    RefreshUI();
}

void FactoryViewMgr::OnCheckUnlockTimeChange() {
    if (currentFactoryView) currentFactoryView->RefreshUnlock();
}

void FactoryViewMgr::OnRefreshAllFloorGain() {
    if (currentFactoryView) currentFactoryView->RefreshAllFloorIncome();
}

// The sender passes its own view, which stays open while the others close.
void FactoryViewMgr::OnCloseOtherUpgradeUI(FloorView* floorView) {
    if (currentFactoryView) currentFactoryView->CloseOtherUpgradeUI(floorView);
}

void FactoryViewMgr::OnFloorPrestigeUpgrade() {
    if (currentFactoryView) currentFactoryView->RefreshFloor();
}

void FactoryViewMgr::OnRefreshShowContainer(int floorID) {
    if (!currentFactoryView) return;
    if (FloorView* view = currentFactoryView->GetFloorViewWithID(floorID)) view->RefreshShowContainer();
}

void FactoryViewMgr::OnProductMoveComplete(int /*floorID*/, const std::string& /*productID*/,
                                           ProductInfo* /*product*/) {
    if (!currentFactoryView) engine::Log::Error("current Factory View is null!");
}

// Builds a snapshot of the state on screen. With no current view it holds just "current" as null,
// "inChange" and "cachedViews", so a reader must not expect the other keys.
nlohmann::json FactoryViewMgr::Dump() const {
    nlohmann::json out;
    const FactoryView* view = currentFactoryView;
    out["current"] =
        view && view->factoryInfo ? nlohmann::json(view->factoryInfo->FactoryID) : nlohmann::json();
    out["inChange"] = inChange;
    nlohmann::json cached = nlohmann::json::array();
    for (const auto& [id, v] : factoryViewDic) cached.push_back(id);
    out["cachedViews"] = cached;
    if (!view) return out;
    out["map"] = view->ItemGO ? view->ItemGO->name : "";
    nlohmann::json floors = nlohmann::json::array();
    for (const auto& [id, floor] : view->floorViewDic) {
        const FloorInfo* info = floor->floorInfo;
        if (!info) continue;
        floors.push_back({{"floorID", id},
                          {"level", info->Level()},
                          {"containers", info->ContainerCount()},
                          {"panelOpen", info->IsOpenUpgradeUI},
                          {"earnPopups", floor->earnProxyList.size()}});
    }
    out["floors"] = floors;
    // Dereferenced without a check because the FactoryView constructor always makes the lock
    // controller; the same holds for shipMgr below.
    const LockCtrl& lock = *view->lockCtrl;
    nlohmann::json panel;
    const bool shown = lock.ItemGO && lock.ItemGO->activeSelf();
    panel["shown"] = shown;
    // A hidden panel, or one without a floor, reports "shown" alone.
    if (shown && lock.floorInfo) {
        const engine::Vector3 p = lock.ItemGO->transform().position();
        panel["floorID"] = lock.floorInfo->FloorID();
        panel["state"] = FloorStateName(lock.floorInfo->State);
        // Centimetres are enough to see where it stands.
        auto cm = [](float v) { return std::round(static_cast<double>(v) * 100) / 100; };
        // Each coordinate is rounded to two decimals: 1.236 becomes 123.6, then 124, then 1.24.
        panel["position"] = {cm(p.x), cm(p.y), cm(p.z)};
        panel["affordable"] = lock.btnUnlock ? lock.btnUnlock->interactable : false;
    }
    out["lockPanel"] = panel;
    out["ships"] = view->shipMgr->Dump();
    return out;
}
