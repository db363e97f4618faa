#pragma once
// RefBase: base of every reference row. The loader hands a row its cells as a
// map from column name to cell text (LoadByLine); the row reads its columns
// with the typed getters below while that map is current (lineValue).
//
// Getter rules (the cell is the trimmed text of the column in this row):
//   column missing from the field line .... the column error, then 0 / false / "" / the 0 value
//   empty cell ............................ strings: "", nothing logged (an untranslated
//                                           text, an empty description); numbers, bools
//                                           and enums: the column error, then 0 / false /
//                                           the 0 value
//   text that does not parse .............. ints, floats and bools: the column error, then
//                                           0 / false; enums: the enum error, the 0 value
// So a damaged number never turns silently into 0 (an empty CEO cost would
// make every hire pay the player).
// Numbers are read in the game's fixed form: "." decimals, no group separators.
// Floats that are not finite ("inf", "nan", 1e39) do not parse.
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/core/Log.h"
#include "game/data/RefEnums.h"

// One parsed row: column name -> cell text.
using RowMap = std::unordered_map<std::string, std::string>;

class RefBase {
public:
    virtual ~RefBase() = default;

    // Position of the row, counted from 3 in parse order (used in messages only).
    int line = 0;
    // The row map being read; set by LoadByLine, cleared by ClearData.
    static inline const RowMap* lineValue = nullptr;

    // Name of the key column ("refbase" here; each row type names its own).
    virtual std::string GetFirstKeyName() const { return "refbase"; }
    // Stores the row map and line; row types call this first, then read their columns.
    virtual void LoadByLine(const RowMap& _value, int _line);
    // The row type's name in messages ("RefFloor").
    virtual std::string_view TypeName() const { return "RefBase"; }
    static void ClearData() { lineValue = nullptr; }

    int GetInt(const std::string& key) const;
    float GetFloat(const std::string& key) const;
    bool GetBool(const std::string& key) const;
    std::string GetString(const std::string& key) const;
    template <class E>
    E GetEnum(const std::string& key) const {
        const std::string* cell = Cell(key);
        if (!cell) {
            LogColumnError(key, "");
            return E{};
        }
        if (cell->empty()) {
            LogColumnError(key, "");
            return E{};
        }
        E value{};
        if (TryParseEnum(*cell, value)) return value;
        LogEnumError(key, EnumTypeName<E>(), *cell);
        return E{};
    }

    // Strict text parses shared with the loader and the row types.
    // Int: optional sign and decimal digits, 32-bit range. Float: decimal or
    // exponent form, finite. Bool: "true"/"false" in any letter case.
    static bool TryParseInt(std::string_view text, int& value);
    static bool TryParseFloat(std::string_view text, float& value);
    static bool TryParseBool(std::string_view text, bool& value);

protected:
    // The cell of column `key` in the current row, nullptr when the column is absent.
    static const std::string* Cell(const std::string& key);
    void LogColumnError(const std::string& key, std::string_view text) const;
    static void LogEnumError(const std::string& key, std::string_view enumType, std::string_view text);
};
