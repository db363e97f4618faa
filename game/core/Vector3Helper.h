#pragma once
// Vector3Helper: a pool of vector arrays, so path building reuses buffers
// instead of allocating new ones every time.
#include <vector>

#include "engine/core/Math.h"

class Vector3Helper {
public:
    // A parked array of exactly `count` elements (the first such, zeroed), or a new one.
    static std::vector<engine::Vector3> GetVector3Array(int count);
    // Parks `array` for reuse (any length).
    static void RecycleVector3Array(std::vector<engine::Vector3>&& array);
    // Number of parked arrays.
    static size_t ParkedCount();
    // Drops every parked array (tests).
    static void Clear();

private:
    static std::vector<std::vector<engine::Vector3>>& WaitList();
};
