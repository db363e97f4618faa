#pragma once
// RefCacheMap<K, T>: the rows of one reference table, keyed by their typed key
// and kept in load order (consumers walk the rows in the order of the file).
//
//   for (const auto& [key, row] : RefFloor::cacheMap) { ... RefFloor::Row(row) ... }
//
// A row stored under a key that is already present replaces the earlier row in
// place: the later row wins, the position stays, and the address of the row
// object does not change, so pointers taken earlier stay valid.
//
// The map empties itself when the singleton registry is reset, so every test
// and every restarted game starts without tables, as a new process does.
#include <cstddef>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Singleton.h"

template <class K, class T>
class RefCacheMap {
public:
    using Entry = std::pair<K, std::unique_ptr<T>>;
    using const_iterator = typename std::vector<Entry>::const_iterator;

    const_iterator begin() const { return m_entries.begin(); }
    const_iterator end() const { return m_entries.end(); }
    size_t size() const { return m_entries.size(); }
    bool empty() const { return m_entries.empty(); }
    bool contains(const K& key) const { return m_index.count(key) != 0; }
    size_t count(const K& key) const { return m_index.count(key); }

    // The row under `key`, or nullptr (nothing is logged; GetRef of the row type logs).
    const T* Find(const K& key) const {
        auto it = m_index.find(key);
        return it == m_index.end() ? nullptr : m_entries[it->second].second.get();
    }

    // The n-th row in load order, or nullptr.
    const T* At(size_t n) const { return n < m_entries.size() ? m_entries[n].second.get() : nullptr; }

    // Stores `row` under `key`: appended when the key is new, otherwise moved
    // into the existing row object. Returns the stored row.
    T* Set(const K& key, std::unique_ptr<T> row) {
        if (!row) return nullptr;
        RegisterReset();
        auto it = m_index.find(key);
        if (it != m_index.end()) {
            T* existing = m_entries[it->second].second.get();
            *existing = std::move(*row);
            return existing;
        }
        m_index.emplace(key, m_entries.size());
        m_entries.emplace_back(key, std::move(row));
        return m_entries.back().second.get();
    }

    // Every row in load order.
    std::vector<const T*> Rows() const {
        std::vector<const T*> rows;
        rows.reserve(m_entries.size());
        for (const auto& entry : m_entries) rows.push_back(entry.second.get());
        return rows;
    }

    void Clear() {
        m_entries.clear();
        m_index.clear();
    }

private:
    void RegisterReset() {
        if (m_registered) return;
        m_registered = true;
        engine::SingletonRegistry::Register([this] {
            Clear();
            m_registered = false;
        });
    }

    std::vector<Entry> m_entries;
    std::unordered_map<K, size_t> m_index;
    bool m_registered = false;
};
