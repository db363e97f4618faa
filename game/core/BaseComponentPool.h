#pragma once
// BaseComponentPool<T>: a pool of ComponentItem objects of one type. The pool
// owns every item it ever made; callers hold observer pointers.
//
// Get hands out the oldest parked item (or a new one) and calls its Show;
// Recycle parks an item in use and calls its ClearData. Recycling an item
// that is not in use changes nothing (an item recycled twice is logged).
#include <algorithm>
#include <deque>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/core/Log.h"
#include "game/core/ComponentItem.h"

template <class T>
class BaseComponentPool {
    static_assert(std::is_base_of_v<ComponentItem, T>, "pooled items derive from ComponentItem");

public:
    std::vector<T*> usingList;  // in fetch order
    std::deque<T*> waitList;    // oldest first
    T* componentCache = nullptr;

    T* Get() {
        if (waitList.empty()) {
            m_items.push_back(std::make_unique<T>());
            componentCache = m_items.back().get();
        } else {
            componentCache = waitList.front();
            waitList.pop_front();
        }
        usingList.push_back(componentCache);
        componentCache->Show();
        return componentCache;
    }

    void Recycle(T* componentItem) {
        auto it = std::find(usingList.begin(), usingList.end(), componentItem);
        if (it == usingList.end()) {
            if (componentItem && std::find(waitList.begin(), waitList.end(), componentItem) != waitList.end())
                engine::Log::Warning(
                    "BaseComponentPool.Recycle: the item is parked already; recycled twice, ignored");
            return;
        }
        usingList.erase(it);
        waitList.push_back(componentItem);
        componentItem->ClearData();
    }

    size_t itemCount() const { return m_items.size(); }

private:
    std::vector<std::unique_ptr<T>> m_items;
};
