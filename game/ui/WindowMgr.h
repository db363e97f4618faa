#pragma once
// WindowMgr: creates every window on first use from its template
// ("ui/Win_" + class name), keeps it for the rest of the process, opens and
// closes windows by class name, remembers the open ones in opening order,
// closes whole groups at once and hands out the masks behind modal windows.
//
//   RegisterWindow / CheckWindow - the window classes, and the content check of one
//   GetWindow / InstantiateWin   - creation (a failed one is remembered as null)
//   OpenWindow / CloseWindow     - by class name or by type
//   CloseGroupWindow             - every open window of one group
//   GetMask                      - a free mask, made when none is free
//   CloseTopWindow               - the back key (Esc) closes the top window
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/scene/ComponentRegistry.h"
#include "game/core/Singleton.h"
#include "game/core/Util.h"
#include "game/ui/MaskItemView.h"

class BaseWindow;

// A window WindowMgr can build: its class name, which is also the name of its
// component type and of its template ("ui/Win_" + name), and its C++ type.
struct WindowClass {
    std::string name;
    const std::type_info* type = nullptr;
};

class WindowMgr : public Singleton<WindowMgr> {
public:
    WindowMgr();

    // Makes T a window: its component type known to templates under T's
    // class name, and T one of the windows GetWindow builds. The game's
    // windows are registered in GameUiComponents, one line each.
    // `read` reads the window's own layout fields from its template, when it has any.
    template <class T>
    static void RegisterWindow(std::function<void(T&, engine::FieldReader&)> read = {}) {
        const std::string name = Util::SimpleTypeName<T>();
        engine::ComponentRegistry::Register<T>(name, std::move(read));
        AddWindowClass({name, &typeid(T)});
    }
    // Forgets the window class `name` and its component type.
    static void UnregisterWindow(std::string_view name);
    // Every registered window class, by name.
    static const std::vector<WindowClass>& WindowClasses();
    // The registered window class `name`, null when there is none.
    static const WindowClass* FindWindowClass(std::string_view name);
    // Every problem of the window `name` against its template, without
    // building it in the game's scene: not a registered class, no template or
    // a broken one, a root that does not carry the class's own component, and
    // each declared control that is missing or lacks its type. Empty when sound.
    static std::vector<std::string> CheckWindow(std::string_view name);

    // Every window created so far, by class name; a failed creation is null.
    std::map<std::string, BaseWindow*> allList;
    // Class names of the open windows, in the order they were opened.
    std::vector<std::string> openList;
    // Every mask ever made, free or in use.
    std::vector<std::unique_ptr<MaskItemView>> maskItemViewList;

    void Init() {}
    // Forgets every window and mask (the scene objects are left alone).
    void Clear();

    // The window `name`, created (closed) on first use; null when it cannot be
    // made (`name` is not a registered window class, or its template is
    // missing or does not carry the class).
    BaseWindow* GetWindow(const std::string& name);

    // Opens the window of class `className` (a no-op when it is open already).
    // Returns the window, null when it does not exist.
    BaseWindow* OpenWindow(const std::string& className);
    template <class T>
    T* OpenWindow() {
        return dynamic_cast<T*>(OpenWindow(Util::SimpleTypeName<T>()));
    }
    // Closes the window of class `winName` (a no-op when it is closed).
    void CloseWindow(const std::string& winName);
    template <class T>
    void CloseWindow() {
        CloseWindow(Util::SimpleTypeName<T>());
    }
    // Closes every open window whose WindowInfo.group is `group`.
    void CloseGroupWindow(int group);

    // True from the start of opening to the start of closing.
    bool IsOpen(const std::string& className) const;
    // Open windows in opening order.
    std::vector<std::string> OpenWindows() const { return openList; }

    // The first free mask, or a new one from "ui/Prefab/WindowMask"; null
    // when that template is missing.
    MaskItemView* GetMask();

    // The back key: closes the most recently opened window of the Normal or
    // Modal layer other than the two main-screen windows. False when there is
    // none (the loading screen, toasts and fades never close this way).
    bool CloseTopWindow();

private:
    static void AddWindowClass(WindowClass cls);
    BaseWindow* InstantiateWin(const std::string& name);
    // The window stored under `name` unless its object has been freed.
    BaseWindow* Live(const std::string& name);

    // Object ids of the windows, to notice one that the scene has freed.
    std::map<std::string, uint64_t> m_windowIds;
};
