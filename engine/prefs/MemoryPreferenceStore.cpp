/*
 * Keeps typed values in a sorted map, one entry for each key. Setters replace an entry together
 * with its type, and getters answer only when the stored type is the one asked for, otherwise with
 * the caller's default. No getter adds a key.
 */
#include "engine/prefs/MemoryPreferenceStore.h"

namespace engine {

bool MemoryPreferenceStore::HasKey(const std::string& key) const {
    return m_values.count(key) != 0;
}

PrefType MemoryPreferenceStore::TypeOf(const std::string& key) const {
    auto it = m_values.find(key);
    if (it == m_values.end()) return PrefType::None;
    // The cases follow the order of the types in PrefValue: int32_t is 0, float is 1, string is
    // the rest. Reordering the variant would need the same change here.
    switch (it->second.index()) {
        case 0:
            return PrefType::Int;
        case 1:
            return PrefType::Float;
        default:
            return PrefType::String;
    }
}

int32_t MemoryPreferenceStore::GetInt(const std::string& key, int32_t defaultValue) const {
    auto it = m_values.find(key);
    if (it == m_values.end()) return defaultValue;
    // get_if gives null for another type and nothing is converted: an integer 3 read through
    // GetFloat answers the default, not 3.0.
    const int32_t* v = std::get_if<int32_t>(&it->second);
    return v ? *v : defaultValue;
}

float MemoryPreferenceStore::GetFloat(const std::string& key, float defaultValue) const {
    auto it = m_values.find(key);
    if (it == m_values.end()) return defaultValue;
    const float* v = std::get_if<float>(&it->second);
    return v ? *v : defaultValue;
}

std::string MemoryPreferenceStore::GetString(const std::string& key, const std::string& defaultValue) const {
    auto it = m_values.find(key);
    if (it == m_values.end()) return defaultValue;
    const std::string* v = std::get_if<std::string>(&it->second);
    return v ? *v : defaultValue;
}

void MemoryPreferenceStore::SetInt(const std::string& key, int32_t value) {
    // Replaces a value of another type too, after which TypeOf answers Int.
    m_values[key] = value;
}

void MemoryPreferenceStore::SetFloat(const std::string& key, float value) {
    m_values[key] = value;
}

void MemoryPreferenceStore::SetString(const std::string& key, const std::string& value) {
    m_values[key] = value;
}

void MemoryPreferenceStore::DeleteKey(const std::string& key) {
    m_values.erase(key);
}

void MemoryPreferenceStore::DeleteAll() {
    m_values.clear();
}

std::vector<std::string> MemoryPreferenceStore::Keys() const {
    std::vector<std::string> keys;
    keys.reserve(m_values.size());
    // The map iterates in key order, which gives the sorted list the interface promises.
    for (const auto& [k, v] : m_values) keys.push_back(k);
    return keys;
}

}  // namespace engine
