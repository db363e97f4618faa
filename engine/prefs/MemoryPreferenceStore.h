/*
 * Implements the store interface over a single map and adds whole-map access, so that an owner can
 * read out or replace all values at once instead of key by key.
 */
#pragma once
// MemoryPreferenceStore: the preference store kept in memory only; Flush
// always succeeds. The file store keeps its values in one.
#include <map>

#include "engine/prefs/PreferenceStore.h"

namespace engine {

class MemoryPreferenceStore : public PreferenceStore {
public:
    using Value = PrefValue;

    bool HasKey(const std::string& key) const override;
    PrefType TypeOf(const std::string& key) const override;
    int32_t GetInt(const std::string& key, int32_t defaultValue = 0) const override;
    float GetFloat(const std::string& key, float defaultValue = 0) const override;
    std::string GetString(const std::string& key, const std::string& defaultValue = "") const override;
    void SetInt(const std::string& key, int32_t value) override;
    void SetFloat(const std::string& key, float value) override;
    void SetString(const std::string& key, const std::string& value) override;
    void DeleteKey(const std::string& key) override;
    void DeleteAll() override;
    bool Flush() override { return true; }
    std::vector<std::string> Keys() const override;

    // A view of the live map, not a copy: later setters and deletes show through it.
    const std::map<std::string, Value>& Entries() const { return m_values; }
    // Drops every key that is not in `values`; nothing is merged.
    void ReplaceAll(std::map<std::string, Value> values) { m_values = std::move(values); }

private:
    std::map<std::string, Value> m_values;
};

}  // namespace engine
