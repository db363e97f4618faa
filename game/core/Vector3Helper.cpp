/*
 * Keeps returned vector arrays in one static list and hands them out again by exact length.
 * GetVector3Array moves a match out of the list, so the caller owns it until RecycleVector3Array
 * moves it back in.
 */
#include "game/core/Vector3Helper.h"

std::vector<std::vector<engine::Vector3>>& Vector3Helper::WaitList() {
    static std::vector<std::vector<engine::Vector3>> list;
    return list;
}

std::vector<engine::Vector3> Vector3Helper::GetVector3Array(int count) {
    if (count < 0) count = 0;
    auto& list = WaitList();
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->size() != static_cast<size_t>(count)) continue;
        std::vector<engine::Vector3> array = std::move(*it);
        list.erase(it);
        // A parked array still holds the values of its last use.
        for (auto& v : array) v = engine::Vector3::zero();
        return array;
    }
    return std::vector<engine::Vector3>(static_cast<size_t>(count));
}

void Vector3Helper::RecycleVector3Array(std::vector<engine::Vector3>&& array) {
    WaitList().push_back(std::move(array));
}

size_t Vector3Helper::ParkedCount() {
    return WaitList().size();
}
void Vector3Helper::Clear() {
    WaitList().clear();
}
