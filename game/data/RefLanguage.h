#pragma once
// RefLanguage: one translatable text. The key is the English text itself;
// each other column holds its translation (asset "refdata/language", key
// column Key). Every text a player reads goes through GetValue or GetValueParam.
//
//   RefLanguage::GetValue("Not much cash")                       // in the current language
//   RefLanguage::GetValueParam("Reach floor {0}", 5)             // formatted, see StringFormat.h
//   RefLanguage::GetValueParam("Get {0} Cash!", FormatArgs{"1.2K"})
//
// Arguments are FormatArg values: text (amounts already abbreviated by the
// caller), whole numbers, floats or doubles, so the format items can write
// numbers ("{0:0.0}") while amounts keep their own abbreviation.
#include <concepts>
#include <string>
#include <string_view>

#include "game/data/RefEnums.h"
#include "game/data/RefRow.h"
#include "game/data/StringFormat.h"

class RefLanguage : public RefRow<RefLanguage, std::string> {
public:
    static constexpr std::string_view TYPE_NAME = "RefLanguage";

    std::string Key;  // the English text
    std::string CN;   // simplified Chinese
    std::string DE;
    std::string ES;
    std::string FR;
    std::string ID;
    std::string IT;
    std::string JA;
    std::string KO;
    std::string PT;
    std::string RU;
    std::string TH;
    std::string TR;
    std::string VI;
    std::string ZH_TW;  // traditional Chinese

    std::string GetFirstKeyName() const override { return "Key"; }
    void LoadByLine(const RowMap& _value, int _line) override;

    // The text of `key` in the current language (SettingsMgr::curLang):
    // "" for an empty key; the key itself when it has no row or its cell for
    // the language is empty; "\n" written in a cell becomes a line break.
    static std::string GetValue(const std::string& key);
    // The text of `key` in the language numbered `lang` (same rules).
    static std::string GetValueIn(const std::string& key, int lang);

    // GetValue(key) formatted with `args`; unformatted when there are none. A
    // text whose items do not fit the arguments is shown unformatted (logged).
    static std::string GetValueParam(const std::string& key, const FormatArgs& args);
    template <class... A>
    requires(sizeof...(A) > 0 && (std::constructible_from<FormatArg, A&&> && ...)) static std::string
        GetValueParam(const std::string& key, A&&... args) {
        return GetValueParam(key, FormatArgs{FormatArg(std::forward<A>(args))...});
    }

    // The cell of this row for the language numbered `lang` (Key for English and
    // every language without a column).
    const std::string& Column(int lang) const;
    // Name of that column ("Key", "CN", ...).
    static std::string_view ColumnName(int lang);
};
