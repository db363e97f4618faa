/*
 * Builds a resource path from a fixed folder prefix and the caller's name, checks that the
 * resource exists and logs the full path when it does not. Templates go through one shared helper
 * that returns a pointer or null, while sprites, sounds and materials come back as small handles
 * with a validity flag. Text is handed over through a callback that runs before the loader
 * returns. Nothing is remembered here between calls, so each call looks its resource up again.
 */
#include "game/core/LocalAssetMgr.h"

#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Template.h"

using engine::Log;

void LocalAssetMgr::Load_RefData(const std::string& name,
                                 const std::function<void(const std::string* text)>& callback) {
    const std::string path = "refdata/" + name;
    std::optional<std::string> text = engine::Resources::LoadText(path);
    if (!text) {
        Log::Error("Failed Load_RefData from " + path);
        if (callback) callback(nullptr);
        return;
    }
    // The pointer refers to a local variable, so it is good only during the callback; a handler
    // that needs the text later must copy it. Empty text still arrives as a non-null pointer, so
    // null means only that loading failed.
    if (callback) callback(&*text);
}

const engine::Template* LocalAssetMgr::LoadTemplate(const std::string& path, const char* failure) {
    // Checking first lets a missing resource be logged under the caller's own wording. The path is
    // appended directly, so `failure` must end with its own space.
    if (engine::Resources::Find(path).empty()) {
        Log::Error(failure + path);
        return nullptr;
    }
    // A template that exists but is broken is reported by the template store itself.
    return engine::Template::Load(path);
}

std::string LocalAssetMgr::UIPath(const std::string& name) {
    return "ui/Win_" + name;
}

const engine::Template* LocalAssetMgr::Load_UI(const std::string& name) {
    return LoadTemplate(UIPath(name), "Failed UIPrb_Local from ");
}

const engine::Template* LocalAssetMgr::Load_UIPrefab(const std::string& name) {
    return LoadTemplate("ui/Prefab/" + name, "Failed Load_UIPrefab from ");
}

const engine::Template* LocalAssetMgr::Load_Prefab(const std::string& name) {
    return LoadTemplate("Prefab/" + name, "Failed Load_UIPrefab from ");
}

bool LocalAssetMgr::AssetExists(const std::string& path) {
    return !engine::Resources::Find(path).empty();
}

engine::SpriteRef LocalAssetMgr::Load_UISprite(const std::string& pack, const std::string& name) {
    const std::string path = "Atlas/" + pack + "/" + name;
    engine::SpriteRef sprite{pack, name, AssetExists(path)};
    if (!sprite.valid) Log::Error("Load_UISprite: sprite = " + path + ", failed!");
    return sprite;
}

engine::AudioClipRef LocalAssetMgr::Load_Music(const std::string& name) {
    const std::string path = "Sound/" + name;
    // The handle carries the path even when the sound is missing, so callers must test `valid` and
    // not the path.
    engine::AudioClipRef clip{path, AssetExists(path)};
    if (!clip.valid) Log::Error("Failed Load_Music from " + path);
    return clip;
}

template <>
engine::SpriteRef LocalAssetMgr::Load_Asset<engine::SpriteRef>(const std::string& path,
                                                               const std::string& name) {
    const std::string full = path + "/" + name;
    // "Atlas/Common" + "icon" names sprite "icon" of atlas "Common".
    std::string atlas = path;
    // Searching backwards from position 0 can match only at the very start, which makes this a
    // prefix test; 6 is the length of "Atlas/". So "Atlas/UI/Common" leaves "UI/Common", and a
    // path without the prefix is kept whole. The existence check still uses the unstripped path.
    if (atlas.rfind("Atlas/", 0) == 0) atlas.erase(0, 6);
    engine::SpriteRef sprite{atlas, name, AssetExists(full)};
    if (!sprite.valid) Log::Error("Failed Load_Asset from " + full);
    return sprite;
}

template <>
engine::MaterialRef LocalAssetMgr::Load_Asset<engine::MaterialRef>(const std::string& path,
                                                                   const std::string& name) {
    const std::string full = path + "/" + name;
    // Unlike the sprite version, the handle keeps the whole joined path with no prefix removed.
    engine::MaterialRef material{full, AssetExists(full)};
    if (!material.valid) Log::Error("Failed Load_Asset from " + full);
    return material;
}

template <>
engine::PhysicMaterialRef LocalAssetMgr::Load_Asset<engine::PhysicMaterialRef>(const std::string& path,
                                                                               const std::string& name) {
    const std::string full = path + "/" + name;
    engine::PhysicMaterialRef material{full, AssetExists(full)};
    if (!material.valid) Log::Error("Failed Load_Asset from " + full);
    return material;
}
