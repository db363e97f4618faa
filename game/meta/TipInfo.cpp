/*
 * Picks icon names for tips: one fixed string, while gifts check their type and the factory's map
 * entry, with "chest_16" as fallback.
 */
#include "game/meta/TipInfo.h"

#include "game/data/RefMap.h"
#include "game/data/RefTipGift.h"

std::string TipInfo::GetIconStr(bool, int) const {
    return "tip!03";
}

std::string TipGiftInfo::GetIconStr(bool, int factoryID) const {
    if (refTipGift && refTipGift->TipGiftType == TipGiftType::GoldProduct) {
        const RefMap* map = RefMap::cacheMap.Find(factoryID);
        if (map && map->FactoryType == FactoryType::Crane) return "Upgrade_Treasure";
    }
    return "chest_16";
}
