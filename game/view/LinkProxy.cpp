/*
 * Resolves stored paths to objects anew on each call and caches nothing; Register binds the
 * template's fields to the paths, and the lookups go through At.
 */
#include "game/view/LinkProxy.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"

engine::GameObject* LinkProxy::At(const std::string& path) const {
    if (path.empty() || !gameObject()) return nullptr;
    return gameObject()->Find(path);
}

engine::GameObject* LinkProxy::First() const {
    return At(firstPath);
}

engine::GameObject* LinkProxy::Second() const {
    return At(secondPath);
}

std::vector<engine::GameObject*> LinkProxy::List() const {
    std::vector<engine::GameObject*> out;
    // Misses close up the result, so its indices can differ from those of listPaths: with the
    // second of three paths missing, the third object is at index 1.
    for (const std::string& path : listPaths)
        if (engine::GameObject* go = At(path)) out.push_back(go);
    return out;
}

void LinkProxy::Register() {
    engine::ComponentRegistry::Register<LinkProxy>("LinkProxy", [](LinkProxy& p, engine::FieldReader& f) {
        f.Read("first", p.firstPath);
        f.Read("second", p.secondPath);
        f.Read("list", p.listPaths);
    });
}
