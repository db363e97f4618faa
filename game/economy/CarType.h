#pragma once
// The two vehicle kinds. The factory manager names them when an extra vehicle
// from a rewarded video leaves (ADCarBack); the vehicle fleet uses the same type.
#include <cstdint>

enum class CarType : int32_t { Forklift = 0, Truck = 1 };

// "Forklift" or "Truck": the kind as the vehicle records' keys and the dumps write it.
inline const char* CarTypeName(CarType type) {
    switch (type) {
        case CarType::Forklift:
            return "Forklift";
        case CarType::Truck:
            return "Truck";
    }
    return "?";
}
