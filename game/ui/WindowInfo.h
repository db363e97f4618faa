#pragma once
// WindowInfo: how one window is stacked and animated. Every window template
// carries one on its root; the values are content, set per template.
//
//   WindowType    - the layer (canvas) the window lives on
//   OpenAnimType  - the opening and the closing animation
//   WindowInfo    - the component with the per-window values
#include <cstdint>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

enum class WindowType : int32_t { Normal = 0, Modal = 1, Tips = 2, System = 3 };

// Used for both opening and closing.
enum class OpenAnimType : int32_t {
    None = 0,
    Position = 1,
    Scale = 2,
    Alpha = 3,
    ScaleAndAlpha = 4,
    Custom = 5
};

class WindowInfo : public engine::Component {
public:
    WindowType windowType = WindowType::Normal;
    OpenAnimType openAnimType = OpenAnimType::None;
    OpenAnimType closeAnimType = OpenAnimType::None;
    // Seconds of the opening and of the closing animation.
    float animTime = 0.3f;
    // A tap outside the window's content closes it.
    bool closeOnEmpty = false;
    // A darkening mask sits directly below the window while it is open.
    bool mask = false;
    // Local position when hidden (start of a Position opening, end of a Position closing).
    engine::Vector3 defaultPos;
    // Local position when open.
    engine::Vector3 openPos;
    // Windows of the same non-zero group replace each other.
    int group = 0;

    // Makes "WindowInfo" known to templates.
    static void Register();
};
