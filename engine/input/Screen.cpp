/*
 * Writes the drawable size into the current engine context's screen state.
 */
#include "engine/input/Screen.h"

namespace engine {

void Screen::SetSize(int width, int height) {
    ScreenState& s = S();
    s.width = width < 1 ? 1 : width;
    s.height = height < 1 ? 1 : height;
}

}  // namespace engine
