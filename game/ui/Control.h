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
#include <string>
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

template <class T>
class Control final : public ControlDecl {
public:
    Control(BaseWindow* owner, std::string path) : ControlDecl(owner, std::move(path)) {}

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
