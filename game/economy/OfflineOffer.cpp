/*
 * Holds one offer and pays it out through CurrencyMgr; the plain and the diamond route both end in
 * Collect, which closes it.
 */
#include "game/economy/OfflineOffer.h"

#include "game/economy/CurrencyMgr.h"
#include "game/economy/EconomyMath.h"

void OfflineOffer::Open(int64_t _offTime, double incomePerSecond) {
    offTime = _offTime;
    reward = EconomyMath::Finite(incomePerSecond * static_cast<double>(_offTime), "offline reward");
    collectedMul = 0;
    // A reward of 0 or less, as from a negative time away, leaves the offer closed.
    m_open = reward > 0;
}

ActionResult OfflineOffer::CanCollect() const {
    if (!Available()) return ActionResult::Refuse(ActionReason::NothingToCollect);
    return ActionResult::Done();
}

ActionResult OfflineOffer::Collect(int mul) {
    const ActionResult check = CanCollect();
    if (!check) return check;
    // Closed before the cash is added, so a further call is refused.
    m_open = false;
    collectedMul = mul;
    CurrencyMgr::Instance().AddCoin(EconomyMath::Finite(reward * mul, "offline reward"));
    return check;
}

ActionResult OfflineOffer::CanCollectDiamond() const {
    if (ActionResult open = CanCollect(); !open) return open;
    return CurrencyMgr::Instance().CanSpend(CurrencyType::Diamond, static_cast<double>(diamondCost));
}

ActionResult OfflineOffer::CollectDiamond() {
    const ActionResult check = CanCollectDiamond();
    if (!check) return check;
    // The diamonds go first: a failed payment returns here with the offer still open.
    if (ActionResult paid = CurrencyMgr::Instance().MinusDiamond(check.cost); !paid) return paid;
    Collect(3);
    return check;
}
