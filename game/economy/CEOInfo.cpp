/*
 * Restores one CEO's level from the save, resolves the skill rows named by its table row, and
 * turns the level into prices, additions and label text. Upgrade runs CanTryUpgrade first, then
 * pays through CurrencyMgr, then stores the level through SetLv and sends CEOUpgrade last, so a
 * listener that sums the skills again reads the new level. The refCEO pointer is held but not
 * owned, so the table row must outlive this object.
 */
#include "game/economy/CEOInfo.h"

#include <cstdio>

#include "engine/core/Log.h"
#include "game/core/Send.h"
#include "game/data/RefCEO.h"
#include "game/data/RefCEOSkill.h"
#include "game/data/RefLanguage.h"
#include "game/economy/CurrencyMgr.h"
#include "game/save/LocalSave.h"

namespace {
// Default float text ("0.5", "10").
std::string FloatText(float value) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(value));
    return buf;
}

// "{0}" in a localised format replaced by `arg`.
std::string FormatOne(std::string format, const std::string& arg) {
    const auto at = format.find("{0}");
    if (at != std::string::npos) format.replace(at, 3, arg);
    return format;
}
}  // namespace

CEOInfo::CEOInfo(const RefCEO* _refCEO) : refCEO(_refCEO) {
    m_lv = std::max(0, LocalSave::GetInt(CEO_LV_KEY + std::to_string(refCEO->Index), 0));
    const std::string& skills = refCEO->Skills;
    size_t start = 0;
    // The test is <= because a trailing comma leaves start equal to the size; the piece is then
    // empty and skipped without a log. "12,15" gives "12" from 0, then "15" from 3, where no comma
    // is left and the loop breaks.
    while (start <= skills.size()) {
        const size_t comma = skills.find(',', start);
        const std::string piece =
            skills.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        int64_t id = 0;
        if (LocalSave::TryParseLong(piece, id)) {
            if (const RefCEOSkill* skill = RefCEOSkill::GetRef(static_cast<int>(id)))
                skillList.push_back(skill);
        } else if (!piece.empty()) {
            engine::Log::Error("CEO " + std::to_string(refCEO->Index) +
                               " names a skill that is not a number: " + piece);
        }
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
}

void CEOInfo::SetLv(int value) {
    m_lv = value;
    LocalSave::SetInt(CEO_LV_KEY + std::to_string(refCEO->Index), m_lv);
}

double CEOInfo::GetCost() const {
    // With Cost 10, level 1 pays 10 and level 4 pays 10 + 8 - 2 = 16.
    return static_cast<double>(refCEO->Cost) + 2.0 * m_lv - 2.0;
}

bool CEOInfo::CanUpgrade() const {
    return CurrencyMgr::Instance().Diamond() >= GetCost();
}

ActionResult CEOInfo::CanTryUpgrade(bool free) const {
    // Level 5 is the top: a further level (even a free one) would raise the skills past their table range.
    if (IsMax()) return ActionResult::Refuse(ActionReason::Max, 0, CurrencyType::Diamond);
    // Tested before the hired check, because RandomHire takes a CEO from level 0 to 1 with a free
    // upgrade.
    if (free) return ActionResult::Done(0, CurrencyType::Diamond);
    if (m_lv < 1) return ActionResult::Refuse(ActionReason::HireThisCEOFirst, 0, CurrencyType::Diamond);
    return CurrencyMgr::Instance().CanSpend(CurrencyType::Diamond, GetCost());
}

ActionResult CEOInfo::Upgrade(bool free) {
    const ActionResult check = CanTryUpgrade(free);
    if (!check) return check;
    if (!free) {
        // A refused payment returns here, before the level changes.
        if (ActionResult paid = CurrencyMgr::Instance().MinusDiamond(check.cost); !paid) return paid;
    }
    SetLv(m_lv + 1);
    Send::SendMsg<SendType::CEOUpgrade>();
    return check;
}

float CEOInfo::GetSkillAddition(const RefCEOSkill& refSkill) const {
    return refSkill.Add * static_cast<float>(m_lv);
}

const std::string& CEOInfo::GetName() const {
    return refCEO->Name;
}

const std::string& CEOInfo::GetCEOIcon() const {
    return refCEO->Icon;
}

std::string CEOInfo::GetSkillText() const {
    std::string text;
    for (const RefCEOSkill* skill : skillList) {
        float v = skill->Add * static_cast<float>(m_lv);
        // Add 0.05 at level 3 is 0.15 and shows as "+15"; AwayTime keeps its plain value.
        if (skill->CEOSkillType != CEOSkillType::AwayTime) v *= 100.0f;
        const std::string arg = v >= 0 ? "+" + FloatText(v) : FloatText(v);
        if (!text.empty()) text += "\n";
        text += FormatOne(RefLanguage::GetValue(skill->Desc), arg);
    }
    return text;
}
