#pragma once
// LocalAssetMgr: the one place that turns a name into a path inside the
// packaged resources. Every loader is synchronous; a missing resource is
// logged as its message followed by the full path, and answered with nothing.
#include <functional>
#include <string>

#include "game/core/Singleton.h"

class LocalAssetMgr : public Singleton<LocalAssetMgr> {
public:
    // Loads the text table "refdata/" + name and calls `callback` with its text,
    // or with nullptr when the asset is missing (after logging
    // "Failed Load_RefData from " + path).
    static void Load_RefData(const std::string& name, const std::function<void(const std::string* text)>& callback);
};
