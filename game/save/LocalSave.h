#pragma once
// Typed access to the preference store. Every model writes its keys through
// here the moment a value changes; booleans are stored as 1 and 0, large
// numbers as whole-number text, lists as {"target":[...]} JSON text.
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
    // Strict 64-bit integer parse; false when the text is not a whole decimal number.
    static bool TryParseLong(const std::string& text, int64_t& value);

    static double GetDouble(const std::string& key, double defaultValue = 0);
    static void SetDoubleWhole(const std::string& key, double value);  // format "0"
    static void SetDouble(const std::string& key, double value);       // general form
    static int64_t GetLong(const std::string& key, int64_t defaultValue = 0);
    static void SetLong(const std::string& key, int64_t value);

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
