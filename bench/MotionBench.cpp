// Motion costs at a full port's size: A* over a yard's ground graph, a frame
// of the agents of 14 vehicles driving it, the trigger step with the
// colliders of 10 floors, 14 vehicles with their trailers and 10 ships, and
// spline evaluation and projection.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/motion/Spline.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/Navigation.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/Scene.h"

using namespace engine;

namespace {

constexpr int kFloors = 10, kVehicles = 14, kShips = 10;

// A yard of 24 by 10 waypoints 6 units apart, joined to their neighbours
// along both axes and one diagonal, with a pier of quay nodes missing in the
// middle so paths bend round it.
void BuildYard(Navigation& nav) {
    nav.Clear();
    constexpr int kW = 24, kH = 10;
    std::vector<int> id(kW * kH, -1);
    for (int z = 0; z < kH; ++z)
        for (int x = 0; x < kW; ++x)
            if (!(x >= 10 && x <= 13 && z >= 2 && z <= 7))
                id[z * kW + x] = nav.AddNode({x * 6.0f - 70, 0, z * 6.0f - 60});
    auto link = [&](int x0, int z0, int x1, int z1) {
        if (x1 >= kW || z1 >= kH) return;
        const int a = id[z0 * kW + x0], b = id[z1 * kW + x1];
        if (a >= 0 && b >= 0) nav.AddEdge(a, b);
    };
    for (int z = 0; z < kH; ++z)
        for (int x = 0; x < kW; ++x) {
            link(x, z, x + 1, z);
            link(x, z, x, z + 1);
            link(x, z, x + 1, z + 1);
        }
}

void BM_AStarAcrossTheYard(benchmark::State& state) {
    Log::SetEchoLevel(LogLevel::Error);
    Engine::Reset();
    Navigation& nav = Navigation::Current();
    BuildYard(nav);
    // Trips a truck makes: warehouse to line, line to the floors along the quay, and back.
    const std::vector<std::pair<Vector3, Vector3>> trips = {
        {{-70, 0, -60}, {68, 0, -6}}, {{68, 0, -6}, {-40, 0, -10}},  {{-10, 0, -50}, {60, 0, -58}},
        {{0, 0, -20}, {-70, 0, -6}},  {{40, 0, -30}, {-60, 0, -40}}, {{-20, 0, -6}, {20, 0, -6}},
    };
    size_t i = 0;
    for (auto _ : state) {
        const auto& trip = trips[i++ % trips.size()];
        benchmark::DoNotOptimize(nav.FindPath(trip.first, trip.second));
    }
    state.counters["nodes"] = nav.nodeCount();
    Engine::Reset();
}
BENCHMARK(BM_AStarAcrossTheYard);

// One frame of 14 agents driving the yard; each gets a new destination on arrival.
void BM_AgentsFrame(benchmark::State& state) {
    Log::SetEchoLevel(LogLevel::Error);
    Engine::Reset();
    BuildYard(Navigation::Current());
    std::vector<NavAgent*> agents;
    for (int i = 0; i < kVehicles; ++i) {
        GameObject* go = Scene::Current().CreateGameObject("Truck");
        go->transform().SetPosition({-70.0f + i * 9, 0, -60});
        auto* a = go->AddComponent<NavAgent>();
        a->speed = 26;
        a->turningSpeed = 300;
        agents.push_back(a);
    }
    int trip = 0;
    auto next = [&](NavAgent* a) {
        ++trip;
        a->SetDestination({(trip * 37 % 130) - 68.0f, 0, (trip * 23 % 50) - 58.0f});
    };
    for (NavAgent* a : agents) next(a);
    for (auto _ : state) {
        Engine::Get().Tick(1.0f / 30);
        for (NavAgent* a : agents)
            if (a->hasArrived() || !a->hasPath()) next(a);
    }
    state.counters["trips"] = trip;
    Engine::Reset();
}
BENCHMARK(BM_AgentsFrame);

// The trigger step of a busy port: floors and ships with tap boxes, each
// vehicle with its checker in front (a trigger for the car bodies) and one
// to three trailer bodies behind, driving round the yard so overlaps come
// and go.
void BM_TriggerStep(benchmark::State& state) {
    Log::SetEchoLevel(LogLevel::Error);
    Engine::Reset();
    constexpr int kCarBody = 9, kCheck = 8;
    Scene& scene = Scene::Current();
    for (int f = 0; f < kFloors; ++f) {
        GameObject* floor = scene.CreateGameObject("Floor");
        floor->transform().SetPosition({f * 12.0f - 60, 0, 10});
        floor->AddComponent<BoxCollider>()->size = {10, 6, 8};
        GameObject* crane = scene.CreateGameObject("Crane", &floor->transform());
        crane->transform().SetLocalPosition({0, 4, 6});
        crane->AddComponent<BoxCollider>()->size = {3, 8, 3};
    }
    for (int s = 0; s < kShips; ++s) {
        GameObject* ship = scene.CreateGameObject("Ship");
        ship->transform().SetPosition({s * 25.0f - 120, -8, 40});
        ship->AddComponent<BoxCollider>()->size = {20, 6, 8};
    }
    std::vector<Transform*> trucks;
    for (int v = 0; v < kVehicles; ++v) {
        GameObject* truck = scene.CreateGameObject("Truck");
        GameObject* check = scene.CreateGameObject("CarCheck", &truck->transform());
        check->layer = kCheck;
        check->transform().SetLocalPosition({0, 0, 4});
        auto* trigger = check->AddComponent<BoxCollider>();
        trigger->size = {3, 2, 4};
        trigger->isTrigger = true;
        trigger->triggerMask = 1u << kCarBody;
        for (int t = 0; t <= v % 3; ++t) {
            GameObject* body = scene.CreateGameObject("TruckTrail", &truck->transform());
            body->layer = kCarBody;
            body->transform().SetLocalPosition({0, 0, -8.0f * t});
            body->AddComponent<BoxCollider>()->size = {3, 3, 7};
        }
        trucks.push_back(&truck->transform());
    }
    PhysicsWorld& world = scene.physics();
    float time = 0;
    size_t overlaps = 0;
    for (auto _ : state) {
        time += 1.0f / 30;
        // Two lanes of trucks round an oval, the second lane close behind the first.
        for (int v = 0; v < kVehicles; ++v) {
            const float a = time * 0.4f + v * 0.45f;
            trucks[v]->SetPositionAndRotation({std::cos(a) * 50, 0, std::sin(a) * 25 - 30},
                                              Quaternion::FromEuler(0, -a * Mathf::Rad2Deg, 0));
        }
        world.UpdateTriggers();
        overlaps += world.overlapCount();
    }
    state.counters["colliders"] = static_cast<double>(world.colliderCount());
    state.counters["overlaps/step"] =
        benchmark::Counter(static_cast<double>(overlaps), benchmark::Counter::kAvgIterations);
    Engine::Reset();
}
BENCHMARK(BM_TriggerStep);

// A queue line of 12 points: a position by distance, and the projection of a vehicle onto it.
void BM_SplineEvaluateAndProject(benchmark::State& state) {
    std::vector<Vector3> pts;
    for (int i = 0; i < 12; ++i) pts.push_back({i * 8.0f, 0, std::sin(i * 0.7f) * 6});
    const Spline line(pts);
    float d = 0;
    for (auto _ : state) {
        d = line.Travel(d, 1.3f);
        if (d >= line.length()) d = 0;
        benchmark::DoNotOptimize(line.EvaluateAtDistance(d));
        benchmark::DoNotOptimize(line.Project({d, 0, 3}));
    }
}
BENCHMARK(BM_SplineEvaluateAndProject);

}  // namespace
