#pragma once
// The payload of every message id, declared once: MsgSig<id>::Args is the
// tuple of argument types, in order. Senders and handlers are checked
// against it when they are compiled (Send.h), so a message cannot arrive with
// a shape its handlers do not expect.
//
// Ids that carry nothing, and the ids nothing sends or handles, have the
// empty payload. An id with no entry here cannot be sent or subscribed.
#include <cstdint>
#include <functional>
#include <string>
#include <tuple>
#include <utility>

#include "engine/core/Math.h"
#include "game/core/SendType.h"

// Payload types owned by later subsystems. The enumerations are declared with
// the underlying type their definitions use (the compiler rejects a mismatch);
// models and views travel as pointers to them.
enum class AchievementType : int32_t;
enum class BoostType : int32_t;
enum class CarType : int32_t;
enum class CurrencyType : int32_t;
enum class FloorState : int32_t;
enum class MissionType : int32_t;
enum class ShopItemState : int32_t;
class FloorInfo;
class FloorView;
class ProductInfo;
class ShipView;
class TipInfo;

template <SendType Id>
struct MsgSig;  // no definition: an id must be declared below

#define QS_MSG_SIG(Id, ...)                   \
    template <>                               \
    struct MsgSig<SendType::Id> {             \
        using Args = std::tuple<__VA_ARGS__>; \
    }

// A callback run when a camera move ends (may be empty).
using MsgDone = std::function<void()>;

QS_MSG_SIG(TimeUpdate);
QS_MSG_SIG(LoadingProgress, float);  // load progress 0..1
QS_MSG_SIG(SignChane);
QS_MSG_SIG(GradeChange, int, int);
QS_MSG_SIG(ExpChange, int, int, int);
QS_MSG_SIG(GoldChange, double, double);  // change (new - old), new balance
QS_MSG_SIG(ScoreChange);
QS_MSG_SIG(RoleChange);
QS_MSG_SIG(SignDayChange);
QS_MSG_SIG(TryUnLockItem, int);  // item id
QS_MSG_SIG(UnLockItemSuccess, ShopItemState);
QS_MSG_SIG(UseItemChange, int);  // item id
QS_MSG_SIG(TaskComplete);
QS_MSG_SIG(TaskValueChange);
QS_MSG_SIG(ProductProgressChange);
QS_MSG_SIG(FactoryChange);
QS_MSG_SIG(FloorEarnCoin, int, double);  // floor id, amount
QS_MSG_SIG(DiamondChange);
QS_MSG_SIG(TrySetTotalSecondIncome);
QS_MSG_SIG(MissionValueAdd, MissionType, double, int);
QS_MSG_SIG(FloorUnlock);
QS_MSG_SIG(FloorUpgrade, int, int);                               // factory id, floor id
QS_MSG_SIG(ProductMoveComplete, int, std::string, ProductInfo*);  // floor id, product id, product
QS_MSG_SIG(ShowRate, int, int);
QS_MSG_SIG(CheckUnlockTimeChange);
QS_MSG_SIG(FactoryCoinChange, int);
QS_MSG_SIG(ProductInfoChange, int);  // floor id
QS_MSG_SIG(CameraToLastLockFloor);
QS_MSG_SIG(CEOUpgrade);
QS_MSG_SIG(TotalBoostMulChange);
QS_MSG_SIG(BoostBackpackChange);
QS_MSG_SIG(BoostTime, BoostType, int64_t, float);
QS_MSG_SIG(ShowTopClose, std::string);                        // name of the window the close button closes
QS_MSG_SIG(ShowFlyCoin, CurrencyType, engine::Vector3, int);  // kind, start position, count
QS_MSG_SIG(MissionComplete, int);                             // mission id
QS_MSG_SIG(MissionValueChange);
QS_MSG_SIG(MissionTip);
QS_MSG_SIG(FactoryCoinCollect);
QS_MSG_SIG(OpenAutoCollect);
QS_MSG_SIG(OpenBoost);
QS_MSG_SIG(AutoCollectOpen, bool);  // on
QS_MSG_SIG(SpeedBoostOpen, bool);   // on
QS_MSG_SIG(OfflineTimeGain, int64_t);
QS_MSG_SIG(SaveGame);
QS_MSG_SIG(ShowFlyReward);
QS_MSG_SIG(HideFlyReward);
QS_MSG_SIG(HidePortal);
QS_MSG_SIG(RefreshNewWorld);
QS_MSG_SIG(WorldChange, int);
QS_MSG_SIG(ShowPortal);
QS_MSG_SIG(HideTopPanel);
QS_MSG_SIG(ShowTopPanel);
QS_MSG_SIG(CameraClosetChange);
QS_MSG_SIG(NextFactory);
QS_MSG_SIG(PreFactory);
QS_MSG_SIG(ShowNewFloor, FloorInfo*);
QS_MSG_SIG(RefreshFloorView);
QS_MSG_SIG(UnlockFloorSuccess, int, FloorState);  // floor id, state
QS_MSG_SIG(UnlockAllView);
QS_MSG_SIG(FloorPrestigeUpgrade);
QS_MSG_SIG(ResearchRefresh);
QS_MSG_SIG(AchievementProfitChange);
QS_MSG_SIG(AchievementCanComplete);
QS_MSG_SIG(AddAchievement, AchievementType, int, int, int);
QS_MSG_SIG(ShowTip, TipInfo*);
QS_MSG_SIG(LangChange);
QS_MSG_SIG(TryResetTipNew);
QS_MSG_SIG(TryResetTipGuide);
QS_MSG_SIG(RefreshAllFloorGain);
QS_MSG_SIG(NewWorld);
QS_MSG_SIG(ResetWorldLevelChange);
QS_MSG_SIG(TryResetWorld);
QS_MSG_SIG(ShowNextWorld);
QS_MSG_SIG(Reserved74);
QS_MSG_SIG(Reserved75);
QS_MSG_SIG(Reserved76);
QS_MSG_SIG(Reserved77);
QS_MSG_SIG(Reserved78);
QS_MSG_SIG(FocusOn);
QS_MSG_SIG(RefreshDaily);
QS_MSG_SIG(RefreshSecondTime, std::string);  // time left until the next day
QS_MSG_SIG(RemoveAd);
QS_MSG_SIG(RemoveADLimitDayStateChange, bool);
QS_MSG_SIG(RewadPlusCountChange);
QS_MSG_SIG(CameraShake);
QS_MSG_SIG(CloseOtherUpgradeUI, FloorView*);  // the view that stays open
QS_MSG_SIG(ClearAllContainer);
QS_MSG_SIG(ShowContainerEffect);
QS_MSG_SIG(RecycleShip, ShipView*);
QS_MSG_SIG(RefreshShowContainer, int);  // floor id
QS_MSG_SIG(CameraLookPos, engine::Vector3, MsgDone);
QS_MSG_SIG(RefreshWarehouseTip);
QS_MSG_SIG(CameraLookPos_Far, engine::Vector3, MsgDone);
QS_MSG_SIG(ShowSpeedUpTip);
QS_MSG_SIG(ShipClickSpeedUpOpen);
QS_MSG_SIG(GuideShowButton, bool);  // show
QS_MSG_SIG(GuideAllComplete);
QS_MSG_SIG(LimitNotAdMsg);
QS_MSG_SIG(ToNewFactory);
QS_MSG_SIG(OpenADForklift);
QS_MSG_SIG(OpenADTruck);
QS_MSG_SIG(ADForkliftOpen, bool);  // on
QS_MSG_SIG(ADTruckOpen, bool);     // on
QS_MSG_SIG(ADCarBack, CarType);
QS_MSG_SIG(RefreshShowADCar);
QS_MSG_SIG(CollectFreeDiamond);
QS_MSG_SIG(RefreshShowFarmBtn);
QS_MSG_SIG(RefreshLeftPanelLayout);
// Our own id after the fixed ones: the save cannot keep progress.
QS_MSG_SIG(SaveProblem, int);  // engine::StoreProblem

#undef QS_MSG_SIG

template <SendType Id>
using MsgArgsOf = typename MsgSig<Id>::Args;

// Every id from 1 to kSendTypeCount has its payload declared above.
namespace bus_detail {
template <int... I>
constexpr bool EveryIdDeclared(std::integer_sequence<int, I...>) {
    return ((sizeof(MsgArgsOf<static_cast<SendType>(I + 1)>) != 0) && ...);
}
static_assert(EveryIdDeclared(std::make_integer_sequence<int, kSendTypeCount>{}));
}  // namespace bus_detail
