/*
 * Keeps the CEOs, draws the next hire by weight and sums the skill additions of all CEOs by type.
 * A hire pays and counts first, then calls the chosen CEO's Upgrade(true); the CEOUpgrade message
 * from there comes back to OnCEOUpgrade, which rebuilds the sums. GetTypeAddition reads only those
 * sums, so any level change that sends no message needs a RefreshAddition after it.
 */
#include "game/economy/CEOMgr.h"

#include "game/core/Send.h"
#include "game/core/ToolMgr.h"
#include "game/data/RefCEO.h"
#include "game/data/RefCEOSkill.h"
#include "game/economy/CurrencyMgr.h"
#include "game/save/LocalSave.h"

void CEOMgr::Init() {
    m_hireCount = std::max(0, LocalSave::GetInt(HIRE_CEO_COUNT_KEY, 0));
    // Destroys the earlier CEOInfo objects, so pointers obtained from GetInfo or a HireResult do
    // not survive a second Init.
    infoList.clear();
    for (const auto& [key, row] : RefCEO::cacheMap) {
        (void)key;
        infoList.push_back(std::make_unique<CEOInfo>(RefCEO::Row(row)));
    }
    RefreshAddition();
    InitMsg();
}

void CEOMgr::InitMsg() {
    m_subs.Add(Send::RegisterMsg<SendType::CEOUpgrade, &CEOMgr::OnCEOUpgrade>(this));
}

void CEOMgr::ClearMsg() {
    m_subs.Clear();
}

void CEOMgr::SetHireCount(int value) {
    m_hireCount = value;
    LocalSave::SetInt(HIRE_CEO_COUNT_KEY, m_hireCount);
}

double CEOMgr::GetHireCost(int buidingID) const {
    // A hire count of 3 asks 60 diamonds; a count of 0 makes the hire cost nothing.
    return 20.0 * (buidingID == 0 ? m_hireCount : buidingID);
}

bool CEOMgr::CanHire(int buidingID) const {
    return CurrencyMgr::Instance().Diamond() >= GetHireCost(buidingID);
}

ActionResult CEOMgr::CanTryHire(bool fix) const {
    if (!HasCEOLock()) return ActionResult::Refuse(ActionReason::EveryCEOHired, 0, CurrencyType::Diamond);
    if (fix) return ActionResult::Done(0, CurrencyType::Diamond);
    return CurrencyMgr::Instance().CanSpend(CurrencyType::Diamond, GetHireCost(0));
}

HireResult CEOMgr::RandomHire(bool fix) {
    HireResult result{CanTryHire(fix)};
    if (!result) return result;
    // CanTryHire has just confirmed a CEO below level 1, so this list ends up with at least one
    // entry and back() below is valid.
    std::vector<CEOInfo*> candidates;
    int weightSum = 0;
    for (const auto& info : infoList)
        if (info->Lv() <= 0) {
            candidates.push_back(info.get());
            weightSum += std::max(0, info->GetRefCEO().Probability);
        }
    if (!fix) {
        if (ActionResult paid = CurrencyMgr::Instance().MinusDiamond(result.cost); !paid) return {paid};
        SetHireCount(m_hireCount + 1);
    }
    CEOInfo* chosen = nullptr;
    // A paid hire has already raised the count, so the first one sees 1 here.
    if (m_hireCount == 1) {
        chosen = infoList.front().get();
        // The table's first CEO may already have been hired for free; then the draw decides.
        if (chosen->Lv() > 0) chosen = nullptr;
    }
    if (!chosen) {
        // Weights 5, 3 and 2 sum to 10; r = 6 passes the first (5) and stops at the second (8).
        // When all weights are 0, no running sum reaches 1 and the last candidate is taken.
        const int r = weightSum > 0 ? ToolMgr::RangeWithMax(1, weightSum) : 1;
        int running = 0;
        for (CEOInfo* candidate : candidates) {
            running += std::max(0, candidate->GetRefCEO().Probability);
            if (running >= r) {
                chosen = candidate;
                break;
            }
        }
        if (!chosen) chosen = candidates.back();
    }
    chosen->Upgrade(true);
    result.hired = chosen;
    return result;
}

bool CEOMgr::HasCEOLock() const {
    for (const auto& info : infoList)
        if (info->Lv() < 1) return true;
    return false;
}

bool CEOMgr::CanUnlockOrUpgrade() const {
    for (const auto& info : infoList) {
        if (info->Lv() >= 1 && info->CanUpgrade()) return true;
        if (info->Lv() < 1 && CanHire(info->GetRefCEO().BuildingID)) return true;
    }
    return false;
}

CEOInfo* CEOMgr::GetInfo(int index) const {
    for (const auto& info : infoList)
        if (info->GetRefCEO().Index == index) return info.get();
    return nullptr;
}

float CEOMgr::GetTypeAddition(CEOSkillType skillType) const {
    auto it = additionDic.find(skillType);
    return it == additionDic.end() ? 0.0f : it->second;
}

void CEOMgr::RefreshAddition() {
    for (auto& [type, value] : additionDic) {
        (void)type;
        // Starting from zero lets this run any number of times without adding a level twice.
        value = 0;
    }
    for (const auto& info : infoList)
        for (const RefCEOSkill* skill : info->SkillList())
            additionDic[skill->CEOSkillType] += skill->Add * static_cast<float>(info->Lv());
}

void CEOMgr::Reset() {
    SetHireCount(0);
    for (auto& info : infoList) info->Reset();
    // CEOInfo::Reset sends no CEOUpgrade, so the sums are rebuilt here, after the levels are 0.
    RefreshAddition();
}

void CEOMgr::OnCEOUpgrade() {
    RefreshAddition();
}
