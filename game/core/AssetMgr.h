#pragma once
// AssetMgr: cached lookups of sprites, materials and physics materials,
// keyed by asset name alone. A missing asset is looked up once, logged, and
// remembered as missing (an invalid handle).
#include <map>
#include <string>

#include "engine/scene/AssetRef.h"
#include "game/core/Singleton.h"

class AssetMgr : public Singleton<AssetMgr> {
public:
    std::map<std::string, engine::SpriteRef> spriteDic;
    std::map<std::string, engine::MaterialRef> materialDic;
    std::map<std::string, engine::PhysicMaterialRef> physicMaterialDic;

    // The asset at path + "/" + assetName.
    engine::SpriteRef GetSprite(const std::string& path, const std::string& assetName);
    engine::MaterialRef GetMaterial(const std::string& path, const std::string& assetName);
    engine::PhysicMaterialRef GetPhysicMaterial(const std::string& path, const std::string& assetName);
};
