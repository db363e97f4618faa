#include "game/save/JsonDic.h"

#include "engine/core/Log.h"
#include "game/save/LocalSave.h"

SerializationDic<std::string, std::string>& JsonDic::Dic() {
    static SerializationDic<std::string, std::string> jsonDic;
    return jsonDic;
}

void JsonDic::AddSaveData(const std::string& key, const std::string& json) {
    Dic().Set(key, json);
}

const std::string* JsonDic::GetJson(const std::string& key) {
    return Dic().Find(key);
}

void JsonDic::Save() {
    if (Dic().Count() == 0) return;
    LocalSave::SetString(SAVE_KEY, Dic().ToJson().dump());
}

void JsonDic::Load() {
    const std::string text = LocalSave::GetString(SAVE_KEY, "");
    if (text.empty()) return;
    auto json = nlohmann::json::parse(text, nullptr, false);
    SerializationDic<std::string, std::string> parsed;
    if (json.is_discarded() || !parsed.FromJson(json)) {
        // The records cannot be read. Start from defaults, but keep the text
        // aside so that the next save does not destroy what may be recovered.
        engine::Log::Error(
            "JsonSave is unreadable; records start from defaults, the old text is kept under " +
            std::string(UNREADABLE_KEY));
        LocalSave::SetString(UNREADABLE_KEY, text);
        Dic().Clear();
        return;
    }
    Dic() = std::move(parsed);
}
