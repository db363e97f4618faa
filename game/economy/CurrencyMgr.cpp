/*
 * Holds the two balances and lets a change through only after it is made finite, checked against
 * the balance and rounded. The Add and Minus methods ask CanSpend, then hand the new total to
 * SetGold or SetDiamond, which save it before sending the change message. Cash movements also
 * report to the missions, after the balance is stored; diamond movements do not.
 */
#include "game/economy/CurrencyMgr.h"

#include <cmath>

#include "engine/core/Log.h"
#include "game/core/Send.h"
#include "game/data/RefEnums.h"
#include "game/economy/EconomyMath.h"
#include "game/save/LocalSave.h"

void CurrencyMgr::Init() {
    // Fills the fields directly, because the setters would save again and send change messages
    // during loading.
    m_gold = EconomyMath::WholeAmount(LocalSave::ParseDouble(LocalSave::GetString(GOLD, "0")), "Gold");
    m_diamond =
        EconomyMath::WholeAmount(LocalSave::ParseDouble(LocalSave::GetString(DIAMOND_KEY, "0")), "Diamond");
}

void CurrencyMgr::SetGold(double value) {
    const double safe = EconomyMath::Finite(value, "Gold");
    const double rounded = EconomyMath::RoundHalfEven(safe);
    // The sign is tested after rounding: -0.4 becomes zero and passes, while -0.6 becomes -1 and
    // is refused.
    if (rounded < 0) {
        engine::Log::Error("Gold refused: " + LocalSave::FormatWhole(rounded) + " is below 0");
        return;
    }
    // Measured before rounding: going from 10 to 12.4 reports about 2.4 while 12 is stored.
    const double delta = EconomyMath::Finite(safe - m_gold, "Gold change");
    m_gold = rounded + 0.0;  // -0 (from -0.5) is stored as 0
    LocalSave::SetDoubleWhole(GOLD, m_gold);
    Send::SendMsg<SendType::GoldChange>(delta, m_gold);
}

void CurrencyMgr::SetDiamond(double value) {
    const double rounded = EconomyMath::WholeAmount(value, "Diamond");
    if (rounded < 0) {
        engine::Log::Error("Diamond refused: " + LocalSave::FormatWhole(rounded) + " is below 0");
        return;
    }
    m_diamond = rounded + 0.0;
    LocalSave::SetDoubleWhole(DIAMOND_KEY, m_diamond);
    Send::SendMsg<SendType::DiamondChange>();
}

ActionResult CurrencyMgr::CanSpend(CurrencyType currency, double value) const {
    // A price equal to the balance passes, so the balance can be spent down to exactly 0.
    if (value > Balance(currency))
        return ActionResult::Refuse(
            currency == CurrencyType::Diamond ? ActionReason::NotMuchDiamonds : ActionReason::NotMuchCash,
            value, currency);
    return ActionResult::Done(value, currency);
}

ActionResult CurrencyMgr::Short(const char* what, CurrencyType currency, double value) const {
    engine::Log::Error(std::string(what) + " refused: " + LocalSave::FormatDouble(value) + " asked, " +
                       LocalSave::FormatWhole(Balance(currency)) + " held");
    // Asks again only to build the refusal with its reason and price; callers come here after
    // CanSpend has refused the same value.
    return CanSpend(currency, value);
}

ActionResult CurrencyMgr::AddCoin(double value) {
    value = EconomyMath::Finite(value, "AddCoin");
    // The sign is turned so a negative addition is checked as a spend: adding -30 to 20 asks for
    // 30 and is refused, while a positive addition asks for a negative amount and passes.
    if (CanSpend(CurrencyType::Cash, -value).IsRefused()) return Short("AddCoin", CurrencyType::Cash, -value);
    SetGold(m_gold + value);
    Send::SendMsg<SendType::MissionValueAdd>(MissionType::Earn, value, 0);
    return ActionResult::Done();
}

ActionResult CurrencyMgr::MinusCoin(double value) {
    value = EconomyMath::Finite(value, "MinusCoin");
    ActionResult result = CanSpend(CurrencyType::Cash, value);
    if (result.IsRefused()) return Short("MinusCoin", CurrencyType::Cash, value);
    SetGold(m_gold - value);
    Send::SendMsg<SendType::MissionValueAdd>(MissionType::Spend, std::fabs(value), 0);
    return result;
}

ActionResult CurrencyMgr::AddDiamond(double value) {
    value = EconomyMath::Finite(value, "AddDiamond");
    if (CanSpend(CurrencyType::Diamond, -value).IsRefused())
        return Short("AddDiamond", CurrencyType::Diamond, -value);
    SetDiamond(m_diamond + value);
    return ActionResult::Done();
}

ActionResult CurrencyMgr::MinusDiamond(double value) {
    value = EconomyMath::Finite(value, "MinusDiamond");
    ActionResult result = CanSpend(CurrencyType::Diamond, value);
    if (result.IsRefused()) return Short("MinusDiamond", CurrencyType::Diamond, value);
    SetDiamond(m_diamond - value);
    return result;
}
