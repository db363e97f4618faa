#include "engine/render/Gl.h"

#include <cstdio>
#include <string>

#include "engine/core/Log.h"

namespace engine {

bool GlCheck(const char* what) {
    bool ok = true;
    // A lost context can report errors forever; a handful is all that helps.
    for (int i = 0; i < 8; ++i) {
        const GLenum err = glGetError();
        if (err == GL_NO_ERROR) break;
        char buf[32];
        std::snprintf(buf, sizeof buf, "0x%04x", static_cast<unsigned>(err));
        Log::Error(std::string("GL error ") + buf + " after " + what);
        ok = false;
    }
    return ok;
}

}  // namespace engine
