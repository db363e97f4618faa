// The reference table parser and row loader on any text: D2TableMgr parses
// it, then rows of five row types (number, text and enumeration keys; int,
// float, bool and enumeration cells) are built from it.
// Properties: every row has the field line's columns and nothing else; no
// kept cell holds a NUL byte or is over the cell limit; no more rows are
// built than were parsed.
#include <cstddef>
#include <cstdint>
#include <set>
#include <string_view>

#include "fuzz/FuzzSupport.h"
#include "game/data/D2TableMgr.h"
#include "game/data/RefCEO.h"
#include "game/data/RefFloor.h"
#include "game/data/RefLanguage.h"
#include "game/data/RefMap.h"
#include "game/data/RefUpgrade.h"

namespace {

template <class R>
void Build(const TableData& table) {
    R::cacheMap.Clear();
    D2TableMgr::LoadByTable(R::cacheMap, table);
    fuzz::Check(R::cacheMap.size() <= table.size(), "more rows built than parsed");
    for (const auto& [key, row] : R::cacheMap)
        fuzz::Check(R::GetRef(key) == row.get(), "a row is not found by its key");
    R::cacheMap.Clear();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietLog();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const TableData table = D2TableMgr::LoadTableByText("fuzz", text, 2, 3);
    const std::set<std::string> columns(table.fields.begin(), table.fields.end());
    for (const auto& [firstCell, row] : table) {
        fuzz::Check(table.Find(firstCell) == &row, "a row is not found by its first cell");
        fuzz::Check(row.size() == columns.size(), "a row has other columns than the field line");
        for (const auto& [column, cell] : row) {
            fuzz::Check(columns.count(column) == 1, "a row has a column the field line lacks");
            fuzz::Check(cell.size() <= D2TableMgr::kMaxCellBytes, "a cell over the limit was kept");
            fuzz::Check(cell.find('\0') == std::string::npos, "a cell with a NUL byte was kept");
        }
    }
    Build<RefFloor>(table);
    Build<RefLanguage>(table);
    Build<RefCEO>(table);
    Build<RefMap>(table);
    Build<RefUpgrade>(table);
    return 0;
}
