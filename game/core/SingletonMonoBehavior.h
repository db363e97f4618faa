#pragma once
// Base of the managers that live on a scene object because they run frame
// callbacks or routines (CoDelegator, TimeDelayCtrl, SaveMgr, ...).
//
// Instance() finds the component in the current scene, or creates an empty
// object named after T's simple type name ("TimeDelayCtrl") carrying a new T.
// TryInstance() finds it the same way but never creates one: paths that only
// ask (is the game started? is there a start-up object to save?) use it.
// A second T that starts while another is the instance destroys itself and
// its object with the warning "has instance destory " + name. A subclass that
// overrides Start calls SingletonMonoBehavior<T>::Start() first; one that must
// skip the check (the start-up object) simply does not.
//
// T may provide `static std::string TypeName()`; otherwise the name is taken
// from the C++ type.
#include <concepts>
#include <cstdint>
#include <string>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/core/Util.h"

template <class T>
class SingletonMonoBehavior : public engine::Component {
public:
    ~SingletonMonoBehavior() override {
        if (s_instance == this) {
            s_instance = nullptr;
            s_objectId = 0;
        }
    }

    static T* Instance() {
        if (T* existing = TryInstance()) return existing;
        engine::GameObject* go = engine::Scene::Current().CreateGameObject(InstanceName());
        T* created = go->AddComponent<T>();
        s_instance = created;
        s_objectId = go->instanceId();
        return created;
    }

    // The cached instance while its object lives, else a T already in the
    // scene (which becomes the instance), else null. Never creates anything.
    static T* TryInstance() {
        engine::Scene& scene = engine::Scene::Current();
        if (s_instance) {
            engine::GameObject* go = scene.FindById(s_objectId);
            if (go && go == s_instance->gameObject() && !s_instance->destroyed()) return s_instance;
            s_instance = nullptr;
            s_objectId = 0;
        }
        T* found = scene.FindObjectOfType<T>();
        if (!found || found->destroyed()) return nullptr;
        s_instance = found;
        s_objectId = found->gameObject()->instanceId();
        return found;
    }

    static bool HasInstance() { return TryInstance() != nullptr; }

    // T's own TypeName() when it has one, else the simple name of the C++ type.
    static std::string InstanceName() {
        if constexpr (requires {
                          { T::TypeName() } -> std::convertible_to<std::string>;
                      })
            return T::TypeName();
        else
            return Util::SimpleTypeName<T>();
    }

protected:
    void Start() override { CheckInstance(); }

    // False (and this component's object destroyed) when another T is the instance.
    bool CheckInstance() {
        if (Instance() == static_cast<T*>(this)) return true;
        engine::Log::Warning("has instance destory " + InstanceName());
        engine::GameObject::Destroy(gameObject());
        return false;
    }

private:
    static inline T* s_instance = nullptr;
    static inline uint64_t s_objectId = 0;
};
