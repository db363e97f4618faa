#pragma once
// Typed access to the preference store. Every model writes its keys through
// here the moment a value changes; booleans are stored as 1 and 0, large
// numbers as whole-number text, lists as {"target":[...]} JSON text.
//
// Models read their saved values back through the Load… getters, which take
// the value's valid range. A save can hold anything (a damaged or hand-edited
// file, another version's values), so every value loaded is checked here, in
// one place:
//   - absent: the default, silently (a fresh install);
//   - outside its range: the nearest end of the range, logged;
//   - not readable as its kind (text that is no number, "NaN", "1e400", an
//     entry of the wrong type): the default, logged, and the stored entry is
//     copied to key + "_Unreadable" before anything can overwrite it.
// The value read is written back, so the save holds it from now on and the
// repair is reported once.
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

class LocalSave {
public:
    static int GetInt(const std::string& key, int defaultValue = 0);
    static void SetInt(const std::string& key, int value);
    static float GetFloat(const std::string& key, float defaultValue = 0);
    static void SetFloat(const std::string& key, float value);
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    static void SetString(const std::string& key, const std::string& value);
    // An int entry; true only when it holds exactly 1.
    static bool GetBool(const std::string& key, bool defaultValue = false);
    static void SetBool(const std::string& key, bool value);
    static bool HasKey(const std::string& key);
    static void SaveAll();
    static void DeleteAll();

    // Number text helpers shared by the models that store doubles and time stamps.
    // Whole-number text of `value` (format "0": rounded, no exponent, no separators).
    static std::string FormatWhole(double value);
    // Shortest text that reads back to the same double.
    static std::string FormatDouble(double value);
    // Parse of number text in the game's "en-US" form; 0 when it does not parse or is not finite.
    static double ParseDouble(const std::string& text);
    // Strict parse of a finite double in the same form; false (value untouched) when it does not parse.
    static bool TryParseDouble(const std::string& text, double& value);
    // Strict 64-bit integer parse; false when the text is not a whole decimal number.
    static bool TryParseLong(const std::string& text, int64_t& value);

    static double GetDouble(const std::string& key, double defaultValue = 0);
    static void SetDoubleWhole(const std::string& key, double value);  // format "0"
    static void SetDouble(const std::string& key, double value);       // general form
    static int64_t GetLong(const std::string& key, int64_t defaultValue = 0);
    static void SetLong(const std::string& key, int64_t value);

    // Where an unreadable entry of `key` is kept aside.
    static constexpr const char* UNREADABLE_SUFFIX = "_Unreadable";
    // The top of a saved counter that grows by one (boost stock, resets, minutes
    // played): far beyond any play, and far enough below the int range that
    // adding one never overflows.
    static constexpr int MAX_COUNT = 1000000000;

    // An int entry within [min, max] (rules above). `repaired`, when given, tells
    // whether the stored entry was out of range or unreadable.
    static int LoadInt(const std::string& key, int defaultValue, int min, int max, bool* repaired = nullptr);
    // Long text (time stamps) within [min, max]; text that is not a whole decimal number is unreadable.
    static int64_t LoadLong(const std::string& key, int64_t defaultValue, int64_t min, int64_t max);
    // Number text of an amount (cash, diamonds, piles) within [min, max]; text
    // that does not parse to a finite double is unreadable. Not rounded here;
    // a repaired value is written back whole (format "0"), as amounts are stored.
    static double LoadAmount(const std::string& key, double defaultValue, double min, double max);

    template <class T>
    static std::vector<T> GetList(const std::string& key) {
        const std::string text = GetString(key, "");
        if (text.empty()) return {};
        auto json = nlohmann::json::parse(text, nullptr, false);
        if (json.is_discarded() || !json.contains("target") || !json["target"].is_array()) return {};
        std::vector<T> list;
        for (const auto& item : json["target"]) {
            try {
                list.push_back(item.get<T>());
            } catch (const nlohmann::json::exception&) {
            }
        }
        return list;
    }
    template <class T>
    static void SetList(const std::string& key, const std::vector<T>& list) {
        SetString(key, nlohmann::json{{"target", list}}.dump());
    }
};
