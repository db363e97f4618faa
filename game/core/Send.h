#pragma once
// The game's message bus. Models publish state changes here; managers, views
// and windows subscribe. Delivery is synchronous and in subscription order.
// Every id's payload is declared once (MsgSig.h) and both ends are checked
// against it when compiled:
//
//   Send::SendMsg<SendType::GoldChange>(delta, gold);    // double, double
//   Send::SendMsg<SendType::FactoryChange>();             // empty payload
//   m_subs.Add(Send::RegisterMsg<SendType::GoldChange, &TopDataWindow::OnGoldChange>(this));
//   m_subs.Add(Send::RegisterMsg<SendType::SaveGame>([this] { ++saves; }));
//
// A handler takes the payload's types in order (by value or const reference),
// or nothing. A sent value must convert to its declared type without
// narrowing: an int where a double is declared, a double where a float is,
// or a number where an enumeration is, fails to compile. Text may be sent as
// a literal or anything else that converts to std::string.
//
// RegisterMsg answers the subscription; dropping it unsubscribes.
#include <tuple>
#include <type_traits>
#include <utility>

#include "game/core/BaseSend.h"
#include "game/core/MsgSig.h"
#include "game/core/SendType.h"

namespace bus_detail {

// `A` converts implicitly to `E` and without narrowing.
template <class A, class E>
concept PassesAs = std::is_convertible_v<A, E> && requires(A&& a) {
    E{static_cast<A&&>(a)};
};

// The values `A...` may be sent as the payload `Args`.
template <class Args, class... A>
struct SendsAs : std::false_type {};
template <class... E, class... A>
struct SendsAs<std::tuple<E...>, A...> {
    static constexpr bool value = [] {
        if constexpr (sizeof...(E) != sizeof...(A))
            return false;
        else
            return (PassesAs<A, E> && ...);
    }();
};
template <class Args, class... A>
concept Sends = SendsAs<Args, A...>::value;

}  // namespace bus_detail

class Send : public BaseSend<SendType, Send> {
public:
    // `object->Method` receives every `Id` message until the handle is dropped.
    template <SendType Id, auto Method, class C>
    static Subscription RegisterMsg(C* object) requires bus_detail::Handles<decltype(Method), MsgArgsOf<Id>> {
        return Instance().BaseRegisterMsg(Id, BroadcastCallBack::Bind<MsgArgsOf<Id>, Method>(object));
    }
    // `handler` (a lambda) receives every `Id` message until the handle is dropped.
    template <SendType Id, class F>
    static Subscription RegisterMsg(F&& handler) requires
        bus_detail::Handles<std::decay_t<F>, MsgArgsOf<Id>> {
        return Instance().BaseRegisterMsg(Id,
                                          BroadcastCallBack::Make<MsgArgsOf<Id>>(std::forward<F>(handler)));
    }

    template <SendType Id, class... A>
    static void SendMsg(A&&... args) requires bus_detail::Sends<MsgArgsOf<Id>, A...> {
        // No bus yet: nobody has subscribed to anything.
        if (!HasInstance()) return;
        const MsgArgsOf<Id> payload(std::forward<A>(args)...);
        Instance().BaseSendMsg(Id, &payload);
    }
};
