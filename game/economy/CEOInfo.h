#pragma once
// One CEO: hired (level 1) at random with diamonds, then levelled to 5. Each
// skill adds Add x level to one economic parameter.
#include <string>
#include <vector>

#include "game/core/ActionResult.h"
#include "game/data/RefEnums.h"
#include "game/economy/EconomyLimits.h"

class RefCEO;
class RefCEOSkill;

class CEOInfo {
public:
    static constexpr const char* CEO_LV_KEY = "CEOLv_";

    explicit CEOInfo(const RefCEO* _refCEO);

    const RefCEO& GetRefCEO() const { return *refCEO; }
    const std::vector<const RefCEOSkill*>& SkillList() const { return skillList; }
    int Lv() const { return m_lv; }
    // Stores and saves the level.
    void SetLv(int value);
    // Diamonds for the next level: Cost + 2 x level - 2.
    double GetCost() const;
    // The diamonds cover GetCost() (the level-up button and the CEO badge).
    bool CanUpgrade() const;
    bool IsMax() const { return m_lv >= EconomyLimits::CEO_MAX_LEVEL; }
    // What Upgrade(free) would answer: refused at level 5 ("Max", also when
    // free), and, when paid, for a CEO not hired yet ("Hire this CEO first")
    // or when the diamonds are short. A free level of an unhired CEO is the hire.
    ActionResult CanTryUpgrade(bool free) const;
    // Pays unless free, gains a level and sends CEOUpgrade.
    ActionResult Upgrade(bool free);
    float GetSkillAddition(const RefCEOSkill& refSkill) const;
    const std::string& GetName() const;
    const std::string& GetCEOIcon() const;
    // The CEO item's skill lines: "+v" per skill (x100 except AwayTime), joined by line breaks.
    std::string GetSkillText() const;
    void Reset() { SetLv(0); }

private:
    const RefCEO* refCEO = nullptr;
    int m_lv = 0;
    std::vector<const RefCEOSkill*> skillList;
};
