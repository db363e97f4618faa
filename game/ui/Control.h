#pragma once
// Control<T>: one child control of a window, declared once as a member with
// its path below the window's object and its component type:
//
//   Control<engine::Text> txtCurrency{this, "Root/up/BG/Coin/Text"};
//
// The declaration adds itself to its window's list. BaseWindow binds every
// declared control when the window is built, before InitCtrl, and logs each
// one its template lacks; the content check walks the same list over every
// window's template. Control<engine::GameObject> binds the object itself.
//
// A control reads like the pointer it holds: `if (btnClose)`,
// `btnClose->onClick`, and it passes where a T* is taken. It is null until
// the window is built, and stays null when the template lacks it.
//
// ControlPanel: a part of a window that wraps one child object (the main
// screen's top panel on "Root/Top"). Its controls are declared against the
// panel with paths below the panel's object, and join the window's list with
// the full path, so the window binds them and the content check walks them:
//
//   class TopPanelProxy : public ControlPanel {
//       Control<engine::Button> btnSpin{this, "btnSpin"};   // "Root/Top/btnSpin"
//   };
//   TopPanelProxy topPanelProxy{this, "Root/Top"};          // a member of the window
//
// Panels nest (a panel inside a panel takes the outer panel as its owner).
// The panel's own object is bound like a control (gameObject()).
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "engine/scene/GameObject.h"
#include "game/core/Util.h"

class BaseWindow;

// What every declaration shares, whatever its type; the window's list holds these.
class ControlDecl {
public:
    ControlDecl(const ControlDecl&) = delete;
    ControlDecl& operator=(const ControlDecl&) = delete;

    // The path below the window's object ("Root/BG/btnClose").
    const std::string& path() const { return m_path; }
    // The class name of the declared type ("Button", "GameObject").
    virtual std::string TypeName() const = 0;
    // Looks the control up below `root`. Empty when it is there with its
    // type, else what is wrong ("\"Root/BG/btnClose\" has no Button").
    std::string Bind(engine::GameObject& root);

protected:
    // Adds the declaration to `owner`'s list.
    ControlDecl(BaseWindow* owner, std::string path);
    ~ControlDecl() = default;
    // Takes the control from the object at the path (null when there is
    // none); false when that object does not have it.
    virtual bool Take(engine::GameObject* go) = 0;

private:
    std::string m_path;
};

class ControlPanel;

template <class T>
class Control final : public ControlDecl {
public:
    Control(BaseWindow* owner, std::string path) : ControlDecl(owner, std::move(path)) {}
    // A control of `panel`: `path` is below the panel's object.
    Control(ControlPanel* panel, std::string_view path);

    T* get() const { return m_control; }
    T* operator->() const { return m_control; }
    T& operator*() const { return *m_control; }
    operator T*() const { return m_control; }

    std::string TypeName() const override { return Util::SimpleTypeName<T>(); }

private:
    bool Take(engine::GameObject* go) override {
        if constexpr (std::is_same_v<T, engine::GameObject>)
            m_control = go;
        else
            m_control = go ? go->GetComponent<T>() : nullptr;
        return m_control != nullptr;
    }

    T* m_control = nullptr;
};

class ControlPanel {
public:
    // The panel on the child `path` of `window`'s object.
    ControlPanel(BaseWindow* window, std::string path)
        : m_window(window), m_path(std::move(path)), m_go(window, m_path) {}
    // The panel on the child `path` of `parent`'s object.
    ControlPanel(ControlPanel* parent, std::string_view path)
        : ControlPanel(parent->window(), parent->ChildPath(path)) {}
    ControlPanel(const ControlPanel&) = delete;
    ControlPanel& operator=(const ControlPanel&) = delete;

    BaseWindow* window() const { return m_window; }
    // The panel's path below the window's object.
    const std::string& path() const { return m_path; }
    std::string ChildPath(std::string_view child) const { return m_path + "/" + std::string(child); }
    // The panel's object (null until the window is built, or when the template lacks it).
    engine::GameObject* gameObject() const { return m_go.get(); }
    // A component of the panel's own object, null when it has none.
    template <class T>
    T* GetComponent() const {
        return m_go ? m_go->GetComponent<T>() : nullptr;
    }

protected:
    ~ControlPanel() = default;

private:
    BaseWindow* m_window;
    std::string m_path;
    Control<engine::GameObject> m_go;
};

template <class T>
Control<T>::Control(ControlPanel* panel, std::string_view path)
    : Control(panel->window(), panel->ChildPath(path)) {}
