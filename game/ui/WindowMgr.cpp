#include "game/ui/WindowMgr.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

int WindowMgr::GroupOf(const std::string& className) {
    if (className == "LoadingWindow") return 1;
    if (className == "MainWindow" || className == "TopDataWindow") return 2;
    if (className == "BattleWindow") return 3;
    if (className == "GameOverWindow") return 4;
    return -1;  // windows opened by the player belong to no state group
}

engine::GameObject* WindowMgr::OpenWindow(const std::string& className) {
    auto& scene = engine::Scene::Current();
    if (!m_root || !scene.IsAlive(m_root)) m_root = scene.CreateGameObject("UIRootTwoD");
    WindowRecord& rec = m_windows[className];
    if (!rec.go || !scene.IsAlive(rec.go)) {
        rec.go = scene.CreateGameObject("Win_" + className, &m_root->transform());
        rec.go->SetActive(false);
        rec.group = GroupOf(className);
    }
    if (!rec.open) {
        rec.open = true;
        m_openOrder.push_back(className);
    }
    return rec.go;
}

void WindowMgr::CloseWindow(const std::string& className) {
    auto it = m_windows.find(className);
    if (it == m_windows.end() || !it->second.open) return;
    it->second.open = false;
    m_openOrder.erase(std::remove(m_openOrder.begin(), m_openOrder.end(), className), m_openOrder.end());
}

void WindowMgr::CloseGroupWindow(int group) {
    for (auto& [name, rec] : m_windows)
        if (rec.open && rec.group == group) CloseWindow(name);
}

bool WindowMgr::IsOpen(const std::string& className) const {
    auto it = m_windows.find(className);
    return it != m_windows.end() && it->second.open;
}

std::vector<std::string> WindowMgr::OpenWindows() const { return m_openOrder; }
