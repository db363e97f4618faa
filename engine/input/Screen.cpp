#include "engine/input/Screen.h"

namespace engine {

void Screen::SetSize(int width, int height) {
    s_width = width < 1 ? 1 : width;
    s_height = height < 1 ? 1 : height;
}

void Screen::Reset() {
    s_width = 720;
    s_height = 1280;
    s_dpi = 96.0f;
    s_refreshRate = 0;
}

}  // namespace engine
