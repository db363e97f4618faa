// What the scene renderer does on the CPU to find what to draw, in a busy
// port built by hand (no GPU work, no game): range(0) objects, each with a
// few behaviours that draw nothing, one in ten with a mesh, and a camera.
//
//   BM_CollectBusyScene   SceneRenderer::Collect over that scene
#ifdef QS_HAVE_RENDER
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/SceneRenderer.h"
#include "engine/scene/MeshRenderer.h"
#include "engine/scene/Scene.h"

using namespace engine;

namespace {

class Behaviour : public Component {};

void BM_CollectBusyScene(benchmark::State& state) {
    Log::SetEchoLevel(LogLevel::Error);
    Engine::Get().Reset();
    Scene& scene = Scene::Current();
    scene.CreateGameObject("Camera")->AddComponent<Camera>();
    const int objects = static_cast<int>(state.range(0));
    for (int i = 0; i < objects; ++i) {
        GameObject* go = scene.CreateGameObject("Thing" + std::to_string(i));
        for (int k = 0; k < 3; ++k) go->AddComponent<Behaviour>();
        if (i % 10 == 0) go->AddComponent<MeshRenderer>()->shadowRadius = 1;
    }
    SceneRenderer renderer;
    for (auto _ : state) {
        renderer.Collect(scene);
        benchmark::DoNotOptimize(renderer.world());
    }
    state.counters["meshes"] = static_cast<double>(renderer.world().Meshes().size());
    Engine::Get().Reset();
}
BENCHMARK(BM_CollectBusyScene)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
#endif
