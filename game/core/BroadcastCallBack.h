#pragma once
// A bus handler: what one subscription calls when its message is sent.
//
//   BroadcastCallBack ... the stored handler: a call taking the sender's
//                         payload, and the object and method it is bound to
//   Bind<Args, &C::M> ... a handler calling object->M with the payload's values
//   Make<Args>(f) ....... a handler calling a callable (a lambda) the same way
//
// `Args` is the id's payload tuple (MsgSig.h). A handler takes either exactly
// those types, in order (each by value or by const reference), or no
// parameters when it does not need the payload; anything else fails to
// compile. The payload reaches the stored call as a pointer to that tuple.
//
// Two handlers are equal when they are bound to the same object and the same
// method; equality decides duplicate subscription. Handlers made from
// callables have no method and are never equal to another.
#include <functional>
#include <tuple>
#include <type_traits>
#include <utility>

namespace bus_detail {

// The parameter list of a method or of a callable's operator() (none for
// anything else, a generic lambda included).
template <class F, class = void>
struct Params {};
template <class F>
struct Params<F, std::void_t<decltype(&F::operator())>> : Params<decltype(&F::operator())> {};
template <class R, class... P>
struct Params<R (*)(P...)> {
    using Types = std::tuple<P...>;
};
template <class R, class C, class... P>
struct Params<R (C::*)(P...)> {
    using Types = std::tuple<P...>;
};
template <class R, class C, class... P>
struct Params<R (C::*)(P...) const> {
    using Types = std::tuple<P...>;
};
template <class R, class C, class... P>
struct Params<R (C::*)(P...) noexcept> {
    using Types = std::tuple<P...>;
};
template <class R, class C, class... P>
struct Params<R (C::*)(P...) const noexcept> {
    using Types = std::tuple<P...>;
};

template <class P, class E>
inline constexpr bool kParamTakes = std::is_same_v<P, E> || std::is_same_v<P, const E&>;

// Whether a handler with parameters `P` may receive the payload `Args`:
// none at all (it ignores the payload), or exactly the payload's types.
template <class P, class Args>
struct Takes : std::false_type {};
template <class... P, class... E>
struct Takes<std::tuple<P...>, std::tuple<E...>> {
    static constexpr bool value = [] {
        if constexpr (sizeof...(P) == 0)
            return true;
        else if constexpr (sizeof...(P) != sizeof...(E))
            return false;
        else
            return (kParamTakes<P, E> && ...);
    }();
};

// Whether `F` (a method pointer or a callable) may handle the payload `Args`.
template <class F, class Args, class = void>
struct HandlesAs : std::false_type {};
template <class F, class Args>
struct HandlesAs<F, Args, std::void_t<typename Params<F>::Types>> : Takes<typename Params<F>::Types, Args> {};
template <class F, class Args>
concept Handles = HandlesAs<F, Args>::value;

template <auto Method>
struct MethodTag {
    static constexpr char tag = 0;
};

}  // namespace bus_detail

class BroadcastCallBack {
public:
    using Call = std::function<void(const void* payload)>;

    template <class Args, auto Method, class C>
    static BroadcastCallBack Bind(C* object) {
        static_assert(std::is_member_function_pointer_v<decltype(Method)>, "bind a method of the subscriber");
        static_assert(bus_detail::Handles<decltype(Method), Args>,
                      "a handler takes the message's payload types in order, or no parameters");
        return BroadcastCallBack(object, &bus_detail::MethodTag<Method>::tag, [object](const void* payload) {
            if constexpr (std::tuple_size_v<typename bus_detail::Params<decltype(Method)>::Types> == 0)
                (object->*Method)();
            else
                std::apply([object](const auto&... values) { (object->*Method)(values...); },
                           *static_cast<const Args*>(payload));
        });
    }

    template <class Args, class F>
    static BroadcastCallBack Make(F&& callable) {
        using Fn = std::decay_t<F>;
        static_assert(bus_detail::Handles<Fn, Args>,
                      "a handler takes the message's payload types in order, or no parameters");
        return BroadcastCallBack(
            nullptr, nullptr, [fn = Fn(std::forward<F>(callable))](const void* payload) mutable {
                if constexpr (std::tuple_size_v<typename bus_detail::Params<Fn>::Types> == 0)
                    fn();
                else
                    std::apply(fn, *static_cast<const Args*>(payload));
            });
    }

    void operator()(const void* payload) const { m_call(payload); }
    bool operator==(const BroadcastCallBack& o) const {
        return m_method != nullptr && m_target == o.m_target && m_method == o.m_method;
    }
    const void* Target() const { return m_target; }

private:
    BroadcastCallBack(const void* target, const void* method, Call call)
        : m_target(target), m_method(method), m_call(std::move(call)) {}

    const void* m_target = nullptr;
    const void* m_method = nullptr;
    Call m_call;
};
