// The ground graph: A* picks the shortest way (not the fewest hops), an
// unreachable goal gives an empty path, the nearest node, cuts that block
// nodes, a graph scanned from a map's NavGraph; and agents that arrive within
// their end distance while turning no faster than their turning speed.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavCut.h"
#include "engine/nav/NavGraph.h"
#include "engine/nav/Navigation.h"
#include "engine/scene/Scene.h"

using namespace engine;

namespace {

class Nav : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEchoLevel(LogLevel::Error);
        Engine::Get().Reset();
        Log::Clear();
    }
    void TearDown() override { Engine::Get().Reset(); }
    Navigation& nav() { return Navigation::Current(); }

    // S and G joined two ways: over A in two long hops, or along B, C, D in
    // four short ones. E and F are an island of their own.
    enum { S, G, A, B, C, D, E, F };
    void Yard() {
        for (Vector3 p : {Vector3{0, 0, 0}, Vector3{10, 0, 0}, Vector3{5, 0, 8}, Vector3{2, 0, 1},
                          Vector3{5, 0, -1}, Vector3{8, 0, 1.5f}, Vector3{0, 0, 30}, Vector3{5, 0, 30}})
            nav().AddNode(p);
        for (auto [a, b] : {std::pair{S, A}, {A, G}, {S, B}, {B, C}, {C, D}, {D, G}, {E, F}})
            nav().AddEdge(a, b);
    }
};

TEST_F(Nav, AStarTakesTheShortestWayNotTheFewestHops) {
    Yard();
    struct Case {
        int from, to;
        std::vector<int> path;
    } cases[] = {
        {S, G, {S, B, C, D, G}},
        {G, S, {G, D, C, B, S}},
        {A, C, {A, S, B, C}},  // 15.3 by S, 15.8 by G
        {S, S, {S}},
        {E, F, {E, F}},
    };
    for (const Case& c : cases) EXPECT_EQ(nav().FindPath(c.from, c.to), c.path) << c.from << " to " << c.to;
}

TEST_F(Nav, AnUnreachableGoalGivesAnEmptyPathAndAWarning) {
    Yard();
    EXPECT_TRUE(nav().FindPath(S, E).empty());
    EXPECT_TRUE(Log::Contains(LogLevel::Warning, "Navigation: no path from node 0 to node 6"));
    EXPECT_TRUE(nav().FindPath(Vector3{1, 0, 0}, Vector3{4, 0, 31}).empty());
    EXPECT_TRUE(nav().FindPath(S, 99).empty());
    // The same search afterwards still works (its bookkeeping is reused).
    EXPECT_EQ(nav().FindPath(S, G).size(), 5u);
}

TEST_F(Nav, NearestNodeSkipsBlockedOnesAndTiesGoToTheFirst) {
    EXPECT_EQ(nav().NearestNode({1, 2, 3}), -1);  // no graph
    Yard();
    struct Case {
        Vector3 point;
        int node;
    } cases[] = {{{0.1f, 5, 0}, S},
                 {{8.2f, 0, 1.2f}, D},
                 {{5, 0, 15}, A},
                 {{2.5f, 0, 30}, E},
                 {{3.5f, 0, 0}, B}};  // as far from B as from C
    for (const Case& c : cases) EXPECT_EQ(nav().NearestNode(c.point), c.node) << c.node;
    // A cut over C sends the path the long way round, until it is gone.
    GameObject* truck = Scene::Current().CreateGameObject("Truck");
    truck->transform().SetPosition({5, 0, -1});
    auto* cut = truck->AddComponent<NavCut>();
    cut->size = {2, 2, 2};
    EXPECT_TRUE(nav().Blocked(C));
    EXPECT_EQ(nav().NearestNode({5, 0, -1}), B);
    EXPECT_EQ(nav().FindPath(S, G), (std::vector<int>{S, A, G}));
    truck->SetActive(false);
    EXPECT_EQ(nav().FindPath(S, G), (std::vector<int>{S, B, C, D, G}));
    // Moved and refreshed, it blocks where it now stands.
    truck->SetActive(true);
    truck->transform().SetPosition({5, 0, 8});
    cut->Refresh();
    EXPECT_FALSE(nav().Blocked(C));
    EXPECT_TRUE(nav().Blocked(A));
}

TEST_F(Nav, AScannedMapGraphJoinsItsWaypointsByNameAndPathsSkipNodesBehind) {
    GameObject* map = Scene::Current().CreateGameObject("Factory");
    map->transform().SetPosition({100, 0, 0});
    auto* graph = map->AddComponent<NavGraph>();
    const char* names[] = {"Gate", "Yard", "Quay", "Lonely"};
    const Vector3 at[] = {{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {50, 0, 50}};
    for (int i = 0; i < 4; ++i)
        Scene::Current().CreateGameObject(names[i], &map->transform())->transform().SetLocalPosition(at[i]);
    graph->edges = {{"Gate", "Yard"}, {"Yard", "Quay"}, {"Yard", "Nowhere"}};
    GameObject* hidden = Scene::Current().CreateGameObject("Other factory");
    hidden->AddComponent<NavGraph>();
    Scene::Current().CreateGameObject("Spot", &hidden->transform());
    hidden->SetActive(false);

    EXPECT_EQ(nav().Scan(Scene::Current()), 4);  // the inactive map is not scanned
    EXPECT_EQ(nav().edgeCount(), 2);
    EXPECT_TRUE(Log::Contains(LogLevel::Error,
                              "NavGraph \"Factory\": edge Yard - Nowhere names no waypoint \"Nowhere\""));
    EXPECT_EQ(nav().NodePosition(2), (Vector3{110, 0, 10}));
    // From halfway along Gate-Yard the path does not go back to the gate;
    // it ends at the destination itself.
    EXPECT_EQ(nav().FindPath(Vector3{104, 0, 0.5f}, Vector3{111, 0, 12}),
              (std::vector<Vector3>{{110, 0, 0}, {110, 0, 10}, {111, 0, 12}}));
    // Scanning again starts over.
    const uint64_t before = nav().version();
    EXPECT_EQ(nav().Scan(Scene::Current()), 4);
    EXPECT_NE(nav().version(), before);
}

TEST_F(Nav, APathLeavesOutItsFirstNodeOnlyWhenTheStartLiesOnTheFirstEdge) {
    // A - B - C, a corner; the goal beyond C.
    const int a = nav().AddNode({0, 0, 0}), b = nav().AddNode({10, 0, 0}), c = nav().AddNode({10, 0, 10});
    nav().AddEdge(a, b);
    nav().AddEdge(b, c);
    const Vector3 goal{12, 0, 12};
    struct Case {
        Vector3 from;
        bool viaA;
    } cases[] = {
        {{3, 0, 0.5f}, false},  // on the edge: straight on to B
        {{3, 0, 2}, false},     // within 2.5 of it
        {{3, 0, 4}, true},      // off to the side: A first, not across the corner to B
        {{-2, 0, 0}, true},     // behind A
    };
    for (const Case& k : cases) {
        const std::vector<Vector3> path = nav().FindPath(k.from, goal);
        ASSERT_FALSE(path.empty());
        EXPECT_EQ(path.front() == nav().NodePosition(a), k.viaA) << k.from.x << ", " << k.from.z;
        EXPECT_EQ(path.back(), goal);
    }
}

class Agents : public Nav {
protected:
    NavAgent* Agent(Vector3 position, float yaw, float speed, float turning) {
        GameObject* go = Scene::Current().CreateGameObject("Forklift");
        go->transform().SetPositionAndRotation(position, Quaternion::FromEuler(0, yaw, 0));
        auto* agent = go->AddComponent<NavAgent>();
        agent->speed = speed;
        agent->turningSpeed = turning;
        return agent;
    }
    static float Yaw(const NavAgent* a) {
        const Vector3 f = a->gameObject()->transform().forward();
        return std::atan2(f.x, f.z) * Mathf::Rad2Deg;
    }
    static float Ground(Vector3 a, Vector3 b) { return std::hypot(a.x - b.x, a.z - b.z); }
    // Runs frames of 1/30 s until the agent arrives (at most `limit`), checking
    // that it never turns faster than it may; the frames it took.
    int Drive(NavAgent* agent, int limit, float* closestTo = nullptr, Vector3 via = {}) {
        const float dt = 1.0f / 30;
        for (int frame = 1; frame <= limit; ++frame) {
            const float before = Yaw(agent);
            Engine::Get().Tick(dt);
            EXPECT_LE(std::fabs(Mathf::DeltaAngle(before, Yaw(agent))), agent->turningSpeed * dt + 1e-3f)
                << "frame " << frame;
            if (closestTo)
                *closestTo = std::min(*closestTo, Ground(agent->gameObject()->transform().position(), via));
            if (agent->hasArrived()) return frame;
        }
        return -1;
    }
};

TEST_F(Agents, AnAgentDrivesTheGraphTurningNoFasterThanItMayAndStopsWithinItsEndDistance) {
    Yard();
    // At S facing away from the goal (-x), so it must first turn round.
    NavAgent* agent = Agent({0, 0, 0}, -90, 5, 90);
    agent->endReachedDistance = 0.5f;
    agent->SetDestination({11, 0, 0.5f});
    ASSERT_TRUE(agent->hasPath());
    float closestToC = 1e9f;
    const int frames = Drive(agent, 30 * 20, &closestToC, nav().NodePosition(C));
    ASSERT_GT(frames, 0) << "never arrived";
    EXPECT_LE(Ground(agent->gameObject()->transform().position(), {11, 0, 0.5f}), 0.5f);
    EXPECT_LT(closestToC, agent->nextWaypointDistance + 0.2f);  // went the short way, by C
    // Once there it stays, and more frames change nothing.
    const Vector3 stopped = agent->gameObject()->transform().position();
    for (int i = 0; i < 10; ++i) Engine::Get().Tick(1.0f / 30);
    EXPECT_EQ(agent->gameObject()->transform().position(), stopped);
}

TEST_F(Agents, ATargetInsideTheTurningCircleIsReachedNotCircled) {
    // No graph: straight for the target, 1.5 units to its right; at full
    // speed this agent turns on a circle of radius 9.5.
    struct Case {
        float speed, turning, endDistance;
        Vector3 target;
    } cases[] = {{10, 60, 0.2f, {1.5f, 0, 0}}, {26, 300, 0.2f, {0, 0, -3}}, {4, 30, 0.05f, {-2, 0, 0.5f}}};
    for (const Case& c : cases) {
        Engine::Get().Reset();
        NavAgent* agent = Agent({0, 0, 0}, 0, c.speed, c.turning);
        agent->endReachedDistance = c.endDistance;
        agent->SetDestination(c.target);
        EXPECT_GT(Drive(agent, 30 * 30), 0) << c.speed;
        EXPECT_LE(Ground(agent->gameObject()->transform().position(), c.target), c.endDistance + 1e-4f);
    }
}

TEST_F(Agents, StoppedAgentsWaitUnreachableOnesStayAndARescanPlansAgain) {
    Yard();
    NavAgent* agent = Agent({0, 0, 0}, 90, 5, 180);
    agent->isStopped = true;
    agent->SetDestination({10, 0, 0});
    for (int i = 0; i < 10; ++i) Engine::Get().Tick(0.1f);
    EXPECT_EQ(agent->gameObject()->transform().position(), Vector3::zero());
    agent->isStopped = false;
    Engine::Get().Tick(0.1f);
    EXPECT_NE(agent->gameObject()->transform().position(), Vector3::zero());

    // To the island: no path, it stays put.
    agent->SetDestination({5, 0, 31});
    EXPECT_FALSE(agent->hasPath());
    const Vector3 here = agent->gameObject()->transform().position();
    Engine::Get().Tick(0.1f);
    EXPECT_EQ(agent->gameObject()->transform().position(), here);
    // A bridge to the island appears: the agent plans again by itself.
    nav().AddEdge(G, F);
    Engine::Get().Tick(0.1f);
    EXPECT_TRUE(agent->hasPath());
    EXPECT_EQ(agent->remainingPath().back(), (Vector3{5, 0, 31}));
    // The infinity vector forgets the destination.
    agent->SetDestination(Vector3{1, 1, 1} * INFINITY);
    EXPECT_FALSE(agent->hasDestination());
    EXPECT_FALSE(agent->hasArrived());
}

}  // namespace
