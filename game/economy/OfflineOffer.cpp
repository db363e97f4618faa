#include "game/economy/OfflineOffer.h"

#include "game/economy/CurrencyMgr.h"
#include "game/economy/EconomyMath.h"

void OfflineOffer::Open(int64_t _offTime, double incomePerSecond) {
    offTime = _offTime;
    reward = EconomyMath::Finite(incomePerSecond * static_cast<double>(_offTime), "offline reward");
    collectedMul = 0;
    m_open = reward > 0;
}

bool OfflineOffer::Collect(int mul) {
    if (!Available()) return false;
    m_open = false;
    collectedMul = mul;
    CurrencyMgr::Instance().AddCoin(EconomyMath::Finite(reward * mul, "offline reward"));
    return true;
}

bool OfflineOffer::CollectDiamond(std::string& message) {
    if (!Available()) {
        message = "Nothing to collect";
        return false;
    }
    auto& currency = CurrencyMgr::Instance();
    if (currency.Diamond() < diamondCost) {
        message = "Not much diamonds";
        return false;
    }
    currency.AddDiamond(-static_cast<double>(diamondCost));
    return Collect(3);
}
