#pragma once
// The two vehicle kinds. The factory manager names them when an extra vehicle
// from a rewarded video leaves (ADCarBack); the vehicle fleet uses the same type.
#include <cstdint>

enum class CarType : int32_t { Forklift = 0, Truck = 1 };
