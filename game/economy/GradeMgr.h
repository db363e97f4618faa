#pragma once
// The player's grade and experience. Initialised at start-up; nothing in the
// game adds experience yet, but the counter keeps its rules for when it does.
#include "game/core/Singleton.h"

class GradeMgr : public Singleton<GradeMgr> {
public:
    static constexpr int DefaultMaxExp = 100;
    static constexpr int GradeMaxExp = 100;
    static constexpr const char* GRADE = "Grade";

    // Restores the grade, within 1..EconomyLimits::MAX_GRADE.
    void Init();
    void InitMsg() {}
    void Clear() {}
    void ClearMsg() {}

    int CurGrade() const { return m_curGrade; }
    // Stores and saves the grade (held within 1..MAX_GRADE), sends GradeChange [delta, grade].
    void SetCurGrade(int value);
    int CurExp() const { return m_curExp; }
    // Experience past the threshold carries into the next grade; sends ExpChange.
    void SetCurExp(int value);
    int MaxExp() const { return m_maxExp; }
    int MaxExpCalculation() const { return m_curGrade * GradeMaxExp + DefaultMaxExp; }
    // objs[0] (int): experience gained.
    void OnExpAdd(int exp) { SetCurExp(m_curExp + exp); }

private:
    int m_curGrade = 1;
    int m_maxExp = 200;
    int m_curExp = 0;
};
