#pragma once
// The CEOs: every CEO's level, the hire count that prices the next hire, and
// the summed skill additions the floors and the offline reward read.
#include <map>
#include <memory>
#include <vector>

#include "game/core/Singleton.h"
#include "game/core/Subscription.h"
#include "game/data/RefEnums.h"
#include "game/economy/CEOInfo.h"

// What a hire answers: the result, and the CEO hired (null when refused).
struct HireResult : ActionResult {
    CEOInfo* hired = nullptr;
};

class CEOMgr : public Singleton<CEOMgr> {
public:
    static constexpr const char* HIRE_CEO_COUNT_KEY = "HireCEOCount";

    // Restores the hire count and every CEO, sums the additions, subscribes.
    void Init();
    void InitMsg();
    void Clear() {}
    void ClearMsg();

    int HireCount() const { return m_hireCount; }
    void SetHireCount(int value);
    // 20 x n diamonds, n = buidingID, or the hire count when buidingID is 0.
    double GetHireCost(int buidingID) const;
    bool CanHire(int buidingID) const;
    // What RandomHire would answer: refused when every CEO is hired ("Every
    // CEO is hired") or, unless fix, when the diamonds do not cover the next
    // hire ("Not much diamonds"); otherwise Done with the price.
    ActionResult CanTryHire(bool fix) const;
    // Hires an unhired CEO at random, weighted by Probability; the very first
    // hire is always the table's first CEO. fix: a free hire.
    HireResult RandomHire(bool fix);
    bool HasCEOLock() const;
    bool CanUnlockOrUpgrade() const;
    // The CEO with table Index `index`, or null.
    CEOInfo* GetInfo(int index) const;
    // Summed addition of a skill type; 0 when no hired CEO has it.
    float GetTypeAddition(CEOSkillType skillType) const;
    void RefreshAddition();
    // World reset: no CEO hired, hiring free again.
    void Reset();

    const std::vector<std::unique_ptr<CEOInfo>>& InfoList() const { return infoList; }

private:
    void OnCEOUpgrade();

    int m_hireCount = 0;
    std::vector<std::unique_ptr<CEOInfo>> infoList;
    std::map<CEOSkillType, float> additionDic;
    Subscriptions m_subs;
};
