#include "game/economy/GradeMgr.h"

#include "game/core/Send.h"
#include "game/save/LocalSave.h"

void GradeMgr::Init() {
    m_curGrade = LocalSave::GetInt(GRADE, 1);
    m_maxExp = MaxExpCalculation();
    m_curExp = 0;
}

void GradeMgr::SetCurGrade(int value) {
    const int delta = value - m_curGrade;
    m_curGrade = value;
    LocalSave::SetInt(GRADE, m_curGrade);
    m_maxExp = MaxExpCalculation();
    Send::SendMsg<SendType::GradeChange>(delta, value);
}

void GradeMgr::SetCurExp(int value) {
    const int delta = value - m_curExp;
    m_curExp = value;
    if (value >= m_maxExp) {
        m_curExp = value - m_maxExp;
        SetCurGrade(m_curGrade + 1);
    }
    Send::SendMsg<SendType::ExpChange>(delta, m_curExp, m_maxExp);
}
