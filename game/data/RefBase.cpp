/*
 * Turns the text cells of one table row into typed values. LoadByLine makes a row current, the
 * getters look up a column through Cell and pass its text to the strict parsers, and a failed read
 * is logged and replaced by a default. The current row map is static and so shared by all row
 * types, which means rows have to be read one after another.
 */
#include "game/data/RefBase.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

#include "game/data/StringFormat.h"

// Keeps the address of the map, not a copy, so the map must outlive the getter calls that follow.
void RefBase::LoadByLine(const RowMap& _value, int _line) {
    lineValue = &_value;
    line = _line;
}

const std::string* RefBase::Cell(const std::string& key) {
    // No row is current before the first LoadByLine or after ClearData, so each column then counts
    // as missing.
    if (!lineValue) return nullptr;
    auto it = lineValue->find(key);
    return it == lineValue->end() ? nullptr : &it->second;
}

// TypeName is virtual, so the message carries the name the row type reports, with the line, the
// column and the rejected text.
void RefBase::LogColumnError(const std::string& key, std::string_view text) const {
    engine::Log::Error(StringFormat::Format("表\"{0}\"：第{1}行第{2}列数据填写错误: {3}",
                                            {std::string(TypeName()), line, key, std::string(text)}));
}

// Being static, this has no row to ask, so the message gives the column, enumeration and text but
// no line.
void RefBase::LogEnumError(const std::string& key, std::string_view enumType, std::string_view text) {
    engine::Log::Error(StringFormat::Format("字段名{0}:填写错误 {1}枚举不存在{2}这个值, 将返回一个默认值",
                                            {key, std::string(enumType), std::string(text)}));
}

// An empty cell needs no test of its own here: TryParseInt rejects it, which leads to the same
// error and 0.
int RefBase::GetInt(const std::string& key) const {
    const std::string* cell = Cell(key);
    if (!cell) {
        LogColumnError(key, "");
        return 0;
    }
    int value = 0;
    if (TryParseInt(*cell, value)) return value;
    LogColumnError(key, *cell);
    return 0;
}

float RefBase::GetFloat(const std::string& key) const {
    const std::string* cell = Cell(key);
    if (!cell) {
        LogColumnError(key, "");
        return 0;
    }
    float value = 0;
    if (TryParseFloat(*cell, value)) return value;
    LogColumnError(key, *cell);
    return 0;
}

bool RefBase::GetBool(const std::string& key) const {
    const std::string* cell = Cell(key);
    if (!cell) {
        LogColumnError(key, "");
        return false;
    }
    bool value = false;
    if (TryParseBool(*cell, value)) return value;
    LogColumnError(key, *cell);
    return false;
}

// Returns a copy, so the text stays valid after the row map is gone.
std::string RefBase::GetString(const std::string& key) const {
    const std::string* cell = Cell(key);
    if (!cell) {
        LogColumnError(key, "");
        return "";
    }
    return *cell;
}

// Writes value only on success, so a caller's default survives a failed parse.
bool RefBase::TryParseInt(std::string_view text, int& value) {
    if (text.empty()) return false;
    // from_chars takes a leading '-' but not '+'.
    if (text.front() == '+') {
        // A second sign is refused, otherwise "+-5" would be read as -5.
        text.remove_prefix(1);
        if (text.empty() || text.front() == '-' || text.front() == '+') return false;
    }
    int parsed = 0;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), parsed, 10);
    // The end pointer check rejects "12abc", where parsing stops after 12; the error code rejects
    // "2147483648", one above the int range.
    if (ec != std::errc() || ptr != text.data() + text.size()) return false;
    value = parsed;
    return true;
}

bool RefBase::TryParseFloat(std::string_view text, float& value) {
    if (text.empty()) return false;
    if (text.front() == '+') {
        text.remove_prefix(1);
        if (text.empty() || text.front() == '-' || text.front() == '+') return false;
    }
    // Only plain decimal forms: digits, one point, an exponent. This keeps out
    // "inf", "nan" and hexadecimal text that from_chars would otherwise accept.
    for (char c : text)
        if (!((c >= '0' && c <= '9') || c == '.' || c == 'e' || c == 'E' || c == '-' || c == '+'))
            return false;
    float parsed = 0;
    auto [ptr, ec] =
        std::from_chars(text.data(), text.data() + text.size(), parsed, std::chars_format::general);
    // Text such as "1.5.2" passes the character filter, but parsing stops at the second point, so
    // the end check refuses it.
    if (ec != std::errc() || ptr != text.data() + text.size() || !std::isfinite(parsed)) return false;
    value = parsed;
    return true;
}

bool RefBase::TryParseBool(std::string_view text, bool& value) {
    // Only the first argument is folded to lower case, so the second must already be lower case.
    auto equals = [](std::string_view a, std::string_view b) {
        if (a.size() != b.size()) return false;
        for (size_t i = 0; i < a.size(); ++i) {
            char c = a[i];
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
            if (c != b[i]) return false;
        }
        return true;
    };
    if (equals(text, "true")) {
        value = true;
        return true;
    }
    if (equals(text, "false")) {
        value = false;
        return true;
    }
    return false;
}
