/*
 * Turns amounts, seconds and colours into display text, reads HTML colours, and wraps the shared
 * random generator and delayed callbacks. The amount formatters share one path: NonFinite catches
 * values that cannot be divided, DivideDown scales by 1000 and counts the steps, FormatFixed
 * writes the number and GetUnit turns the step count into a suffix. AcNumMgr follows the same path
 * but leaves its intermediate results in static strings, which the next abbreviated amount
 * overwrites.
 */
#include "game/core/ToolMgr.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <map>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Routine.h"
#include "game/core/CoDelegator.h"
#include "game/data/RefUnits.h"

namespace {

// Amounts that cannot be divided down (infinity, NaN) get a fixed text rather
// than a loop that never ends. The tables keep real amounts finite.
bool NonFinite(double num, std::string& text) {
    if (std::isnan(num)) return text = "0", true;
    if (std::isinf(num)) return text = num > 0 ? "\u221E" : "-\u221E", true;
    return false;
}

// Divides by 1000 while num >= threshold, at most as many times as there are units.
int DivideDown(double& num, double threshold) {
    const int maxUnits = ToolMgr::UnitCount();
    int k = 0;
    // With threshold 1000, 2,500,000 becomes 2.5 with k = 2. The cap keeps k within the suffixes
    // GetUnit knows; a number past the last unit just stays large.
    while (num >= threshold && k < maxUnits) {
        num /= 1000.0;
        ++k;
    }
    return k;
}

}  // namespace

int ToolMgr::UnitCount() {
    return static_cast<int>(RefUnits::cacheMap.size());
}

std::string ToolMgr::GetUnit(int Units) {
    // Units counts divisions by 1000, so 0 means no suffix and 1 means row 0 of the table.
    if (Units < 1) return "";
    if (UnitCount() < Units) return "";
    const RefUnits* row = RefUnits::GetRef(Units - 1);
    return row ? row->Part : "";
}

std::string ToolMgr::FormatFixed(double value, int decimals) {
    const double scale = std::pow(10.0, decimals);
    // The product can overflow for huge amounts; the value is then printed unrounded, since
    // infinity / scale would lose it.
    double scaled = value * scale;
    // Round halves away from zero, as the "#0.0" family of formats does.
    if (std::isfinite(scaled)) value = std::round(scaled) / scale;
    // A finite double has at most 309 digits before the point, hence the large buffer.
    char buf[400];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, value);
    std::string text(buf);
    // Rounding -0.04 to one decimal prints -0.0; the sign is taken off.
    if (text == "-0" || text == "-0.0") text.erase(0, 1);
    return text;
}

std::string ToolMgr::ACNum(double num, bool getFloat, int unitCount) {
    std::string text;
    if (NonFinite(num, text)) return text;
    // unitCount is the number of digits allowed before dividing starts: 3 gives 1000, 6 gives
    // 1,000,000. With 6, 12,345,678 is divided once and shows as 12345.7 with the first suffix.
    const double threshold = std::pow(10.0, unitCount);
    if (num < threshold) return FormatFixed(num, getFloat ? 1 : 0);
    const int k = DivideDown(num, threshold);
    num = std::floor(num * 100.0) / 100.0;
    return FormatFixed(num, 1) + GetUnit(k);
}

std::string ToolMgr::ACNumToRound(double num, int unitCount) {
    std::string text;
    if (NonFinite(num, text)) return text;
    const double threshold = std::pow(10.0, unitCount);
    const int k = DivideDown(num, threshold);
    return FormatFixed(num, 0) + GetUnit(k);
}

std::string AcNumMgr::ACNum(double num, bool getFloat, int unitCount) {
    std::string text;
    if (NonFinite(num, text)) return text;
    const double threshold = std::pow(10.0, unitCount);
    if (num < threshold) return ToolMgr::FormatFixed(num, getFloat ? 1 : 0);
    const int k = DivideDown(num, threshold);
    if (num >= 100) {
        // From 100 up, a decimal appears only if its truncated first digit is above 0: 123,050
        // shows 123, while 123,400 shows 123.4, each with the first suffix.
        const int d = static_cast<int>((num - std::trunc(num)) * 10);
        format = d > 0 ? "#0.0" : "#0";
    } else {
        format = "#0.0";
    }
    numStr = ToolMgr::FormatFixed(num, format == "#0.0" ? 1 : 0);
    // The point itself ends the zero loop, so 10.0 becomes 10 and not 1. The #0 format skips the
    // trimming, which keeps the zeros of 100.
    if (format == "#0.0") {
        // Trim trailing zeros, then a dangling decimal point: 12.0 -> 12, 1.5 stays.
        while (!numStr.empty() && numStr.back() == '0') numStr.pop_back();
        if (!numStr.empty() && !std::isdigit(static_cast<unsigned char>(numStr.back()))) numStr.pop_back();
    }
    newStr = numStr + ToolMgr::GetUnit(k);
    return newStr;
}

std::string ToolMgr::GetTimeDesc(float _second, bool containZero) {
    if (_second == 0 && !containZero) return "--:--";
    const int total = static_cast<int>(_second);
    const int minutes = total / 60;
    const int seconds = total % 60;
    char buf[32];
    // Fractions are already cut off. Up to 599 s the minutes are padded, so 65 gives 01:05; from
    // 600 s they have two or more digits on their own.
    std::snprintf(buf, sizeof buf, total <= 599 ? "%02d:%02d" : "%d:%02d", minutes, seconds);
    return buf;
}

engine::Color ToolMgr::HexToColor(const std::string& hex) {
    static const std::map<std::string, uint32_t> kNames = {
        {"red", 0xFF0000FF},       {"cyan", 0x00FFFFFF},   {"blue", 0x0000FFFF},   {"darkblue", 0x0000A0FF},
        {"lightblue", 0xADD8E6FF}, {"purple", 0x800080FF}, {"yellow", 0xFFFF00FF}, {"lime", 0x00FF00FF},
        {"fuchsia", 0xFF00FFFF},   {"white", 0xFFFFFFFF},  {"silver", 0xC0C0C0FF}, {"grey", 0x808080FF},
        {"gray", 0x808080FF},      {"black", 0x000000FF},  {"orange", 0xFFA500FF}, {"brown", 0xA52A2AFF},
        {"maroon", 0x800000FF},    {"green", 0x008000FF},  {"olive", 0x808000FF},  {"navy", 0x000080FF},
        {"teal", 0x008080FF},      {"aqua", 0x00FFFFFF},   {"magenta", 0xFF00FFFF}};
    uint32_t rgba = 0;
    bool ok = false;
    if (!hex.empty() && hex[0] == '#' && (hex.size() == 7 || hex.size() == 9)) {
        ok = true;
        // Checking each digit first keeps stoul from throwing or stopping early.
        for (size_t i = 1; i < hex.size(); ++i) ok = ok && std::isxdigit(static_cast<unsigned char>(hex[i]));
        if (ok) {
            rgba = static_cast<uint32_t>(std::stoul(hex.substr(1), nullptr, 16));
            // Six digits carry no alpha: the shift makes room and 0xFF makes the colour opaque, so
            // #FF8000 becomes 0xFF8000FF.
            if (hex.size() == 7) rgba = (rgba << 8) | 0xFF;
        }
    } else {
        std::string lower;
        for (char c : hex) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        auto it = kNames.find(lower);
        if (it != kNames.end()) rgba = it->second, ok = true;
    }
    if (!ok) {
        engine::Log::Error("Hex " + hex + " To Color Failed!");
        return engine::Color{0, 0, 0, 0};
    }
    return engine::Color{((rgba >> 24) & 0xFF) / 255.0f, ((rgba >> 16) & 0xFF) / 255.0f,
                         ((rgba >> 8) & 0xFF) / 255.0f, (rgba & 0xFF) / 255.0f};
}

std::string ToolMgr::ColorToHex(const engine::Color& color) {
    auto channel = [](float v) {
        // Clamped first, as a channel above 1 could need a third hex digit: 1.1 would give 118.
        v = v < 0 ? 0 : (v > 1 ? 1 : v);
        return static_cast<int>(std::lround(v * 255.0f));
    };
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02X%02X%02X", channel(color.r), channel(color.g), channel(color.b));
    return buf;
}

int ToolMgr::Range(int min, int max) {
    return engine::Random::Range(min, max);
}
int ToolMgr::RangeWithMax(int min, int max) {
    return engine::Random::Range(min, max + 1);
}
bool ToolMgr::RangeTrueOrFalse() {
    return engine::Random::Value() >= 0.5f;
}

int ToolMgr::RandomRange(const std::vector<int>* list) {
    if (!list || list->empty()) {
        engine::Log::Error("getrandom list is null");
        return 0;
    }
    // One entry is a fixed value; otherwise the first two form an inclusive range and later
    // entries are ignored.
    if (list->size() == 1) return (*list)[0];
    return RangeWithMax((*list)[0], (*list)[1]);
}

namespace {
// The callback is a by-value parameter, so the coroutine frame owns it across the wait.
engine::Routine CoDelayCallBack(std::function<void()> callback, float delayTime) {
    co_yield engine::WaitSeconds{delayTime};
    if (callback) callback();
}
}  // namespace

void ToolMgr::DelayCallBack(std::function<void()> callback, float delayTime) {
    CoDelegator::Coroutine(CoDelayCallBack(std::move(callback), delayTime));
}
