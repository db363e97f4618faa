#pragma once
// The one place that pulls in the OpenGL ES 3.0 API. Everything in the render
// and platform folders keeps to what WebGL 2 also offers (no texture swizzle,
// no client-side arrays, no geometry shaders), so a browser build can follow.
#include <GLES3/gl3.h>

#include "engine/render/GlErrorCadence.h"

namespace engine {

// Logs (once per call site text) any pending GL error; true when there was none.
bool GlCheck(const char* what);

}  // namespace engine
