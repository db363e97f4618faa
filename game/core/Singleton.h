#pragma once
// Base of the plain managers: one instance, created on first use and kept for
// the rest of the process (tests reset the registry between cases).
//
// Instance() creates the manager; a path that only asks about it (before boot,
// at shutdown, from a query) uses TryInstance() or HasInstance(), which never
// create anything.
#include <memory>

#include "engine/core/Singleton.h"

class ISingleton {
public:
    virtual ~ISingleton() = default;
};

template <class T>
class Singleton : public ISingleton {
public:
    static T& Instance() {
        if (!s_instance) {
            s_instance = std::make_unique<T>();
            engine::SingletonRegistry::Register([] { s_instance.reset(); });
        }
        return *s_instance;
    }
    // The instance if one was created, else null.
    static T* TryInstance() { return s_instance.get(); }
    static bool HasInstance() { return s_instance != nullptr; }

private:
    static inline std::unique_ptr<T> s_instance;
};
