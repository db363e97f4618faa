/*
 * Ties a bus handler's registration to a move-only handle, whose Reset removes it through a weak
 * list pointer and then empties both fields.
 */
#include "game/core/Subscription.h"

#include <utility>

#include "game/core/BroadcastList.h"

Subscription::Subscription(std::weak_ptr<BroadcastList> list, const BroadcastCallBack* handler)
    : m_list(std::move(list)), m_handler(handler) {}

Subscription::Subscription(Subscription&& other) noexcept
    : m_list(std::move(other.m_list)), m_handler(std::exchange(other.m_handler, nullptr)) {}

Subscription& Subscription::operator=(Subscription&& other) noexcept {
    if (this != &other) {
        // Lets go of the handler held so far; overwriting the pointer first would leave it
        // subscribed with no handle to remove it.
        Reset();
        m_list = std::move(other.m_list);
        m_handler = std::exchange(other.m_handler, nullptr);
    }
    return *this;
}

void Subscription::Reset() {
    if (m_handler)
        if (const std::shared_ptr<BroadcastList> list = m_list.lock()) list->Remove(m_handler);
    m_handler = nullptr;
    m_list.reset();
}

void Subscriptions::Add(Subscription subscription) {
    if (subscription.Active()) m_items.push_back(std::move(subscription));
}
