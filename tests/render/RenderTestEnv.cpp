/*
 * Creates one offscreen context and the renderers that draw on it at first use, and lends them to
 * the tests as raw pointers, null when creation failed. Get() makes the context and the renderer
 * together; SharedSceneRenderer() adds its own on the same context. DrawFrame() and ShootScene()
 * draw and read the picture back into a Bitmap, which the pixel helpers then measure.
 */
#include "render/RenderTestEnv.h"

#include "engine/scene/Scene.h"

#include <cstdlib>
#include <memory>

#include <gtest/gtest.h>

namespace rendertest {

namespace {
// The renderer is declared after the context so that it is destroyed first, while its context
// still exists.
struct Shared {
    std::unique_ptr<engine::OffscreenContext> context;
    std::unique_ptr<engine::Renderer> renderer;
    // Set before the attempt, so a failed creation is remembered and not repeated by every test.
    bool tried = false;
};
Shared& Get() {
    static Shared s;
    if (!s.tried) {
        s.tried = true;
        // The software rasteriser as CI runs it, unless the caller chose otherwise.
        setenv("LP_NUM_THREADS", "2", 0);
        s.context = engine::OffscreenContext::Create({720, 1280, 0});
        if (s.context) {
            s.renderer = std::make_unique<engine::Renderer>();
            if (!s.renderer->Init(*s.context)) s.renderer.reset();
        }
    }
    return s;
}
}  // namespace

engine::OffscreenContext* Context() {
    return Get().context.get();
}
engine::Renderer* SharedRenderer() {
    return Get().renderer.get();
}

std::filesystem::path OutputDir() {
    // An empty variable counts as unset.
    if (const char* env = std::getenv("QS_RENDER_OUT"); env && *env) return env;
    return std::filesystem::current_path() / "render_out";
}

bool Capture(engine::Bitmap& out) {
    auto* ctx = Context();
    if (!ctx) return false;
    ctx->Present();
    return ctx->ReadPixels(out);
}

engine::Bitmap DrawFrame(const engine::SceneDrawList& scene, const engine::Color& clear) {
    engine::Renderer* renderer = SharedRenderer();
    engine::Bitmap img;
    if (!renderer) {
        ADD_FAILURE() << "no shared renderer";
        return img;
    }
    renderer->BeginFrame(clear);
    renderer->DrawScene(scene);
    renderer->EndFrame();
    EXPECT_TRUE(Capture(img));
    return img;
}

engine::SceneRenderer* SharedSceneRenderer() {
    // The initialiser calls Context(), so the context's static is complete before this one and
    // outlives it at exit.
    static std::unique_ptr<engine::SceneRenderer> renderer = [] {
        std::unique_ptr<engine::SceneRenderer> r;
        if (Context()) {
            r = std::make_unique<engine::SceneRenderer>();
            if (!r->Init(*Context())) r.reset();
        }
        return r;
    }();
    return renderer.get();
}

bool ShootScene(engine::Bitmap& out, const std::string& name) {
    engine::SceneRenderer* renderer = SharedSceneRenderer();
    if (!renderer) return false;
    renderer->Render(engine::Scene::Current());
    if (!Context()->ReadPixels(out)) return false;
    if (!name.empty()) Context()->SaveScreenshot(OutputDir() / (name + ".png"));
    return true;
}

Rgb PixelAt(const engine::Bitmap& img, int x, int y) {
    const uint8_t* p = img.At(x, y);
    return {p[0], p[1], p[2]};
}

int ColorDistance(Rgb a, Rgb b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

int CountDiffering(const engine::Bitmap& img, int x0, int y0, int x1, int y1, Rgb bg, int tolerance) {
    int count = 0;
    // The far edges are excluded and the rectangle is clipped to the picture, so one lying wholly
    // outside counts 0.
    for (int y = std::max(0, y0); y < std::min(img.Height(), y1); ++y)
        for (int x = std::max(0, x0); x < std::min(img.Width(), x1); ++x)
            if (ColorDistance(PixelAt(img, x, y), bg) > tolerance) ++count;
    return count;
}

}  // namespace rendertest
