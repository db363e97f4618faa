#include "game/data/D2TableMgr.h"

bool TableData::Add(std::string key, RowMap row) {
    if (m_index.count(key)) return false;
    m_index.emplace(key, m_rows.size());
    m_rows.emplace_back(std::move(key), std::move(row));
    return true;
}

const RowMap* TableData::Find(const std::string& key) const {
    auto it = m_index.find(key);
    return it == m_index.end() ? nullptr : &m_rows[it->second].second;
}

namespace {

bool IsAsciiSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

// Length of a white-space character starting at `text[i]`, 0 when there is none.
size_t SpaceAt(std::string_view text, size_t i) {
    if (IsAsciiSpace(text[i])) return 1;
    if (text.compare(i, 2, "\xC2\xA0") == 0) return 2;      // no-break space
    if (text.compare(i, 3, "\xE3\x80\x80") == 0) return 3;  // ideographic space
    return 0;
}

// Length of a white-space character ending just before `text[end]`, 0 when there is none.
size_t SpaceBefore(std::string_view text, size_t end) {
    if (end >= 1 && IsAsciiSpace(text[end - 1])) return 1;
    if (end >= 2 && text.compare(end - 2, 2, "\xC2\xA0") == 0) return 2;
    if (end >= 3 && text.compare(end - 3, 3, "\xE3\x80\x80") == 0) return 3;
    return 0;
}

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

}  // namespace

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
    // A byte-order mark written by some editors is not part of the caption.
    if (tableText.substr(0, 3) == "\xEF\xBB\xBF") tableText.remove_prefix(3);

    const std::vector<std::string_view> lines = Split(tableText, '\n', true);
    bool hasFields = false;
    std::vector<std::string>& fields = table.fields;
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
            for (std::string_view cell : cells) fields.emplace_back(Trim(cell));
            hasFields = true;
            continue;
        }
        if (n < contentLine) continue;
        if (!hasFields) {
            engine::Log::Error(StringFormat::Format("ParseTable fieldCnt null(fieldLine: {0}), name: {1}",
                                                    {fieldLine, tableName}));
            return table;
        }

        const std::vector<std::string_view> cells = Split(lineText, '\t', false);
        if (cells.size() <= 1 && cells.size() < fields.size()) {
            engine::Log::Error(StringFormat::Format("这是一个空行,表:{0} , 行:{1}", {tableName, n}));
            continue;
        }
        RowMap row;
        for (size_t c = 0; c < fields.size(); ++c)
            row[fields[c]] = c < cells.size() ? std::string(Trim(cells[c])) : std::string();
        std::string key(cells.front());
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
