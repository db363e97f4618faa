/*
 * Looks up a factory map's paths and points by name. The constructor sorts the root's direct
 * children into two dictionaries, and the getters then only search them, so a child added or
 * renamed later is not found.
 */
#include "game/logistics/PathCtrl.h"

#include "engine/core/Log.h"
#include "engine/motion/SplinePath.h"
#include "engine/scene/GameObject.h"

PathCtrl::PathCtrl(engine::GameObject* pathGO) {
    if (!pathGO) return;
    engine::Transform& root = pathGO->transform();
    for (int i = 0; i < root.childCount(); ++i) {
        engine::Transform* child = root.GetChild(i);
        engine::GameObject* go = child->gameObject();
        // Of two children of the same kind with the same name, the later one replaces the earlier.
        if (go->GetComponent<engine::SplinePath>())
            pathDic[go->name] = go;
        else
            pointDic[go->name] = child;
    }
}

std::shared_ptr<const engine::Spline> PathCtrl::GetPath(const std::string& name) const {
    auto it = pathDic.find(name);
    if (it == pathDic.end()) {
        engine::Log::Error("PathCtrl: no path \"" + name + "\"");
        return nullptr;
    }
    // The component is sure to be looked for on an object that had one when the dictionary was
    // filled.
    return it->second->GetComponent<engine::SplinePath>()->spline();
}

engine::Transform* PathCtrl::GetPoint(const std::string& name) const {
    auto it = pointDic.find(name);
    if (it == pointDic.end()) {
        engine::Log::Error("PathCtrl: no point \"" + name + "\"");
        return nullptr;
    }
    return it->second;
}
