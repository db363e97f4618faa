// A port of many repeated models drawn by the Renderer alone, offscreen at
// 720x1280 (Mesa's llvmpipe, two threads unless LP_NUM_THREADS is set), the
// camera panning every frame as a player drags it, so every frame is drawn
// in full. What repeats is what a full factory shows: ten quay sections, ten
// cranes with their ropes, spreaders and loads, container stacks, trucks
// with loads, forklifts and two ships with cargo.
//
//   BM_ModelPort/N/0  N containers in the yard (the rest as above), seen
//                     through the game's camera: most of the port is outside
//                     the view
//   BM_ModelPort/N/1  the same seen from high above: half the port in view
// Counters: drawCalls, meshes (instances drawn), triangles. Includes glFinish.
#ifdef QS_HAVE_RENDER
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "engine/core/Log.h"
#include "engine/platform/OffscreenContext.h"
#include "engine/render/Renderer.h"

using namespace engine;

namespace {

struct ModelBench {
    std::unique_ptr<OffscreenContext> context;
    std::unique_ptr<Renderer> renderer;
    bool Ready() const { return context && renderer; }
};

ModelBench& Shared() {
    static ModelBench b = [] {
        setenv("LP_NUM_THREADS", "2", 0);
        Log::SetEchoLevel(LogLevel::Error);
        ModelBench m;
        m.context = OffscreenContext::Create({720, 1280});
        if (!m.context) return m;
        m.renderer = std::make_unique<Renderer>();
        RendererOptions options;
        options.loadText = false;
        if (!m.renderer->Init(*m.context, options)) m.renderer.reset();
        return m;
    }();
    return b;
}

const Color kPalette[] = {Color::FromBytes(242, 153, 74), Color::FromBytes(224, 195, 65),
                          Color::FromBytes(39, 174, 96),  Color::FromBytes(61, 127, 217),
                          Color::FromBytes(226, 87, 76),  Color::FromBytes(155, 81, 224)};

Matrix4 At(Vector3 p, float yaw = 0, Vector3 s = Vector3::one()) {
    return Matrix4::TRS(p, Quaternion::FromEuler(0, yaw, 0), s);
}

// The port along x: a quay section, a crane and a yard block every 60 units.
void BuildPort(SceneDrawList& s, int containers) {
    s.Clear();
    int k = 0;
    for (int section = 0; section < 10; ++section) {
        const float x0 = -270.0f + section * 60.0f;
        s.AddMesh("Models/quay.gltf", At({x0, 0.6f, -2}));
        const Vector3 crane{x0, 0.6f, 8};
        s.AddMesh("Models/crane.gltf", At(crane));
        s.AddMesh("Models/crane_cable.gltf", At(crane + Vector3{0, 11.6f, 9}, 0, {1, 5.4f, 1}));
        s.AddMesh("Models/crane_spreader.gltf", At(crane + Vector3{0, 6.2f, 9}));
        s.AddMesh("Models/container.gltf", At(crane + Vector3{0, 3.25f, 9}), kPalette[k++ % 6]);
        s.AddShadow(crane, 4);
    }
    // The yard: stacks of up to three in rows of blocks along the port.
    for (int i = 0; i < containers; ++i) {
        const int stack = i / 3, level = i % 3;
        const int column = stack % 90, row = stack / 90;
        const Vector3 p{-280.0f + column * 6.5f, 0.6f + level * 2.6f, -10.6f + row * 2.6f};
        s.AddMesh("Models/container.gltf", At(p, 90), kPalette[k++ % 6]);
        if (level == 0) s.AddShadow(p, 2.6f);
    }
    for (int t = 0; t < 12; ++t) {
        const Vector3 p{-250.0f + t * 42, 0.6f, 3.6f};
        s.AddMesh("Models/truck.gltf", At(p, t % 2 ? 90.0f : -90.0f));
        s.AddMesh("Models/container.gltf", At(p + Vector3{0, 1.1f, 0}, t % 2 ? 90.0f : -90.0f),
                  kPalette[k++ % 6]);
        s.AddShadow(p, 2.6f);
    }
    for (int f = 0; f < 16; ++f) {
        const Vector3 p{-260.0f + f * 33, 0.6f, -2.2f};
        s.AddMesh("Models/forklift.gltf", At(p, f % 2 ? 90.0f : -90.0f));
        s.AddShadow(p, 1.4f);
    }
    for (int ship = 0; ship < 2; ++ship) {
        const Vector3 p{-40.0f + ship * 60, 0.4f, 19};
        s.AddMesh("Models/ship.gltf", At(p, -90));
        for (int c = 0; c < 9; ++c)
            s.AddMesh("Models/container.gltf", At(p + Vector3{-8.1f + c * 2.7f, 1.9f, 0}), kPalette[k++ % 6]);
    }
}

void BM_ModelPort(benchmark::State& state) {
    ModelBench& b = Shared();
    if (!b.Ready()) return state.SkipWithError("no offscreen GLES 3 context");
    SceneDrawList scene;
    BuildPort(scene, static_cast<int>(state.range(0)));
    scene.fog = {true, Color::FromBytes(63, 143, 196), 70, 230};
    if (state.range(1)) scene.fog.enabled = false;  // from that high everything would be fog
    const bool whole = state.range(1) != 0;
    const Vector3 eye = whole ? Vector3{0, 520, -440} : Vector3{0, 66, -58};
    const Quaternion look = Quaternion::FromEuler(whole ? 50.0f : 47.0f, 0, 0);
    float x = 0, step = 0.7f;
    // Load the models before timing.
    scene.camera = RenderCamera::Perspective(eye, look, 42, 720.0f / 1280.0f, 0.3f, 1500);
    b.renderer->BeginFrame(Color::FromBytes(63, 143, 196));
    b.renderer->DrawScene(scene);
    b.renderer->EndFrame();
    for (auto _ : state) {
        // A drag across the port and back.
        x += step;
        if (x > 60 || x < -60) step = -step;
        scene.camera =
            RenderCamera::Perspective(eye + Vector3{x, 0, 0}, look, 42, 720.0f / 1280.0f, 0.3f, 1500);
        b.renderer->BeginFrame(Color::FromBytes(63, 143, 196));
        b.renderer->DrawScene(scene);
        b.renderer->EndFrame();
        b.context->Present();
        GpuContext::Finish();
    }
    const RenderStats& stats = b.renderer->Stats();
    state.counters["drawCalls"] = stats.drawCalls;
    state.counters["meshes"] = stats.meshDraws;
    state.counters["triangles"] = stats.triangles;
}
BENCHMARK(BM_ModelPort)
    ->Args({300, 0})
    ->Args({1200, 0})
    ->Args({300, 1})
    ->Args({1200, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

#endif  // QS_HAVE_RENDER
