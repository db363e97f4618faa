#pragma once
// The game's message bus. Models publish state changes here; managers, views
// and windows subscribe. Delivery is synchronous and in registration order.
//
//   Send::SendMsg(SendType::GoldChange, delta, gold);      // payload: double, double
//   Send::SendMsg(SendType::FactoryChange);                // empty payload
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "game/core/BaseSend.h"
#include "game/core/SendType.h"

class Send : public BaseSend<SendType, Send> {
public:
    static void RegisterMsg(SendType type, const BroadcastCallBack& callback) {
        Instance().BaseRegisterMsg(type, callback);
    }
    static void UnregisterMsg(SendType type, const BroadcastCallBack& callback) {
        Instance().BaseUnregisterMsg(type, callback);
    }
    static void SendMsg(SendType type) { Instance().BaseSendMsg(type, EmptyArgs()); }
    template <class... A>
    static void SendMsg(SendType type, A&&... args) {
        Instance().BaseSendMsg(type, MsgArgs{Box(std::forward<A>(args))...});
    }
    static void SendArgs(SendType type, const MsgArgs& args) { Instance().BaseSendMsg(type, args); }

    // Text travels as std::string whatever form the sender wrote it in.
    template <class V>
    static std::any Box(V&& v) {
        if constexpr (std::is_convertible_v<V, std::string_view> &&
                      !std::is_same_v<std::decay_t<V>, std::string>)
            return std::any(std::string(std::string_view(v)));
        else
            return std::any(std::forward<V>(v));
    }

    static const MsgArgs& EmptyArgs() {
        static const MsgArgs empty;
        return empty;
    }
};
