#pragma once
// Base of the JSON save records (floors, vehicles, farm, tutorial steps).
// A record's JSON holds its public fields; loading copies every field that is
// present and of the right type, so records written by older versions load.
#include <cmath>
#include <cstdint>
#include <limits>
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
    // Copies saveData[name] into field when it is present, not null and fits the field's type:
    // a whole number within the field's range, a finite number within a float's range.
    template <class V>
    static void ApplyField(const nlohmann::json& saveData, const char* name, V& field) {
        auto it = saveData.find(name);
        if (it == saveData.end() || it->is_null()) return;
        if constexpr (std::is_same_v<V, bool>) {
            if (it->is_boolean()) field = it->template get<bool>();
        } else if constexpr (std::is_enum_v<V>) {
            std::underlying_type_t<V> value{};
            if (WholeNumber(*it, value)) field = static_cast<V>(value);
        } else if constexpr (std::is_integral_v<V>) {
            WholeNumber(*it, field);
        } else if constexpr (std::is_floating_point_v<V>) {
            if (!it->is_number()) return;
            const double value = it->template get<double>();
            // A float field cannot hold 1e300: it would become infinity, and be written as null.
            if (std::isfinite(value) &&
                std::fabs(value) <= static_cast<double>(std::numeric_limits<V>::max()))
                field = static_cast<V>(value);
        } else if constexpr (std::is_same_v<V, std::string>) {
            if (it->is_string()) field = it->template get<std::string>();
        }
    }

private:
    // `j` as a whole number of type I; false (field untouched) when it is none or out of I's range.
    template <class I>
    static bool WholeNumber(const nlohmann::json& j, I& out) {
        if (j.is_number_unsigned()) {
            const uint64_t v = j.template get<uint64_t>();
            if (v > static_cast<uint64_t>(std::numeric_limits<I>::max())) return false;
            out = static_cast<I>(v);
            return true;
        }
        if (!j.is_number_integer()) return false;
        const int64_t v = j.template get<int64_t>();
        if constexpr (std::is_signed_v<I>) {
            if (v < static_cast<int64_t>(std::numeric_limits<I>::min()) ||
                v > static_cast<int64_t>(std::numeric_limits<I>::max()))
                return false;
        } else {
            if (v < 0 || static_cast<uint64_t>(v) > static_cast<uint64_t>(std::numeric_limits<I>::max()))
                return false;
        }
        out = static_cast<I>(v);
        return true;
    }
};
