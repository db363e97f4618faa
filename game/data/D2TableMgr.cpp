/*
 * Turns tab-separated text into a TableData. The size and byte-order mark are checked first, then
 * the text is split into lines, the field line gives the column names and each accepted content
 * line becomes a row under those names. The field line therefore has to come before the first
 * content line. A damaged or duplicate content line is logged and skipped, while a problem with
 * the whole file or the field line ends the parse with the rows read so far.
 */
#include "game/data/D2TableMgr.h"

bool TableData::Add(std::string key, RowMap row) {
    if (m_index.count(key)) return false;
    // m_rows.size() is the position the new row is about to get, so the index entry is made before
    // the append. The key is copied here because the next line moves it away.
    m_index.emplace(key, m_rows.size());
    m_rows.emplace_back(std::move(key), std::move(row));
    return true;
}

const RowMap* TableData::Find(const std::string& key) const {
    auto it = m_index.find(key);
    // The pointer refers into m_rows, so it must not be kept across a later Add, which can
    // reallocate the vector.
    return it == m_index.end() ? nullptr : &m_rows[it->second].second;
}

namespace {

bool IsAsciiSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

// Length of a white-space character starting at `text[i]`, 0 when there is none.
size_t SpaceAt(std::string_view text, size_t i) {
    // Needs i < text.size(). The compares below stop at the end of the text, so a sequence cut off
    // there does not match.
    if (IsAsciiSpace(text[i])) return 1;
    if (text.compare(i, 2, "\xC2\xA0") == 0) return 2;      // no-break space
    if (text.compare(i, 3, "\xE3\x80\x80") == 0) return 3;  // ideographic space
    return 0;
}

// Length of a white-space character ending just before `text[end]`, 0 when there is none.
size_t SpaceBefore(std::string_view text, size_t end) {
    if (end >= 1 && IsAsciiSpace(text[end - 1])) return 1;
    // end is unsigned, so each size test has to come before its subtraction to keep it from
    // wrapping.
    if (end >= 2 && text.compare(end - 2, 2, "\xC2\xA0") == 0) return 2;
    if (end >= 3 && text.compare(end - 3, 3, "\xE3\x80\x80") == 0) return 3;
    return 0;
}

// The parts are views into text and must not outlive it. Without dropEmpty there is at least one
// part, and "a\t\tb" gives "a", "" and "b", so later cells keep their column positions.
std::vector<std::string_view> Split(std::string_view text, char sep, bool dropEmpty) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (true) {
        size_t pos = text.find(sep, start);
        std::string_view part =
            text.substr(start, pos == std::string_view::npos ? std::string_view::npos : pos - start);
        if (!(dropEmpty && part.empty())) parts.push_back(part);
        if (pos == std::string_view::npos) break;
        start = pos + 1;
    }
    return parts;
}

// Byte offset of the first malformed UTF-8 sequence (overlong forms,
// surrogates and values past U+10FFFF included), npos when there is none.
size_t InvalidUtf8At(std::string_view s) {
    size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            ++i;
            continue;
        }
        size_t need = 0;
        char32_t cp = 0;
        // C0 and C1 could only begin overlong forms and F5 upwards lies past U+10FFFF, so they end
        // in the last branch together with stray continuation bytes.
        if (c >= 0xC2 && c <= 0xDF)
            need = 1, cp = c & 0x1F;
        else if (c >= 0xE0 && c <= 0xEF)
            need = 2, cp = c & 0x0F;
        else if (c >= 0xF0 && c <= 0xF4)
            need = 3, cp = c & 0x07;
        else
            return i;
        if (i + need >= s.size()) return i;  // cut off
        for (size_t k = 1; k <= need; ++k) {
            const auto cc = static_cast<unsigned char>(s[i + k]);
            if ((cc & 0xC0) != 0x80) return i;
            // Each continuation byte adds six bits: for C3 A9, cp goes from 3 to 3 * 64 + 41 =
            // 233, which is U+00E9.
            cp = (cp << 6) | (cc & 0x3F);
        }
        // Overlong forms of three and four bytes show only in the decoded value: E0 80 80 gives 0,
        // below 0x800. Two-byte forms need no such test, as their lead byte starts at C2.
        if ((need == 2 && cp < 0x800) || (need == 3 && cp < 0x10000) || cp > 0x10FFFF ||
            (cp >= 0xD800 && cp <= 0xDFFF))
            return i;
        i += need + 1;
    }
    return std::string_view::npos;
}

// What is wrong with one cell's raw text, or "" when nothing is.
std::string CellDamage(std::string_view cell) {
    if (cell.size() > D2TableMgr::kMaxCellBytes)
        return "a cell of " + std::to_string(cell.size()) + " bytes (at most " +
               std::to_string(D2TableMgr::kMaxCellBytes) + ")";
    // NUL is valid one-byte UTF-8 and would pass the next check, so it gets its own.
    if (const size_t nul = cell.find('\0'); nul != std::string_view::npos)
        return "a NUL byte at byte " + std::to_string(nul + 1) + " of the cell";
    if (const size_t bad = InvalidUtf8At(cell); bad != std::string_view::npos)
        return "invalid UTF-8 at byte " + std::to_string(bad + 1) + " of the cell";
    return "";
}

// Reports the damage in one table, the first few problems in full and then how many more.
class DamageReport {
public:
    explicit DamageReport(const std::string& table) : m_table(table) {}
    // As a destructor this runs on every return path of the parser. With 23 problems, 20 are
    // logged in full and this line reports 3 more.
    ~DamageReport() {
        if (m_count > kShown)
            engine::Log::Error("Table " + m_table + ": " + std::to_string(m_count - kShown) +
                               " more damaged lines not shown");
    }
    DamageReport(const DamageReport&) = delete;
    DamageReport& operator=(const DamageReport&) = delete;

    void Add(const std::string& text) {
        if (++m_count <= kShown) engine::Log::Error("Table " + m_table + ": " + text);
    }

private:
    static constexpr int kShown = 20;
    // Held by reference, so the name must outlive the report.
    const std::string& m_table;
    int m_count = 0;
};

}  // namespace

// Steps by whole characters, since two of the accepted spaces take several bytes. The result is a
// view into text, empty when there is nothing but white space.
std::string_view D2TableMgr::Trim(std::string_view text) {
    size_t begin = 0;
    while (begin < text.size()) {
        size_t n = SpaceAt(text, begin);
        if (!n) break;
        begin += n;
    }
    size_t end = text.size();
    while (end > begin) {
        size_t n = SpaceBefore(text, end);
        if (!n) break;
        end -= n;
    }
    return text.substr(begin, end - begin);
}

TableData D2TableMgr::LoadTable(const std::string& name, const std::string* text, int fieldLine,
                                int contentLine) {
    if (!text) return TableData{};
    return LoadTableByText(name, *text, fieldLine, contentLine);
}

TableData D2TableMgr::LoadTableByText(const std::string& tableName, std::string_view tableText, int fieldLine,
                                      int contentLine) {
    TableData table;
    DamageReport damage(tableName);
    if (tableText.size() > kMaxTableBytes) {
        damage.Add("the file has " + std::to_string(tableText.size()) + " bytes (at most " +
                   std::to_string(kMaxTableBytes) + "); the table is not read");
        return table;
    }
    if (tableText.substr(0, 2) == "\xFF\xFE" || tableText.substr(0, 2) == "\xFE\xFF") {
        damage.Add("the file is UTF-16 text; tables are UTF-8. The table is not read");
        return table;
    }
    // A byte-order mark written by some editors is not part of the caption.
    if (tableText.substr(0, 3) == "\xEF\xBB\xBF") tableText.remove_prefix(3);

    const std::vector<std::string_view> lines = Split(tableText, '\n', true);
    bool hasFields = false;
    std::vector<std::string>& fields = table.fields;
    // The first damaged cell of a line, reported with the line, the column and
    // `outcome`; false when there is none.
    auto damaged = [&](const std::vector<std::string_view>& cells, int n, const char* outcome) {
        for (size_t c = 0; c < cells.size(); ++c) {
            const std::string problem = CellDamage(cells[c]);
            if (problem.empty()) continue;
            // fields is still empty while the field line itself is checked, so its columns are
            // reported by number, counted from 1.
            const std::string column =
                c < fields.size() && !fields[c].empty() ? fields[c] : "number " + std::to_string(c + 1);
            damage.Add(StringFormat::Format("line {0}, column {1}: {2}; {3}", {n, column, problem, outcome}));
            return true;
        }
        return false;
    };
    for (size_t i = 0; i < lines.size(); ++i) {
        const int n = static_cast<int>(i) + 1;
        const std::string_view lineText = lines[i];
        if (Trim(lineText).empty()) continue;

        if (n == fieldLine) {
            const std::vector<std::string_view> cells = Split(lineText, '\t', false);
            if (cells.empty()) {
                engine::Log::Error(StringFormat::Format("ParseTable fieldCnt <= 0, name:{0}", {tableName}));
                return table;
            }
            fields.clear();
            if (cells.size() > kMaxColumns) {
                damage.Add(StringFormat::Format(
                    "the field line has {0} columns (at most {1}); the table is not read",
                    {cells.size(), kMaxColumns}));
                return table;
            }
            if (damaged(cells, n, "the table is not read")) return table;
            // Trimming also removes the "\r" that CRLF line ends leave on the last column name;
            // the row cells below are trimmed for the same reason.
            for (std::string_view cell : cells) fields.emplace_back(Trim(cell));
            hasFields = true;
            continue;
        }
        if (n < contentLine) continue;
        // Reached when the field line was blank, or when content starts before it.
        if (!hasFields) {
            engine::Log::Error(StringFormat::Format("ParseTable fieldCnt null(fieldLine: {0}), name: {1}",
                                                    {fieldLine, tableName}));
            return table;
        }

        const std::vector<std::string_view> cells = Split(lineText, '\t', false);
        // A line without a tab counts as a row only if the table has a single column.
        if (cells.size() <= 1 && cells.size() < fields.size()) {
            engine::Log::Error(StringFormat::Format("这是一个空行,表:{0} , 行:{1}", {tableName, n}));
            continue;
        }
        // Checks the cells beyond the last named column too, although they are not stored.
        if (damaged(cells, n, "the line is skipped")) continue;
        RowMap row;
        // Rows follow the field line: with three columns, a line of two cells gets "" for the
        // third, and surplus cells are dropped. If a column name repeats, the last cell under it
        // wins.
        for (size_t c = 0; c < fields.size(); ++c)
            row[fields[c]] = c < cells.size() ? std::string(Trim(cells[c])) : std::string();
        // The key is the raw first cell, while the row holds the trimmed text. "a" and "a " are
        // thus two rows here, and a clash between them shows only in LoadGenericLineBySelf, where
        // the later row wins.
        std::string key(cells.front());
        // Here the first row with a key stays. The test comes before Add because that call moves
        // key away and the message needs it.
        if (table.Contains(key)) {
            engine::Log::Error(
                StringFormat::Format("ParseTable error: An item with the same key has already been added. "
                                     "name:{0} key:{1} line:{2}",
                                     {tableName, key, n}));
            continue;
        }
        table.Add(std::move(key), std::move(row));
    }
    return table;
}
