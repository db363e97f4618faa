/*
 * Prices, buys and stores the level of one research row in one factory. The constructor loads the
 * level through SaveKey; Upgrade first asks CanTryUpgrade, then charges CurrencyMgr, saves the new
 * level and sends ResearchRefresh. Common prices are lowered by the ResearchCost bonus that
 * UpgradeMgr sums, so a level gained there can change what other copies cost.
 */
#include "game/economy/UpgradeInfo.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "game/core/Send.h"
#include "game/data/RefLanguage.h"
#include "game/data/RefUpgrade.h"
#include "game/economy/CurrencyMgr.h"
#include "game/economy/EconomyLinks.h"
#include "game/economy/EconomyMath.h"
#include "game/economy/FactoryMgr.h"
#include "game/economy/UpgradeMgr.h"
#include "game/save/LocalSave.h"

namespace {
// The free research level is the rewarded-video bonus of kind FreeUpgrade (6).
constexpr int kFreeUpgradeAdType = 6;

// Default float text: shortest form that reads back ("2", "0.5", "12.5").
std::string FloatText(float value) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(value));
    return buf;
}
}  // namespace

UpgradeInfo::UpgradeInfo(const RefUpgrade* _refUpgrade, int _factoryID)
    : refUpgrade(_refUpgrade), m_facotryID(_factoryID) {
    InitData();
}

// Built from the current factory number on each call, so after SetFactoryID the next SetLv writes
// under the new key, while m_Lv keeps its value until InitData runs again.
std::string UpgradeInfo::SaveKey() const {
    return std::to_string(refUpgrade->Index) + "_" + std::to_string(m_facotryID) + "_UpgradeLv";
}

void UpgradeInfo::InitData() {
    // A negative stored level reads as 0. A level above Max is kept as it is, and IsMax treats it
    // as full.
    m_Lv = std::max(0, LocalSave::GetInt(SaveKey(), 0));
}

void UpgradeInfo::SetLv(int value) {
    m_Lv = value;
    LocalSave::SetInt(SaveKey(), m_Lv);
}

bool UpgradeInfo::IsMax() const {
    return m_Lv >= refUpgrade->Max;
}

float UpgradeInfo::GetLvProgress() const {
    // A row whose Max is 0 or less counts as finished, which also avoids dividing by zero; level 3
    // of 10 gives 0.3.
    return refUpgrade->Max > 0 ? static_cast<float>(m_Lv) / static_cast<float>(refUpgrade->Max) : 1.0f;
}

bool UpgradeInfo::IsUnLock() const {
    if (refUpgrade->WorldID == 0) return true;
    return FactoryMgr::Instance().CurWorldID() == refUpgrade->WorldID;
}

CurrencyType UpgradeInfo::Currency() const {
    return refUpgrade->UpgradeType == UpgradeType::Epic ? CurrencyType::Diamond : CurrencyType::Cash;
}

ActionResult UpgradeInfo::CanTryUpgrade(bool isFree) const {
    if (IsMax()) return ActionResult::Refuse(ActionReason::Max, 0, Currency());
    if (isFree) return ActionResult::Done(0, Currency());
    return CurrencyMgr::Instance().CanSpend(Currency(), GetCost());
}

double UpgradeInfo::CostAtLevel(int lv) const {
    if (refUpgrade->UpgradeType == UpgradeType::Epic) {
        // Linear growth: base 10 and rate 5 at level 3 cost 10 + 5 x 3 = 25. No discount applies
        // to epic rows.
        const float cost =
            static_cast<float>(refUpgrade->BaseCost) + refUpgrade->GrindRate * static_cast<float>(lv);
        return EconomyMath::Finite(static_cast<double>(cost), "research cost");
    }
    // The whole part of x sets the power of ten and the fraction scales it from 1 up to just under
    // 2. With rate 1 and lv 4, x = 2 x 5 x 0.43 = 4.3, so the factor is 10^4 x 1.3 = 13000.
    const float x = 2.0f * refUpgrade->GrindRate * (static_cast<float>(lv + 1) * 0.43f);
    const float whole = std::trunc(x);
    const float frac = std::fmod(x, 1.0f);
    // The discount is a fraction taken from the factory being shown: 0.1 leaves 90% of the price.
    // The copy's own factory sets only the scale below, ten more powers of ten for each factory
    // after the first.
    const float discount =
        UpgradeMgr::Instance().GetProfit(ProfitType::ResearchCost, FactoryMgr::Instance().CurFactoryID());
    const double price = static_cast<double>(refUpgrade->BaseCost) *
                         EconomyMath::Pow10((m_facotryID - 1) * 10) *
                         EconomyMath::Pow10(static_cast<int>(whole)) * (1.0 + static_cast<double>(frac)) *
                         (1.0 - static_cast<double>(discount));
    return EconomyMath::Finite(price, "research cost");
}

float UpgradeInfo::GetProfit(int _lv) const {
    return refUpgrade->Profit * static_cast<float>(_lv == 0 ? m_Lv : _lv);
}

std::string UpgradeInfo::GetProfitStr(int _lv) const {
    const float p = GetProfit(_lv);
    switch (refUpgrade->ProfitType) {
        case ProfitType::ConveyorSpeed:
        case ProfitType::ProductPrice:
        case ProfitType::Efficiency:
        case ProfitType::Revenue:
        case ProfitType::GoldProduct:
            // Rounded to a whole percent, so 0.125 shows as +13%, while the FloatText cases below
            // keep the decimals and show 12.5.
            return "+" + std::to_string(std::llround(static_cast<double>(p) * 100.0)) + "%";
        case ProfitType::DoubleIncomeTime:
        case ProfitType::BoostTime:
            return "+" + FloatText(p) + " " + RefLanguage::GetValue("min");
        case ProfitType::ResearchCost:
            return "-" + FloatText(p * 100.0f) + "%";
        case ProfitType::FreeCash:
            return "+" + FloatText(p * 100.0f) + "%";
    }
    return "";
}

ActionResult UpgradeInfo::Upgrade(bool isFree) {
    const ActionResult check = CanTryUpgrade(isFree);
    if (!check) return check;
    if (!isFree) {
        auto& currency = CurrencyMgr::Instance();
        // Payment comes before the level changes, so a refused payment returns with the level and
        // its save untouched.
        const ActionResult paid = Currency() == CurrencyType::Diamond ? currency.MinusDiamond(check.cost)
                                                                      : currency.MinusCoin(check.cost);
        if (!paid) return paid;
    }
    SetLv(m_Lv + 1);
    Send::SendMsg<SendType::ResearchRefresh>();
    return check;
}

bool UpgradeInfo::CanFreeUpgradeCount() const {
    // Offered only when the player cannot pay for the level. IsMax needs its own test because
    // CanUpgrade is also false at the top level.
    return !EconomyLinks::IsMaxRewardPlusCount(kFreeUpgradeAdType) && IsUnLock() && !IsMax() && !CanUpgrade();
}
