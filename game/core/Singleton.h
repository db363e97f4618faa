#pragma once
// Base of the plain managers: one instance, created on first use and kept for
// the rest of the process (tests reset the registry between cases).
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
    static bool HasInstance() { return s_instance != nullptr; }

private:
    static inline std::unique_ptr<T> s_instance;
};
