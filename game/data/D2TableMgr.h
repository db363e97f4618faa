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
// Every table is checked the same way, here and in RefBase's getters:
//   an empty table (missing file, no text, header lines only, no row readable)
//   a damaged line: a cell over kMaxCellBytes, a NUL byte or invalid UTF-8
//   (the line is skipped; on the field line the table is not read)
//   a file over kMaxTableBytes, UTF-16 text or over kMaxColumns columns (not read)
//   an empty key, two rows with the same key
//   empty or unparseable number, bool and enumeration cells (RefBase)
// Nothing here stops loading: each problem is logged with the table, the line
// and the column, and the line is skipped or the cell defaulted. Which tables
// the game cannot start without is RefDataMgr's business.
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
    // Limits far above any real table (the largest cell shipped is a few
    // hundred bytes, the largest table a few dozen kilobytes).
    static constexpr size_t kMaxCellBytes = 8 * 1024;
    static constexpr size_t kMaxColumns = 256;
    static constexpr size_t kMaxTableBytes = 16 * 1024 * 1024;

    // `text` is the asset's text, or nullptr for a missing asset (an empty table).
    static TableData LoadTable(const std::string& name, const std::string* text, int fieldLine,
                               int contentLine);
    static TableData LoadTableByText(const std::string& tableName, std::string_view tableText, int fieldLine,
                                     int contentLine);

    // Builds one record per parsed row into `_table`; always true. A table
    // that ends up without rows is reported.
    template <class K, class R>
    static bool LoadByTable(RefCacheMap<K, R>& _table, const TableData& tableInfo) {
        const std::string name = R::TableName();
        int line = 3;
        std::unordered_map<K, int> seen;  // key -> row, in this load
        for (const auto& [firstCell, row] : tableInfo) {
            (void)firstCell;
            if (!LoadGenericLineBySelf(_table, row, line, &seen)) {
                engine::Log::Error(StringFormat::Format(
                    "{0}表第{1}行解析错误 字段填写错误或是枚举不存在或是存在空行", {name, line}));
            }
            ++line;
        }
        engine::Log::Info(StringFormat::Format("LoadTable:<{0}> end !!! cnt:{1}", {name, _table.size()}));
        if (_table.empty())
            engine::Log::Error(
                "Table " + name + " has no rows: refdata/" + name +
                " is missing, empty, holds only its header lines or no row of it could be read");
        return true;
    }

    // Builds one record from `_value` and stores it under its key (a later row
    // with the same key replaces the earlier one, reported). False when the
    // row has no key: a text key that is absent or empty. A number key that
    // does not parse is reported by the row's getter and stores the row under 0.
    // `seen` (key -> row) finds rows of one load that share a key.
    template <class K, class R>
    static bool LoadGenericLineBySelf(RefCacheMap<K, R>& _table, const RowMap& _value, int _line,
                                      std::unordered_map<K, int>* seen = nullptr) {
        auto record = std::make_unique<R>();
        const std::string keyName = record->GetFirstKeyName();
        auto it = _value.find(keyName);
        const std::string* keyText = it == _value.end() ? nullptr : &it->second;

        K key{};
        if constexpr (std::is_same_v<K, std::string>) {
            if (!keyText || keyText->empty()) {
                engine::Log::Error("LoadGenericLineBySelf: " + std::string(R::TYPE_NAME) + " row " +
                                   std::to_string(_line) +
                                   (keyText ? " has an empty key " : " has no key column ") + keyName);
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

        if (seen) {
            auto [at, added] = seen->emplace(key, _line);
            if (!added) {
                engine::Log::Error(StringFormat::Format(
                    "Table {0}: row {1} has the key of row {2} ({3}) and replaces it",
                    {R::TableName(), _line, at->second, keyText ? *keyText : std::string()}));
                at->second = _line;
            }
        }
        record->LoadByLine(_value, _line);
        RefBase::ClearData();
        _table.Set(key, std::move(record));
        return true;
    }

    // Removes surrounding white space: ASCII white space, no-break space and ideographic space.
    static std::string_view Trim(std::string_view text);
};
