#pragma once
// Shared pieces of the rendering tests: one offscreen context and renderer
// for the whole test binary (creating a GL context per test would dominate
// the run time), where the pictures go, and pixel helpers.
#include <filesystem>
#include <string>

#include "engine/platform/OffscreenContext.h"
#include "engine/render/Bitmap.h"
#include "engine/render/Renderer.h"
#include "engine/render/SceneRenderer.h"

namespace rendertest {

// The shared 720x1280 offscreen context and its renderer; null when this
// machine has no EGL/GLES 3 (the reason is logged).
engine::OffscreenContext* Context();
engine::Renderer* SharedRenderer();

// Folder for the PNGs the tests write: $QS_RENDER_OUT, else "render_out"
// under the working directory.
std::filesystem::path OutputDir();

// Draws the current frame into `out` (read back from the shared context).
bool Capture(engine::Bitmap& out);
// One frame of `scene` on the shared renderer over `clear`, read back (a
// failed read-back fails the test).
engine::Bitmap DrawFrame(const engine::SceneDrawList& scene, const engine::Color& clear);

// The scene renderer the game's screenshot tests share (one for the whole
// binary, on the shared context); null without one.
engine::SceneRenderer* SharedSceneRenderer();
// Renders the current scene through it into `out`; with a name, the picture
// is also saved as OutputDir()/name.png.
bool ShootScene(engine::Bitmap& out, const std::string& name = {});

struct Rgb {
    int r, g, b;
};
Rgb PixelAt(const engine::Bitmap& img, int x, int y);
// Sum of absolute channel differences.
int ColorDistance(Rgb a, Rgb b);
// Pixels in the rectangle (top-left origin, pixels) that differ from `bg` by more than `tolerance`.
int CountDiffering(const engine::Bitmap& img, int x0, int y0, int x1, int y1, Rgb bg, int tolerance = 24);

}  // namespace rendertest
