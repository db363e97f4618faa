#include "game/economy/CurrencyMgr.h"

#include <cmath>

#include "game/core/Send.h"
#include "game/data/RefEnums.h"
#include "game/economy/EconomyMath.h"
#include "game/save/LocalSave.h"

void CurrencyMgr::Init() {
    m_gold = EconomyMath::WholeAmount(LocalSave::ParseDouble(LocalSave::GetString(GOLD, "0")), "Gold");
    m_diamond =
        EconomyMath::WholeAmount(LocalSave::ParseDouble(LocalSave::GetString(DIAMOND_KEY, "0")), "Diamond");
}

void CurrencyMgr::SetGold(double value) {
    const double safe = EconomyMath::Finite(value, "Gold");
    const double delta = EconomyMath::Finite(safe - m_gold, "Gold change");
    m_gold = EconomyMath::RoundHalfEven(safe);
    LocalSave::SetDoubleWhole(GOLD, m_gold);
    Send::SendMsg<SendType::GoldChange>(delta, m_gold);
}

void CurrencyMgr::SetDiamond(double value) {
    m_diamond = EconomyMath::WholeAmount(value, "Diamond");
    LocalSave::SetDoubleWhole(DIAMOND_KEY, m_diamond);
    Send::SendMsg<SendType::DiamondChange>();
}

void CurrencyMgr::AddCoin(double value) {
    value = EconomyMath::Finite(value, "AddCoin");
    SetGold(m_gold + value);
    Send::SendMsg<SendType::MissionValueAdd>(MissionType::Earn, value, 0);
}

void CurrencyMgr::MinusCoin(double value) {
    value = EconomyMath::Finite(value, "MinusCoin");
    SetGold(m_gold - value);
    Send::SendMsg<SendType::MissionValueAdd>(MissionType::Spend, std::fabs(value), 0);
}

void CurrencyMgr::AddDiamond(double value) {
    SetDiamond(m_diamond + EconomyMath::Finite(value, "AddDiamond"));
}

void CurrencyMgr::MinusDiamond(double value) {
    SetDiamond(m_diamond - EconomyMath::Finite(value, "MinusDiamond"));
}
