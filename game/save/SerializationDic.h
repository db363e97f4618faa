/*
 * Stores keys and values in two vectors in insertion order, with a hash index from key to position
 * for quick lookup. Changes go through Add, Set, Remove and Clear, which keep the three in step,
 * and ToJson writes the vectors as they stand.
 */
#pragma once
// A dictionary that keeps insertion order and serializes as two parallel
// arrays, {"keys":[...], "values":[...]}.
#include <string>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

template <class TKey, class TValue>
class SerializationDic {
public:
    bool Add(const TKey& key, const TValue& value) {
        if (m_index.count(key)) return false;
        // The size before the push is the position the new key is about to take.
        m_index.emplace(key, m_keys.size());
        m_keys.push_back(key);
        m_values.push_back(value);
        return true;
    }
    bool Remove(const TKey& key) {
        auto it = m_index.find(key);
        if (it == m_index.end()) return false;
        const size_t at = it->second;
        m_keys.erase(m_keys.begin() + at);
        m_values.erase(m_values.begin() + at);
        m_index.erase(it);
        // Entries behind the removed one moved down by one: removing the first of a, b, c takes b
        // from 1 to 0 and c from 2 to 1. Removal therefore walks the whole index.
        for (auto& [k, i] : m_index)
            if (i > at) --i;
        return true;
    }
    const TValue* Find(const TKey& key) const {
        auto it = m_index.find(key);
        // The pointer leads into the value vector, so adding or removing entries can invalidate
        // it.
        return it == m_index.end() ? nullptr : &m_values[it->second];
    }
    // Sets the value, adding the key first if it is absent.
    void Set(const TKey& key, const TValue& value) {
        auto it = m_index.find(key);
        if (it == m_index.end())
            Add(key, value);
        else
            m_values[it->second] = value;
    }
    size_t Count() const { return m_keys.size(); }
    void Clear() {
        m_keys.clear();
        m_values.clear();
        m_index.clear();
    }
    const std::vector<TKey>& Keys() const { return m_keys; }
    const std::vector<TValue>& Values() const { return m_values; }

    nlohmann::json ToJson() const { return nlohmann::json{{"keys", m_keys}, {"values", m_values}}; }
    // Rebuilds from the first min(|keys|, |values|) pairs; false when `json` is not of that shape.
    bool FromJson(const nlohmann::json& json) {
        if (!json.is_object() || !json.contains("keys") || !json.contains("values") ||
            !json["keys"].is_array() || !json["values"].is_array())
            return false;
        // Filled apart from the live data, so a failure half-way leaves this dictionary unchanged.
        SerializationDic fresh;
        const auto& keys = json["keys"];
        const auto& values = json["values"];
        const size_t n = std::min(keys.size(), values.size());
        try {
            // Set rather than Add, so a repeated key keeps its first position and takes its last
            // value.
            for (size_t i = 0; i < n; ++i) fresh.Set(keys[i].get<TKey>(), values[i].get<TValue>());
        } catch (const nlohmann::json::exception&) {
            return false;
        }
        *this = std::move(fresh);
        return true;
    }

private:
    std::vector<TKey> m_keys;
    std::vector<TValue> m_values;
    std::unordered_map<TKey, size_t> m_index;
};
