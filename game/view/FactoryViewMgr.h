#pragma once
// FactoryViewMgr: the 3D port of the current factory. It keeps one
// FactoryView per factory ever shown (reused for the life of the process),
// makes one current, switches factory behind the fade window, rebuilds the
// port on a world change, and forwards the bus messages that concern the
// port to the current view. Launch initialises it after every model exists
// (before the camera) and ticks it after the economy.
//
//   Init / Clear .... the current factory's view, then the messages
//   CreateView ...... build or reuse the view of a factory model
//   NextFactor ...... move to the next / previous factory (behind the fade)
//   m_Update ........ the current view's tick
//   handlers ........ one per message, each a no-op without a current view
//                     (ProductInfoChange and UnlockFloorSuccess change nothing
//                     on the port, so they are not subscribed)
//   Dump ............ the port as quayside-sim reports it
#include <functional>
#include <map>
#include <memory>

#include <nlohmann/json_fwd.hpp>

#include "game/core/Singleton.h"
#include "game/core/Subscription.h"
#include "game/data/RefEnums.h"

class FactoryInfo;
class FactoryView;
class FloorInfo;
class FloorView;
class ProductInfo;

class FactoryViewMgr : public Singleton<FactoryViewMgr> {
public:
    // Height of one floor slot in world units, handed to every new floor view.
    static constexpr float FLOOR_HEIGHT = 2.4f;
    // Pool folder of the factory maps, and the map used when a factory has no map row.
    static constexpr const char* FACTORY_PATH = "Factory";
    static constexpr const char* DEFAULT_MAP = "Factory_1_1";

    FactoryViewMgr();
    ~FactoryViewMgr();

    // Factory id -> its view; views stay for the life of the process.
    std::map<int, std::unique_ptr<FactoryView>> factoryViewDic;
    FactoryView* currentFactoryView = nullptr;
    FactoryInfo* lastFactoryInfo = nullptr;
    bool inChange = false;

    void Init();
    void InitMsg();
    void Clear() { ClearMsg(); }
    void ClearMsg() { m_subs.Clear(); }
    void m_Update();

    // The current factory's view (made current when it can be built).
    void InitFactory();
    // The view of `factoryInfo`, made or reused and bound to it; null when the
    // model is the one shown already, or when its map cannot be built.
    FactoryView* CreateView(FactoryInfo* factoryInfo, int factoryID, bool isShowAnim, bool isRight,
                            std::function<void()> action);
    // Switches to the next (true) or previous factory. Nothing without such a
    // factory; when the new view cannot be built the current one comes back.
    void NextFactor(bool isNext);
    void RefreshUI();

    FactoryView* GetCurFactoryView() const { return currentFactoryView; }
    FactoryView* GetFactoryView(int factoryID) const;

    nlohmann::json Dump() const;

private:
    void OnPreFactory();
    void OnNextFactory();
    void OnCurrencyChange();
    void OnWorldChange();
    void OnFactoryChange();
    void OnFloorUnlock();
    void OnShowNewFloor(FloorInfo* floor);
    void OnFloorUpgrade(int factoryID, int floorID);
    void OnUnlockAllView();
    void OnFloorEarnCoin(int floorID, double gain);
    void OnSpeedBoostOpen();
    void OnADForkliftOpen(bool open);
    void OnRefreshFloorView();
    void OnCheckUnlockTimeChange();
    void OnRefreshAllFloorGain();
    void OnCloseOtherUpgradeUI(FloorView* floorView);
    void OnFloorPrestigeUpgrade();
    void OnRefreshShowContainer(int floorID);
    void OnProductMoveComplete(int floorID, const std::string& productID, ProductInfo* product);

    Subscriptions m_subs;
};
