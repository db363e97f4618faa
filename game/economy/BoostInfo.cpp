/*
 * Keeps the saved stock of one boost row: each change goes through SetBoostBackpack, and using
 * items turns stock into time on the BoostMgr timer of the row's type.
 */
#include "game/economy/BoostInfo.h"

#include "engine/core/Log.h"
#include "game/core/Send.h"
#include "game/data/RefBoost.h"
#include "game/economy/BoostMgr.h"
#include "game/save/LocalSave.h"

BoostInfo::BoostInfo(const RefBoost* _ref) : index(_ref->Index), refBoost(_ref) {
    m_boostBackpack = LocalSave::GetInt(BOOST_BACKPACK_KEY + std::to_string(index), 0);
}

void BoostInfo::SetBoostBackpack(int value) {
    m_boostBackpack = value;
    LocalSave::SetInt(BOOST_BACKPACK_KEY + std::to_string(index), m_boostBackpack);
    Send::SendMsg<SendType::BoostBackpackChange>();
}

ActionResult BoostInfo::CanUse(int count) const {
    // A negative count is refused as well, since subtracting it would raise the stock; a count of
    // 0 passes.
    if (count < 0 || m_boostBackpack - count < 0) return ActionResult::Refuse(ActionReason::NoBoostsLeft);
    return ActionResult::Done();
}

ActionResult BoostInfo::Use(int count) {
    const ActionResult check = CanUse(count);
    if (!check) {
        engine::Log::Error("Not much boost_" + std::to_string(index));
        return check;
    }
    SetBoostBackpack(m_boostBackpack - count);
    // The cast comes before the multiplication, so the product is computed in 64 bits.
    BoostMgr::Instance().AddTime(refBoost->BoostType, static_cast<int64_t>(refBoost->Time) * count);
    return check;
}

void BoostInfo::Add(bool showTip) {
    (void)showTip;
    SetBoostBackpack(m_boostBackpack + 1);
}
