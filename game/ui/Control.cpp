/*
 * Puts each declared control on its window's list, then resolves its path to an object and lets
 * Take pick the component.
 */
#include "game/ui/Control.h"

#include "game/ui/BaseWindow.h"

ControlDecl::ControlDecl(BaseWindow* owner, std::string path) : m_path(std::move(path)) {
    owner->m_controls.push_back(this);
}

std::string ControlDecl::Bind(engine::GameObject& root) {
    engine::GameObject* go = root.Find(m_path);
    if (Take(go)) return {};
    return "\"" + m_path + "\" " + (go ? "has no " + TypeName() : std::string("is missing"));
}
