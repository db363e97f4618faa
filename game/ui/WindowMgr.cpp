#include "game/ui/WindowMgr.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/resources/Template.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/core/LocalAssetMgr.h"
#include "game/data/StringFormat.h"
#include "game/ui/BaseWindow.h"
#include "game/ui/GameUiComponents.h"
#include "game/ui/UIRootTwoD.h"
#include "game/ui/WindowInfo.h"

namespace {

// The two resident windows of the main screen: the back key never closes them.
bool IsMainScreenWindow(const std::string& name) {
    return name == "MainWindow" || name == "TopDataWindow";
}

std::vector<WindowClass>& Classes() {
    static std::vector<WindowClass> classes;
    return classes;
}

}  // namespace

void WindowMgr::AddWindowClass(WindowClass cls) {
    std::vector<WindowClass>& classes = Classes();
    auto it = std::find_if(classes.begin(), classes.end(),
                           [&](const WindowClass& c) { return c.name == cls.name; });
    if (it != classes.end())
        *it = std::move(cls);
    else
        classes.push_back(std::move(cls));
}

void WindowMgr::UnregisterWindow(std::string_view name) {
    std::vector<WindowClass>& classes = Classes();
    classes.erase(
        std::remove_if(classes.begin(), classes.end(), [&](const WindowClass& c) { return c.name == name; }),
        classes.end());
    engine::ComponentRegistry::Unregister(name);
}

const std::vector<WindowClass>& WindowMgr::WindowClasses() {
    return Classes();
}

const WindowClass* WindowMgr::FindWindowClass(std::string_view name) {
    for (const WindowClass& c : Classes())
        if (c.name == name) return &c;
    return nullptr;
}

std::vector<std::string> WindowMgr::CheckWindow(std::string_view name) {
    // The templates name the game's interface components.
    GameUiComponents::Register();
    const WindowClass* cls = FindWindowClass(name);
    if (!cls) return {std::string(name) + ": not a registered window class"};
    const std::string path = LocalAssetMgr::UIPath(cls->name);
    return engine::TemplateCheck(path, {}, [&](engine::GameObject& root, std::vector<std::string>& problems) {
        BaseWindow* window = root.GetComponent<BaseWindow>();
        if (!window || typeid(*window) != *cls->type) {
            problems.push_back(path + ": the root does not carry the window component " + cls->name);
            return;
        }
        for (const std::string& problem : window->BindControls())
            problems.push_back(path + ": control " + problem + " (declared by " + cls->name + ")");
    });
}

WindowMgr::WindowMgr() {
    // Window templates name the game's interface components; make sure the
    // registry knows them before the first template is built.
    GameUiComponents::Register();
}

void WindowMgr::Clear() {
    // The masks go with the list: windows must not keep pointing at them.
    for (const auto& [name, window] : allList)
        if (BaseWindow* live = Live(name)) live->mask = nullptr;
    allList.clear();
    openList.clear();
    maskItemViewList.clear();
    m_windowIds.clear();
}

BaseWindow* WindowMgr::Live(const std::string& name) {
    auto it = allList.find(name);
    if (it == allList.end() || !it->second) return nullptr;
    auto id = m_windowIds.find(name);
    if (id == m_windowIds.end()) return nullptr;
    engine::GameObject* go = engine::Scene::Current().FindById(id->second);
    if (!go || go->destroyed() || go != it->second->gameObject()) return nullptr;
    return it->second;
}

BaseWindow* WindowMgr::GetWindow(const std::string& name) {
    if (auto it = allList.find(name); it != allList.end()) {
        // A failed creation stays failed for the rest of the run.
        if (!it->second) return nullptr;
        if (BaseWindow* window = Live(name)) return window;
        // The scene freed the window (only a test clearing the scene does
        // that): forget it and build it again.
        openList.erase(std::remove(openList.begin(), openList.end(), name), openList.end());
    }
    BaseWindow* window = InstantiateWin(name);
    allList[name] = window;
    if (window)
        m_windowIds[name] = window->gameObject()->instanceId();
    else
        m_windowIds.erase(name);
    return window;
}

BaseWindow* WindowMgr::InstantiateWin(const std::string& name) {
    const WindowClass* cls = FindWindowClass(name);
    if (!cls) {
        engine::Log::Error("WindowMgr: " + name + " is not a registered window class");
        return nullptr;
    }
    const engine::Template* tpl = LocalAssetMgr::Load_UI(name);
    if (!tpl) {
        engine::Log::Error(StringFormat::Format("无法获得窗口{0}资源！", {name}));
        return nullptr;
    }
    UIRootTwoD* root = UIRootTwoD::Ensure();
    // Built inside the interface root so the widgets wake under a canvas; the
    // window then moves to the canvas of its layer.
    engine::GameObject* go = tpl->Instantiate(root ? root->CanvasTransform(WindowType::Normal) : nullptr);
    if (!go) return nullptr;
    go->name = "Win_" + name;
    go->SetActive(false);
    // The window's own class, not just any window: a template carrying
    // another window's component is as unusable as one carrying none.
    BaseWindow* window = go->GetComponent<BaseWindow>();
    if (!window || typeid(*window) != *cls->type) {
        engine::Log::Error("预制上没有挂对应的脚本:" + name);
        engine::GameObject::Destroy(go);
        return nullptr;
    }
    window->windowName = name;
    // The creation step ran when the window woke; a template whose root is
    // authored inactive has not woken yet, so run it here.
    window->Create();
    if (root) root->SortWindow(window);
    return window;
}

BaseWindow* WindowMgr::OpenWindow(const std::string& className) {
    BaseWindow* window = GetWindow(className);
    if (!window) {
        engine::Log::Error("open window fail window is null " + className);
        return nullptr;
    }
    if (window->hasOpen) return window;
    if (const int group = window->windowInfo()->group; group != 0) CloseGroupWindow(group);
    openList.push_back(className);
    window->transform().SetAsLastSibling();
    window->DoOpen();
    return window;
}

void WindowMgr::CloseWindow(const std::string& winName) {
    BaseWindow* window = GetWindow(winName);
    if (!window) {
        engine::Log::Error("open window fail window is null " + winName);
        return;
    }
    if (!window->hasOpen) return;
    openList.erase(std::remove(openList.begin(), openList.end(), winName), openList.end());
    window->DoClose(true);
}

void WindowMgr::CloseGroupWindow(int group) {
    const std::vector<std::string> open = openList;
    for (const std::string& name : open) {
        BaseWindow* window = Live(name);
        if (window && window->hasOpen && window->windowInfo()->group == group) window->CloseWindow();
    }
}

bool WindowMgr::IsOpen(const std::string& className) const {
    return std::find(openList.begin(), openList.end(), className) != openList.end();
}

MaskItemView* WindowMgr::GetMask() {
    engine::Scene& scene = engine::Scene::Current();
    for (const auto& mask : maskItemViewList)
        if (mask->State == UIMaskState::None && mask->ItemGO && scene.IsAlive(mask->ItemGO) &&
            !mask->ItemGO->destroyed())
            return mask.get();
    const engine::Template* tpl = LocalAssetMgr::Load_UIPrefab("WindowMask");
    if (!tpl) return nullptr;
    UIRootTwoD* root = UIRootTwoD::Ensure();
    engine::GameObject* go = tpl->Instantiate(root ? root->CanvasTransform(WindowType::Normal) : nullptr);
    if (!go) return nullptr;
    go->SetActive(false);
    maskItemViewList.push_back(std::make_unique<MaskItemView>(go));
    return maskItemViewList.back().get();
}

bool WindowMgr::CloseTopWindow() {
    for (auto it = openList.rbegin(); it != openList.rend(); ++it) {
        if (IsMainScreenWindow(*it)) continue;
        BaseWindow* window = Live(*it);
        if (!window) continue;
        const WindowType layer = window->windowInfo()->windowType;
        if (layer != WindowType::Normal && layer != WindowType::Modal) continue;
        window->CloseWindow();
        return true;
    }
    return false;
}
