#pragma once
// A bus handler: a callable bound to an object and a method. Two handlers are
// equal when they are bound to the same object and the same method, so a
// freshly made handler unregisters the one registered earlier.
//
//   Send::RegisterMsg(SendType::GoldChange, BroadcastCallBack::Bind<&TopDataWindow::OnGoldChange>(this));
#include <any>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Log.h"

using MsgArgs = std::vector<std::any>;

class BroadcastCallBack {
public:
    template <auto Method, class C>
    static BroadcastCallBack Bind(C* object) {
        BroadcastCallBack cb;
        cb.m_target = object;
        cb.m_method = MethodTag<Method>();
        cb.m_call = [object](const MsgArgs& args) { (object->*Method)(args); };
        return cb;
    }

    // A handler made from any callable; `target` and `tag` stand in for the
    // object and method when comparing (register and unregister with the same pair).
    static BroadcastCallBack Make(const void* target, const void* tag,
                                  std::function<void(const MsgArgs&)> call) {
        BroadcastCallBack cb;
        cb.m_target = target;
        cb.m_method = tag;
        cb.m_call = std::move(call);
        return cb;
    }

    void operator()(const MsgArgs& args) const {
        if (m_call) m_call(args);
    }
    bool operator==(const BroadcastCallBack& o) const {
        return m_target == o.m_target && m_method == o.m_method;
    }
    const void* Target() const { return m_target; }

private:
    template <auto Method>
    static const void* MethodTag() {
        static const char tag = 0;
        return &tag;
    }

    const void* m_target = nullptr;
    const void* m_method = nullptr;
    std::function<void(const MsgArgs&)> m_call;
};

// Reads payload element `index` as T. A missing element or one of another type
// is reported and answered with `fallback`, so a malformed send cannot crash a handler.
template <class T>
T MsgArg(const MsgArgs& args, size_t index, T fallback = T{}) {
    if (index < args.size()) {
        if (const T* value = std::any_cast<T>(&args[index])) return *value;
        engine::Log::Error("message payload element " + std::to_string(index) + " has type " +
                           args[index].type().name() + ", expected " + typeid(T).name());
    } else {
        engine::Log::Error("message payload has " + std::to_string(args.size()) + " elements, element " +
                           std::to_string(index) + " expected");
    }
    return fallback;
}
