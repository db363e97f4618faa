/*
 * Keeps the player's grade and the experience counted toward the next one; the grade is saved,
 * while experience starts again from 0 on Init.
 */
#include "game/economy/GradeMgr.h"

#include <algorithm>

#include "game/core/Send.h"
#include "game/economy/EconomyLimits.h"
#include "game/save/LocalSave.h"

void GradeMgr::Init() {
    m_curGrade = LocalSave::LoadInt(GRADE, 1, 1, EconomyLimits::MAX_GRADE);
    m_maxExp = MaxExpCalculation();
    m_curExp = 0;
}

void GradeMgr::SetCurGrade(int value) {
    value = std::clamp(value, 1, EconomyLimits::MAX_GRADE);
    const int delta = value - m_curGrade;
    m_curGrade = value;
    LocalSave::SetInt(GRADE, m_curGrade);
    m_maxExp = MaxExpCalculation();
    Send::SendMsg<SendType::GradeChange>(delta, value);
}

void GradeMgr::SetCurExp(int value) {
    const int delta = value - m_curExp;
    m_curExp = value;
    // At grade 1 the threshold is 200, so a value of 230 leaves 30, raises the grade to 2 and
    // makes ExpChange report 300.
    if (value >= m_maxExp) {
        m_curExp = value - m_maxExp;
        SetCurGrade(m_curGrade + 1);
    }
    Send::SendMsg<SendType::ExpChange>(delta, m_curExp, m_maxExp);
}
