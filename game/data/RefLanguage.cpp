/*
 * Turns a text key into the text shown to the player. GetValue passes the current language from
 * SettingsMgr to GetValueIn, which finds the row, picks a cell through Column and converts written
 * line breaks; GetValueParam then formats the result. Changing the language needs no reload,
 * because each row holds all its translations.
 */
#include "game/data/RefLanguage.h"

#include "game/data/SettingsMgr.h"
#include "game/data/SystemLanguage.h"

void RefLanguage::LoadByLine(const RowMap& _value, int _line) {
    RefBase::LoadByLine(_value, _line);
    Key = GetString("Key");
    CN = GetString("CN");
    DE = GetString("DE");
    ES = GetString("ES");
    FR = GetString("FR");
    ID = GetString("ID");
    IT = GetString("IT");
    JA = GetString("JA");
    KO = GetString("KO");
    PT = GetString("PT");
    RU = GetString("RU");
    TH = GetString("TH");
    TR = GetString("TR");
    VI = GetString("VI");
    ZH_TW = GetString("ZH_TW");
}

// English has no case of its own and reaches the default, where the key is the text. Keep the
// cases in step with ColumnName.
const std::string& RefLanguage::Column(int lang) const {
    switch (lang) {
        case Language::Chinese:
        case Language::ChineseSimplified:
            return CN;
        case Language::ChineseTraditional:
            return ZH_TW;
        case Language::French:
            return FR;
        case Language::German:
            return DE;
        case Language::Indonesian:
            return ID;
        case Language::Italian:
            return IT;
        case Language::Japanese:
            return JA;
        case Language::Korean:
            return KO;
        case Language::Portuguese:
            return PT;
        case Language::Russian:
            return RU;
        case Language::Spanish:
            return ES;
        case Language::Thai:
            return TH;
        case Language::Turkish:
            return TR;
        case Language::Vietnamese:
            return VI;
        default:
            return Key;
    }
}

std::string_view RefLanguage::ColumnName(int lang) {
    switch (lang) {
        case Language::Chinese:
        case Language::ChineseSimplified:
            return "CN";
        case Language::ChineseTraditional:
            return "ZH_TW";
        case Language::French:
            return "FR";
        case Language::German:
            return "DE";
        case Language::Indonesian:
            return "ID";
        case Language::Italian:
            return "IT";
        case Language::Japanese:
            return "JA";
        case Language::Korean:
            return "KO";
        case Language::Portuguese:
            return "PT";
        case Language::Russian:
            return "RU";
        case Language::Spanish:
            return "ES";
        case Language::Thai:
            return "TH";
        case Language::Turkish:
            return "TR";
        case Language::Vietnamese:
            return "VI";
        default:
            return "Key";
    }
}

std::string RefLanguage::GetValueIn(const std::string& key, int lang) {
    if (key.empty()) return "";
    // Find is used instead of GetRef, which would log an error for each key without a row.
    const RefLanguage* row = cacheMap.Find(key);
    if (!row) return key;
    const std::string& cell = row->Column(lang);
    // An untranslated cell falls back to the key exactly as passed, without line break conversion.
    if (cell.empty()) return key;
    // The two characters '\' 'n' written in a cell stand for a line break.
    std::string text;
    text.reserve(cell.size());
    for (size_t i = 0; i < cell.size(); ++i) {
        // The bounds test keeps a backslash that ends the cell. For example, the four characters
        // A, \, n, B become three, while a backslash before another letter is copied unchanged.
        if (cell[i] == '\\' && i + 1 < cell.size() && cell[i + 1] == 'n') {
            text.push_back('\n');
            ++i;
        } else {
            text.push_back(cell[i]);
        }
    }
    return text;
}

std::string RefLanguage::GetValue(const std::string& key) {
    return GetValueIn(key, SettingsMgr::curLang);
}

std::string RefLanguage::GetValueParam(const std::string& key, const FormatArgs& args) {
    // Line breaks are converted before formatting, so a backslash and n inside an argument are not
    // converted here.
    std::string text = GetValue(key);
    // Without arguments the formatter is skipped, so braces in the text stay as written.
    if (args.empty()) return text;
    return StringFormat::Format(text, args);
}
