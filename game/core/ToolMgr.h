#pragma once
// Display formatting of amounts ("1.2M"), countdowns ("01:05"), colours, and
// the random helpers every window uses.
//
//   ACNum / ACNumToRound ... amounts divided by powers of 1000 with a unit suffix
//   GetTimeDesc ............ "mm:ss" countdowns
//   HexToColor/ColorToHex .. HTML colours
//   Range... ............... uniform integers from the shared generator
//   DelayCallBack .......... a callback after some seconds of game time
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "game/core/Singleton.h"

class ToolMgr : public Singleton<ToolMgr> {
public:
    static std::string ACNum(double num, bool getFloat = false, int unitCount = 3);
    static std::string ACNumToRound(double num, int unitCount = 3);
    static std::string GetUnit(int Units);
    static std::string GetTimeDesc(float _second, bool containZero);

    static engine::Color HexToColor(const std::string& hex);
    static std::string ColorToHex(const engine::Color& color);

    static int Range(int min, int max);         // [min, max)
    static int RangeWithMax(int min, int max);  // [min, max]
    static bool RangeTrueOrFalse();
    static int RandomRange(const std::vector<int>* list);

    static void DelayCallBack(std::function<void()> callback, float delayTime);

    // Number formatting shared with AcNumMgr.
    // "#0" / "#0.0" style: `decimals` fraction digits, halves rounded away from zero.
    static std::string FormatFixed(double value, int decimals);
    // Number of unit suffixes the units table holds (divisions by 1000 stop there).
    static int UnitCount();
};

// The formatter of the farm view and the counting-up text: like ToolMgr's, but
// without truncation and with trailing zeros trimmed (12.0K shows as 12K).
class AcNumMgr {
public:
    static std::string ACNum(double num, bool getFloat = false, int unitCount = 3);
    static std::string ACNumToRound(double num, int unitCount = 3) {
        return ToolMgr::ACNumToRound(num, unitCount);
    }
    static std::string GetUnit(int Units) { return ToolMgr::GetUnit(Units); }

    static inline std::string format;
    static inline std::string numStr;
    static inline std::string newStr;
};
