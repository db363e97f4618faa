/*
 * Moves one record between its fields and the JSON text held in JsonDic. Neither Load nor Save
 * touches the preference store: JsonDic::Load must have filled the dictionary first, and
 * JsonDic::Save must follow for saved text to reach the store.
 */
#include "game/save/BaseSaveData.h"

#include "engine/core/Log.h"
#include "game/save/JsonDic.h"

void BaseSaveData::ReportField(const char* name, const std::string& stored, const std::string& what) const {
    engine::Log::Error("Save: record " + saveKey + " field " + name + " = " + stored + " " + what);
}

std::string BaseSaveData::GetSaveKey(int saveIndex) const {
    return "SaveIndex_" + std::to_string(saveIndex) + "_" + saveKey;
}

void BaseSaveData::Load(int saveIndex) {
    const std::string* text = JsonDic::GetJson(GetSaveKey(saveIndex));
    if (text) {
        // Exceptions are off, so bad text comes back as a discarded value and ends in AppBaseData,
        // like a missing record.
        auto json = nlohmann::json::parse(*text, nullptr, false);
        if (!json.is_discarded() && json.is_object()) {
            ApplySaveData(json);
            return;
        }
    }
    AppBaseData();
}

void BaseSaveData::Save(int saveIndex) const {
    JsonDic::AddSaveData(GetSaveKey(saveIndex), ToJson().dump());
}
