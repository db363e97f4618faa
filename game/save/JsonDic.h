#pragma once
// All JSON save records in one dictionary (stored key -> record JSON text),
// kept in the preference store under "JsonSave".
#include <string>

#include "game/save/SerializationDic.h"

class JsonDic {
public:
    static constexpr const char* SAVE_KEY = "JsonSave";
    // Where an unreadable "JsonSave" is kept aside, so it is never overwritten.
    static constexpr const char* UNREADABLE_KEY = "JsonSave_Unreadable";

    static void AddSaveData(const std::string& key, const std::string& json);
    static const std::string* GetJson(const std::string& key);
    // Writes the dictionary under "JsonSave" if it has at least one entry.
    static void Save();
    // Reads "JsonSave"; an absent or empty entry leaves the dictionary empty.
    static void Load();
    static SerializationDic<std::string, std::string>& Dic();
};
