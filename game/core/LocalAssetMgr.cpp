#include "game/core/LocalAssetMgr.h"

#include "engine/core/Log.h"
#include "engine/resources/Resources.h"

void LocalAssetMgr::Load_RefData(const std::string& name, const std::function<void(const std::string* text)>& callback) {
    const std::string path = "refdata/" + name;
    std::optional<std::string> text = engine::Resources::LoadText(path);
    if (!text) {
        engine::Log::Error("Failed Load_RefData from " + path);
        if (callback) callback(nullptr);
        return;
    }
    if (callback) callback(&*text);
}
