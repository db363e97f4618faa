#pragma once
// D2TableMgr: the parser of the tab-separated reference tables and the step
// that turns parsed rows into row records.
//
//   TableData ............ a parsed table: first-cell text -> row map, in file order
//   LoadTable ............ an asset's text (or nothing) -> TableData
//   LoadTableByText ...... the parser (format in docs/content.md)
//   LoadByTable .......... every parsed row -> a record in a row type's cacheMap
//   LoadGenericLineBySelf  one parsed row -> one record
//
// Nothing here stops loading: bad lines and rows are logged and skipped.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "game/data/RefBase.h"
#include "game/data/RefCacheMap.h"
#include "game/data/RefEnums.h"
#include "game/data/StringFormat.h"

class TableData {
public:
    using Row = std::pair<std::string, RowMap>;
    using const_iterator = std::vector<Row>::const_iterator;

    // False (nothing added) when a row with the same first cell is already present.
    bool Add(std::string key, RowMap row);
    bool Contains(const std::string& key) const { return m_index.count(key) != 0; }
    const RowMap* Find(const std::string& key) const;
    size_t size() const { return m_rows.size(); }
    bool empty() const { return m_rows.empty(); }
    const_iterator begin() const { return m_rows.begin(); }
    const_iterator end() const { return m_rows.end(); }
    // Column names of the field line, in file order (empty when none was read).
    std::vector<std::string> fields;

private:
    std::vector<Row> m_rows;
    std::unordered_map<std::string, size_t> m_index;
};

class D2TableMgr {
public:
    // `text` is the asset's text, or nullptr for a missing asset (an empty table).
    static TableData LoadTable(const std::string& name, const std::string* text, int fieldLine,
                               int contentLine);
    static TableData LoadTableByText(const std::string& tableName, std::string_view tableText, int fieldLine,
                                     int contentLine);

    // Builds one record per parsed row into `_table`; always true.
    template <class K, class R>
    static bool LoadByTable(RefCacheMap<K, R>& _table, const TableData& tableInfo) {
        const std::string name = R::TableName();
        int line = 3;
        for (const auto& [firstCell, row] : tableInfo) {
            (void)firstCell;
            if (!LoadGenericLineBySelf(_table, row, line)) {
                engine::Log::Error(StringFormat::Format(
                    "{0}表第{1}行解析错误 字段填写错误或是枚举不存在或是存在空行", {name, line}));
            }
            ++line;
        }
        engine::Log::Info(StringFormat::Format("LoadTable:<{0}> end !!! cnt:{1}", {name, _table.size()}));
        return true;
    }

    // Builds one record from `_value` and stores it under its key (a later row
    // with the same key replaces the earlier one). False when the row has no key.
    template <class K, class R>
    static bool LoadGenericLineBySelf(RefCacheMap<K, R>& _table, const RowMap& _value, int _line) {
        auto record = std::make_unique<R>();
        const std::string keyName = record->GetFirstKeyName();
        auto it = _value.find(keyName);
        const std::string* keyText = it == _value.end() ? nullptr : &it->second;

        K key{};
        if constexpr (std::is_same_v<K, std::string>) {
            if (!keyText) {
                engine::Log::Error("LoadGenericLineBySelf: " + std::string(R::TYPE_NAME) + " row " +
                                   std::to_string(_line) + " has no key column " + keyName);
                return false;
            }
            key = *keyText;
        } else if constexpr (std::is_same_v<K, int>) {
            int value = 0;
            if (keyText && RefBase::TryParseInt(*keyText, value)) key = value;
        } else if constexpr (std::is_enum_v<K>) {
            K value{};
            if (keyText && TryParseEnum(*keyText, value)) key = value;
        }

        record->LoadByLine(_value, _line);
        RefBase::ClearData();
        _table.Set(key, std::move(record));
        return true;
    }

    // Removes surrounding white space: ASCII white space, no-break space and ideographic space.
    static std::string_view Trim(std::string_view text);
};
