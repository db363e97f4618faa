#pragma once
// Owned bus subscriptions.
//
//   Subscription .... one handler on the bus, removed when the handle is
//                     destroyed or reset. Move-only.
//   Subscriptions ... all the handles of one object, in one member: InitMsg
//                     adds to it, ClearMsg clears it, and the object's
//                     destruction clears it too.
//
//   m_subs.Add(Send::RegisterMsg<SendType::GoldChange, &TopDataWindow::OnGoldChange>(this));
//   m_subs.Clear();
//
// A handle does not keep the bus alive: one that outlives the bus finds it
// gone and does nothing. An empty handle (the handler was subscribed already)
// does nothing either.
#include <cstddef>
#include <memory>
#include <vector>

class BroadcastCallBack;
class BroadcastList;

class [[nodiscard]] Subscription {
public:
    Subscription() = default;
    Subscription(std::weak_ptr<BroadcastList> list, const BroadcastCallBack* handler);
    Subscription(Subscription&& other) noexcept;
    Subscription& operator=(Subscription&& other) noexcept;
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { Reset(); }

    // Removes the handler from the bus (if both are still there); the handle is empty afterwards.
    void Reset();
    // Whether the handler is on a bus that still exists.
    bool Active() const { return m_handler != nullptr && !m_list.expired(); }

private:
    std::weak_ptr<BroadcastList> m_list;
    const BroadcastCallBack* m_handler = nullptr;
};

class Subscriptions {
public:
    // Keeps `subscription` until Clear or destruction; an empty one is dropped.
    void Add(Subscription subscription);
    // Unsubscribes everything held.
    void Clear() { m_items.clear(); }
    size_t Size() const { return m_items.size(); }
    bool Empty() const { return m_items.empty(); }

private:
    std::vector<Subscription> m_items;
};
