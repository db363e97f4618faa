#pragma once
// LocalAssetMgr: the one place that turns a name into a path inside the
// packaged resources. Every loader is synchronous; a missing resource is
// logged as its message followed by the full path, and answered with nothing.
//
//   Load_RefData   "refdata/" + name          text table
//   Load_UI        "ui/Win_" + name           window template
//   Load_UIPrefab  "ui/Prefab/" + name        interface template
//   Load_Prefab    "Prefab/" + name           scene template (object pool)
//   Load_UISprite  "Atlas/<pack>/<name>"      sprite
//   Load_Music     "Sound/" + name            sound
//   Load_Asset<T>  path + "/" + name          sprite, material or physics material
#include <functional>
#include <string>

#include "engine/scene/AssetRef.h"
#include "game/core/Singleton.h"

namespace engine {
class Template;
}

class LocalAssetMgr : public Singleton<LocalAssetMgr> {
public:
    // Loads the text table "refdata/" + name and calls `callback` with its text,
    // or with nullptr when the asset is missing (after logging
    // "Failed Load_RefData from " + path).
    static void Load_RefData(const std::string& name,
                             const std::function<void(const std::string* text)>& callback);

    // Templates (cached by the template store); nullptr when missing or broken.
    static const engine::Template* Load_UI(const std::string& name);
    // The resource name of window `name`'s template ("ui/Win_" + name).
    static std::string UIPath(const std::string& name);
    static const engine::Template* Load_UIPrefab(const std::string& name);
    static const engine::Template* Load_Prefab(const std::string& name);

    static engine::SpriteRef Load_UISprite(const std::string& pack, const std::string& name);
    static engine::AudioClipRef Load_Music(const std::string& name);

    // T is SpriteRef, MaterialRef or PhysicMaterialRef; an invalid handle when missing.
    template <class T>
    static T Load_Asset(const std::string& path, const std::string& name);

private:
    static const engine::Template* LoadTemplate(const std::string& path, const char* failure);
    static bool AssetExists(const std::string& path);
};

template <>
engine::SpriteRef LocalAssetMgr::Load_Asset<engine::SpriteRef>(const std::string& path,
                                                               const std::string& name);
template <>
engine::MaterialRef LocalAssetMgr::Load_Asset<engine::MaterialRef>(const std::string& path,
                                                                   const std::string& name);
template <>
engine::PhysicMaterialRef LocalAssetMgr::Load_Asset<engine::PhysicMaterialRef>(const std::string& path,
                                                                               const std::string& name);
