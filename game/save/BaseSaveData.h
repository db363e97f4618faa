#pragma once
// Base of the JSON save records (floors, vehicles, farm, tutorial steps).
// A record's JSON holds its public fields; loading copies every field that is
// present and of the right type, so records written by older versions load.
#include <string>
#include <type_traits>

#include <nlohmann/json.hpp>

class BaseSaveData {
public:
    virtual ~BaseSaveData() = default;

    std::string saveKey;  // set when registered, not serialized

    virtual void ApplySaveData(const nlohmann::json& saveData) { (void)saveData; }
    virtual void AppBaseData() {}
    virtual nlohmann::json ToJson() const = 0;

    // "SaveIndex_{0}_{1}" with the save index and saveKey.
    std::string GetSaveKey(int saveIndex) const;
    // Applies the stored record, or keeps the defaults (AppBaseData) when there is none or it does not parse.
    void Load(int saveIndex);
    void Save(int saveIndex) const;

protected:
    // Copies saveData[name] into field when it is present, not null and fits the field's type.
    template <class V>
    static void ApplyField(const nlohmann::json& saveData, const char* name, V& field) {
        auto it = saveData.find(name);
        if (it == saveData.end() || it->is_null()) return;
        if constexpr (std::is_same_v<V, bool>) {
            if (it->is_boolean()) field = it->template get<bool>();
        } else if constexpr (std::is_enum_v<V>) {
            if (it->is_number_integer())
                field = static_cast<V>(it->template get<std::underlying_type_t<V>>());
        } else if constexpr (std::is_integral_v<V>) {
            if (it->is_number_integer()) field = it->template get<V>();
        } else if constexpr (std::is_floating_point_v<V>) {
            if (it->is_number()) field = it->template get<V>();
        } else if constexpr (std::is_same_v<V, std::string>) {
            if (it->is_string()) field = it->template get<std::string>();
        }
    }
};
