#include "game/core/AssetMgr.h"

#include "game/core/LocalAssetMgr.h"

namespace {

// Looks `assetName` up in `cache`, loading it once on a miss (a missing asset
// is stored too, so it is reported only once).
template <class T>
T CachedLoad(std::map<std::string, T>& cache, const std::string& path, const std::string& assetName) {
    auto it = cache.find(assetName);
    if (it == cache.end()) it = cache.emplace(assetName, LocalAssetMgr::Load_Asset<T>(path, assetName)).first;
    return it->second;
}

}  // namespace

engine::SpriteRef AssetMgr::GetSprite(const std::string& path, const std::string& assetName) {
    return CachedLoad(spriteDic, path, assetName);
}

engine::MaterialRef AssetMgr::GetMaterial(const std::string& path, const std::string& assetName) {
    return CachedLoad(materialDic, path, assetName);
}

engine::PhysicMaterialRef AssetMgr::GetPhysicMaterial(const std::string& path, const std::string& assetName) {
    return CachedLoad(physicMaterialDic, path, assetName);
}
