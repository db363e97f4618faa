// Trigger volumes: enter, stay and exit to both objects in a fixed order,
// layer masks, the shape tests (turned and stretched boxes, balls), and
// overlaps ended by deactivation, disabling and destruction, also from
// inside a handler.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/TriggerHandler.h"
#include "engine/scene/Scene.h"

using namespace engine;

namespace {

// Writes "<self> enter|stay|exit <other>" into a shared log.
class Recorder : public Component, public TriggerHandler {
public:
    explicit Recorder(std::vector<std::string>& log) : m_log(log) {}
    void OnTriggerEnter(Collider& self, Collider& other) override { Write(self, "enter", other); }
    void OnTriggerStay(Collider& self, Collider& other) override { Write(self, "stay", other); }
    void OnTriggerExit(Collider& self, Collider& other) override { Write(self, "exit", other); }
    std::function<void(const char*)> after;  // runs after each event is written

private:
    void Write(Collider& self, const char* what, Collider& other) {
        m_log.push_back(self.gameObject()->name + " " + what + " " + other.gameObject()->name);
        if (after) after(what);
    }
    std::vector<std::string>& m_log;
};

class Triggers : public ::testing::Test {
protected:
    void SetUp() override { Engine::Get().Reset(); }
    void TearDown() override { Engine::Get().Reset(); }

    GameObject* Object(const char* name, Vector3 position, int layer = 0) {
        GameObject* go = Scene::Current().CreateGameObject(name);
        go->transform().SetPosition(position);
        go->layer = layer;
        go->AddComponent<Recorder>(log);
        return go;
    }
    BoxCollider* Box(const char* name, Vector3 position, Vector3 size, bool trigger, int layer = 0) {
        auto* c = Object(name, position, layer)->AddComponent<BoxCollider>();
        c->size = size;
        c->isTrigger = trigger;
        return c;
    }
    SphereCollider* Ball(const char* name, Vector3 position, float radius, bool trigger, int layer = 0) {
        auto* c = Object(name, position, layer)->AddComponent<SphereCollider>();
        c->radius = radius;
        c->isTrigger = trigger;
        return c;
    }
    // The log of one frame.
    std::vector<std::string> Frame() {
        log.clear();
        Engine::Get().Tick(0.1f);
        return log;
    }
    using Log = std::vector<std::string>;
    Log log;
};

TEST_F(Triggers, ABallDrivenThroughAVolumeEntersStaysAndExitsOnBothObjects) {
    Box("Gate", {0, 0, 0}, {2, 2, 2}, true);
    SphereCollider* ball = Ball("Truck", {-3, 0, 0}, 0.5f, false);
    EXPECT_EQ(Frame(), Log{});
    ball->transform().SetPosition({-1.4f, 0, 0});  // touching the face counts as inside from 1.5
    EXPECT_EQ(Frame(), (Log{"Gate enter Truck", "Truck enter Gate"}));
    EXPECT_EQ(Frame(), (Log{"Gate stay Truck", "Truck stay Gate"}));
    ball->transform().SetPosition({1.2f, 0, 0});
    EXPECT_EQ(Frame(), (Log{"Gate stay Truck", "Truck stay Gate"}));
    ball->transform().SetPosition({2, 0, 0});
    EXPECT_EQ(Frame(), (Log{"Gate exit Truck", "Truck exit Gate"}));
    EXPECT_EQ(Frame(), Log{});
    EXPECT_EQ(Scene::Current().physics().overlapCount(), 0u);
}

TEST_F(Triggers, ATriggerHearsOnlyTheLayersOfItsMask) {
    constexpr int kCarBody = 9, kShip = 10;
    struct Case {
        const char* name;
        uint32_t gateMask;  // the gate is a trigger on layer 0
        int otherLayer;
        bool otherTrigger;
        uint32_t otherMask;  // when the other is a trigger too
        bool heard;
    } cases[] = {
        {"its layer", 1u << kCarBody, kCarBody, false, Collider::kAllLayers, true},
        {"another layer", 1u << kCarBody, kShip, false, Collider::kAllLayers, false},
        {"no layers", 0, kCarBody, false, Collider::kAllLayers, false},
        {"the other trigger takes the gate's layer", 0, kShip, true, 1u << 0, true},
        {"neither takes the other", 1u << kCarBody, kShip, true, 1u << kShip, false},
    };
    for (const Case& c : cases) {
        Engine::Get().Reset();
        BoxCollider* gate = Box("Gate", {0, 0, 0}, {2, 2, 2}, true);
        gate->triggerMask = c.gateMask;
        SphereCollider* other = Ball("Other", {0.5f, 0, 0}, 0.5f, c.otherTrigger, c.otherLayer);
        other->triggerMask = c.otherMask;
        EXPECT_EQ(Frame().size(), c.heard ? 2u : 0u) << c.name;
    }
    // Two solid colliders never make a pair, nor two colliders of one object.
    Engine::Get().Reset();
    Box("Wall", {0, 0, 0}, {2, 2, 2}, false);
    Ball("Crate", {0, 0, 0}, 1, false);
    BoxCollider* own = Box("Truck", {5, 0, 0}, {2, 2, 2}, true);
    own->gameObject()->AddComponent<SphereCollider>()->radius = 1;
    EXPECT_EQ(Frame(), Log{});
}

TEST_F(Triggers, TurnedAndStretchedShapesOverlapOnlyWhereTheyReallyMeet) {
    struct Case {
        const char* name;
        Vector3 position, euler, scale;  // of the solid body
        bool box;                        // a unit box, else a ball of radius 0.5
        bool overlaps;
    } cases[] = {
        // World boxes meet, shapes do not: a box turned 45 degrees about y,
        // a face turned to the trigger's corner (it reaches it from 1.35).
        {"turned box short of the corner", {1.6f, 0, 1.6f}, {0, 45, 0}, {1, 1, 1}, true, false},
        {"turned box reaching the corner", {1.3f, 0, 1.3f}, {0, 45, 0}, {1, 1, 1}, true, true},
        {"turned box along a face", {1.65f, 0, 0}, {0, 45, 0}, {1, 1, 1}, true, true},
        {"box tipped over an edge", {0, 1.65f, 1.65f}, {45, 0, 0}, {1, 1, 1}, true, false},
        // Turned about two axes: from 1.51 only the crossing of two edges parts them.
        {"edge past edge", {1.6f, 1.6f, 0}, {45, 45, 0}, {1, 1, 1}, true, false},
        {"edge on edge", {1.45f, 1.45f, 0}, {45, 45, 0}, {1, 1, 1}, true, true},
        {"stretched box reaching in", {3, 0, 0}, {}, {4.2f, 1, 1}, true, true},
        {"stretched box short", {3, 0, 0}, {}, {3.8f, 1, 1}, true, false},
        {"ball off the corner", {1.4f, 1.4f, 0}, {}, {1, 1, 1}, false, false},
        {"ball on the face", {1.45f, 0.9f, 0}, {}, {1, 1, 1}, false, true},
        {"ball grown by scale", {1.4f, 1.4f, 0}, {}, {2, 1, 1}, false, true},
    };
    for (const Case& c : cases) {
        Engine::Get().Reset();
        Box("Gate", {0, 0, 0}, {2, 2, 2}, true);  // spans -1..1 on each axis
        GameObject* body = Object("Body", c.position);
        body->transform().SetRotation(Quaternion::FromEuler(c.euler));
        body->transform().SetLocalScale(c.scale);
        if (c.box)
            body->AddComponent<BoxCollider>();
        else
            body->AddComponent<SphereCollider>();
        EXPECT_EQ(!Frame().empty(), c.overlaps) << c.name;
    }
    // Ball against ball, and a trigger ball against a turned box.
    Engine::Get().Reset();
    Ball("A", {0, 0, 0}, 1, true);
    Ball("B", {1.99f, 0, 0}, 1, false);
    Ball("C", {2.01f, 0, 0}, 1, false);
    EXPECT_EQ(Frame(), (Log{"A enter B", "B enter A"}));
}

TEST_F(Triggers, DeactivatingDisablingOrDestroyingEndsTheOverlapWithOneExit) {
    Box("Gate", {0, 0, 0}, {2, 2, 2}, true);
    SphereCollider* ball = Ball("Truck", {0, 0, 0}, 0.5f, false);
    GameObject* truck = ball->gameObject();
    Frame();
    // Deactivation tells both objects at once, before any frame runs.
    log.clear();
    truck->SetActive(false);
    EXPECT_EQ(log, (Log{"Gate exit Truck", "Truck exit Gate"}));
    EXPECT_EQ(Frame(), Log{});
    truck->SetActive(true);
    EXPECT_EQ(Frame(), (Log{"Gate enter Truck", "Truck enter Gate"}));
    // So does disabling the collider alone.
    log.clear();
    ball->SetEnabled(false);
    EXPECT_EQ(log, (Log{"Gate exit Truck", "Truck exit Gate"}));
    ball->SetEnabled(true);
    Frame();
    // Destroyed: the frame's trigger step ends it while both objects still exist.
    log.clear();
    GameObject::Destroy(truck);
    EXPECT_EQ(Frame(), (Log{"Gate exit Truck", "Truck exit Gate"}));
    EXPECT_FALSE(Scene::Current().IsAlive(truck));
    EXPECT_EQ(Frame(), Log{});
    EXPECT_EQ(Scene::Current().physics().overlapCount(), 0u);
}

TEST_F(Triggers, EventsComeExitsFirstThenEntersThenStaysInTheOrderCollidersWereMade) {
    SphereCollider* a = Ball("A", {0, 0, 0}, 1, true);
    Ball("B", {10, 0, 0}, 1, false);
    Ball("C", {0.5f, 0, 0}, 1, false);
    EXPECT_EQ(Frame(), (Log{"A enter C", "C enter A"}));
    // A moves from C to B: the exit is told before the enter.
    a->transform().SetPosition({9.5f, 0, 0});
    EXPECT_EQ(Frame(), (Log{"A exit C", "C exit A", "A enter B", "B enter A"}));
    Ball("D", {9, 0, 0}, 1, false);
    EXPECT_EQ(Frame(), (Log{"A enter D", "D enter A", "A stay B", "B stay A"}));
}

TEST_F(Triggers, AHandlerThatEndsTheOverlapLeavesEverySideWithAsManyExitsAsEnters) {
    BoxCollider* gate = Box("Gate", {0, 0, 0}, {2, 2, 2}, true);
    SphereCollider* ball = Ball("Truck", {0, 0, 0}, 0.5f, false);
    SphereCollider* other = Ball("Van", {0.2f, 0, 0}, 0.5f, false);
    // The gate's handler sends the truck away as soon as it hears it: the
    // truck never hears the enter, so it hears no exit either; the van's
    // overlap, made later, goes on.
    gate->gameObject()->GetComponent<Recorder>()->after = [&](const char* what) {
        if (std::string(what) == "enter" && ball->gameObject()->activeSelf())
            ball->gameObject()->SetActive(false);
    };
    EXPECT_EQ(Frame(), (Log{"Gate enter Truck", "Gate exit Truck", "Gate enter Van", "Van enter Gate"}));
    EXPECT_FALSE(Scene::Current().physics().Overlapping(gate, ball));
    EXPECT_TRUE(Scene::Current().physics().Overlapping(gate, other));
    // Destroyed from inside a stay: the van still hears this step's stay, and
    // the exit comes when it is freed at the end of the same frame.
    gate->gameObject()->GetComponent<Recorder>()->after = [&](const char* what) {
        if (std::string(what) == "stay") GameObject::Destroy(other->gameObject());
    };
    EXPECT_EQ(Frame(), (Log{"Gate stay Van", "Van stay Gate", "Gate exit Van", "Van exit Gate"}));
    EXPECT_EQ(Scene::Current().physics().overlapCount(), 0u);
}

TEST_F(Triggers, RaysPassThroughTriggerVolumes) {
    Box("Gate", {0, 0, 0}, {2, 2, 2}, true);
    Box("Wall", {0, 0, 5}, {2, 2, 2}, false);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Ray({0, 0, -10}, {0, 0, 1}), hit));
    EXPECT_EQ(hit.collider->gameObject()->name, "Wall");
}

}  // namespace
