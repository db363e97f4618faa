// Transforms: world placement through the parent chain, reparenting, path
// lookups and sibling order.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

using namespace engine;

namespace {

// Compares the components one by one with an absolute tolerance that does not grow with the size
// of the values.
void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

class SceneTransformTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Get().Reset();
        // Emptied so that a search for a message finds only what the current test has logged.
        Log::Clear();
        Log::SetEchoLevel(LogLevel::Error);
    }
    void TearDown() override { Engine::Get().Reset(); }
    // Without a parent the object becomes a root of the current scene.
    GameObject* Make(const char* name, GameObject* parent = nullptr) {
        return Scene::Current().CreateGameObject(name, parent ? &parent->transform() : nullptr);
    }
};

}  // namespace

TEST_F(SceneTransformTest, WorldPlacementComposesTheParentChain) {
    GameObject* parent = Make("P");
    GameObject* child = Make("C", parent);
    parent->transform().SetLocalPosition({10, 0, 0});
    parent->transform().SetLocalEulerAngles({0, 90, 0});
    parent->transform().SetLocalScale({2, 2, 2});
    // Scale applies first, then rotation, then translation: (0, 0, 1) becomes (0, 0, 2), is turned
    // to (2, 0, 0) and ends at (12, 0, 0).
    child->transform().SetLocalPosition({0, 0, 1});
    // Forward of a parent turned 90 degrees about y is +x; scaled by 2.
    ExpectNear(child->transform().position(), {12, 0, 0});
    ExpectNear(child->transform().lossyScale(), {2, 2, 2});
    ExpectNear(child->transform().forward(), {1, 0, 0});

    // The cached world value follows a later change of the parent.
    parent->transform().SetLocalPosition({0, 5, 0});
    ExpectNear(child->transform().position(), {2, 5, 0});

    // World setters write the matching local value.
    child->transform().SetPosition({0, 5, -4});
    // Worked backwards: (0, 5, -4) less the parent's (0, 5, 0) leaves (0, 0, -4), undoing the turn
    // gives (4, 0, 0), and dividing by the scale of 2 gives (2, 0, 0).
    ExpectNear(child->transform().localPosition(), {2, 0, 0});
    ExpectNear(parent->transform().InverseTransformPoint(parent->transform().TransformPoint({1, 2, 3})),
               {1, 2, 3});
}

// Each way of changing a child's local values rebuilds its local matrix: after
// the world matrix has been read once (and cached), every change still shows
// in the world matrix, which equals that of a fresh object given the same
// local values, bit for bit. Its position also equals the parent's matrix
// applied to its local position, bit for bit (what readers of markers on a
// moving object rely on to skip settling the marker).
TEST_F(SceneTransformTest, EveryLocalChangeShowsInTheCachedWorldMatrix) {
    struct Case {
        const char* what;
        // Gets the child and a second possible parent; only the two reparenting cases use the
        // latter.
        void (*change)(Transform& t, Transform& other);
    };
    const Case cases[] = {
        {"local position",
         [](Transform& t, Transform&) {
             t.SetLocalPosition({1.5f, -2, 3.25f});
         }},
        {"local rotation",
         [](Transform& t, Transform&) {
             t.SetLocalEulerAngles({10, 33, -7});
         }},
        {"local scale",
         [](Transform& t, Transform&) {
             t.SetLocalScale({0.5f, 2, 3});
         }},
        {"position and rotation",
         [](Transform& t, Transform&) {
             t.SetLocalPositionAndRotation({4, 5, 6}, Quaternion::FromEuler({0, 71, 0}));
         }},
        {"world position",
         [](Transform& t, Transform&) {
             t.SetPosition({-3, 8, 1});
         }},
        {"world rotation",
         [](Transform& t, Transform&) {
             t.SetEulerAngles({0, -45, 20});
         }},
        {"reparent keeping world", [](Transform& t, Transform& other) { t.SetParent(&other, true); }},
        {"reparent keeping local", [](Transform& t, Transform& other) { t.SetParent(&other, false); }},
    };
    for (const Case& c : cases) {
        // A fresh scene for each case, so that no earlier change reaches the next one.
        Engine::Get().Reset();
        GameObject* parent = Make("P");
        GameObject* other = Make("O");
        GameObject* child = Make("C", parent);
        parent->transform().SetLocalPositionAndRotation({10, 1, -2}, Quaternion::FromEuler({0, -90, 0}));
        other->transform().SetLocalPositionAndRotation({-7, 2, 5}, Quaternion::FromEuler({15, 30, 0}));
        // Gives the second parent a scale as well, so keeping the world placement has to change
        // all the local values of the child, while keeping the local values moves it in the world.
        other->transform().SetLocalScale({2, 2, 2});
        Transform& t = child->transform();
        t.SetLocalPosition({0.3f, 0.7f, -1.1f});
        (void)t.localToWorldMatrix();  // cached now
        // This must come after the read above. Without a cached matrix to go stale, a change that
        // failed to mark it as outdated would go unnoticed.
        c.change(t, other->transform());
        // Moves the old parent by 0.125 along x. A child still under it has to follow, while one
        // that was reparented must not.
        parent->transform().SetLocalPosition({10.125f, 1, -2});  // the parent moves too
        // Takes the child's present parent and not the one it started with, because two of the
        // cases change it.
        GameObject* fresh = Make("F", t.parent()->gameObject());
        // Copies the local values as the child now reports them, so both matrices are built from
        // the same input and may be compared exactly.
        fresh->transform().SetLocalPositionAndRotation(t.localPosition(), t.localRotation());
        fresh->transform().SetLocalScale(t.localScale());
        EXPECT_EQ(t.localToWorldMatrix(), fresh->transform().localToWorldMatrix()) << c.what;
        const Vector3 viaParent = t.parent()->TransformPoint(t.localPosition());
        // The three values from index 12 on are the translation of the matrix. Comparing bytes is
        // stricter than comparing floats, since it also tells 0 from -0.
        EXPECT_EQ(std::memcmp(&viaParent, &t.localToWorldMatrix().m[12], sizeof viaParent), 0) << c.what;
    }
}

TEST_F(SceneTransformTest, ReparentKeepsWorldPlacementOrLocalValuesOnRequest) {
    GameObject* a = Make("A");
    GameObject* b = Make("B");
    a->transform().SetLocalPosition({1, 2, 3});
    b->transform().SetLocalPosition({-5, 0, 2});
    b->transform().SetLocalEulerAngles({0, 45, 30});
    // With a rotation and an uneven scale on the parent, a local position, rotation and scale
    // cannot in general restore the full world shape. That is why only position and rotation are
    // compared after the move.
    b->transform().SetLocalScale({2, 0.5f, 1});
    GameObject* item = Make("Item", a);
    item->transform().SetLocalPosition({0, 1, 0});
    item->transform().SetLocalEulerAngles({10, 20, 0});
    // Taken before any move, as the reference for both reparenting steps.
    const Vector3 worldPos = item->transform().position();
    const Quaternion worldRot = item->transform().rotation();

    ASSERT_TRUE(item->transform().SetParent(&b->transform()));
    ExpectNear(item->transform().position(), worldPos);
    EXPECT_TRUE(Quaternion::Approximately(item->transform().rotation(), worldRot, 1e-5f));

    ASSERT_TRUE(item->transform().SetParent(nullptr));
    // Without a parent the local position is the world position.
    ExpectNear(item->transform().localPosition(), worldPos);
    // An object that becomes a root goes to the end of the list of roots.
    EXPECT_EQ(Scene::Current().roots().back(), &item->transform());

    const Vector3 local = item->transform().localPosition();
    // Passing false keeps the local numbers, so the object jumps to wherever the new parent maps
    // them.
    item->transform().SetParent(&b->transform(), false);
    ExpectNear(item->transform().localPosition(), local);
    ExpectNear(item->transform().position(), b->transform().TransformPoint(local));
}

TEST_F(SceneTransformTest, ReparentRefusesCyclesAndLeavesTheTreeAlone) {
    GameObject* a = Make("A");
    GameObject* b = Make("B", a);
    GameObject* c = Make("C", b);
    // C is a grandchild of A, so this would close the loop A, B, C, A. The check has to climb the
    // whole chain and not just look at the direct parent.
    EXPECT_FALSE(a->transform().SetParent(&c->transform()));
    // The shortest loop, an object as its own parent, is refused too.
    EXPECT_FALSE(a->transform().SetParent(&a->transform()));
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "own ancestor"));
    EXPECT_EQ(a->transform().parent(), nullptr);
    EXPECT_EQ(Scene::Current().Find("A/B/C"), c);
}

TEST_F(SceneTransformTest, ReparentUnderAnInactiveParentDeactivatesInHierarchy) {
    GameObject* hidden = Make("Hidden");
    hidden->SetActive(false);
    GameObject* item = Make("Item");
    item->transform().SetParent(&hidden->transform());
    // The move leaves the object's own flag alone, which is why it becomes active again once it is
    // back at the root.
    EXPECT_TRUE(item->activeSelf());
    EXPECT_FALSE(item->activeInHierarchy());
    item->transform().SetParent(nullptr);
    EXPECT_TRUE(item->activeInHierarchy());
}

TEST_F(SceneTransformTest, PathLookupWalksChildNamesStepByStep) {
    GameObject* root = Make("Win");
    GameObject* r = Make("Root", root);
    GameObject* bg = Make("BG", r);
    GameObject* close = Make("btnClose", bg);
    Make("btnClose", bg);  // a second with the same name: the first wins
    bg->SetActive(false);  // inactive children are still found

    struct Case {
        const char* path;
        GameObject* expected;
    };
    // A path is matched step by step among direct children, so "BG" alone finds nothing from the
    // window: it lies one level deeper. A doubled, leading or trailing slash makes an empty step,
    // which also finds nothing.
    const Case cases[] = {
        {"Root/BG/btnClose", close}, {"Root/BG", bg},       {"", root},      {"Root/Missing", nullptr},
        {"Root//BG", nullptr},       {"Root/BG/", nullptr}, {"BG", nullptr}, {"/Root", nullptr},
    };
    for (const Case& c : cases) EXPECT_EQ(root->Find(c.path), c.expected) << c.path;
    // A search from the scene begins with the name of a root, while a search from an object begins
    // with its children.
    EXPECT_EQ(Scene::Current().Find("Win/Root/BG/btnClose"), close);
    // Takes a bare name and searches at any depth, so no path is needed.
    EXPECT_EQ(root->FindRecursive("btnClose"), close);
    EXPECT_EQ(Scene::Current().FindRecursive("BG"), bg);
    EXPECT_EQ(root->FindRecursive("Nope"), nullptr);
}

TEST_F(SceneTransformTest, SiblingOrderCanBeChangedAndIsClamped) {
    GameObject* p = Make("P");
    GameObject* a = Make("a", p);
    GameObject* b = Make("b", p);
    GameObject* c = Make("c", p);
    // Joins the names of the children into one string, so an order can be compared at a glance.
    auto order = [&] {
        std::string s;
        for (int i = 0; i < p->transform().childCount(); ++i)
            s += p->transform().GetChild(i)->gameObject()->name;
        return s;
    };
    EXPECT_EQ(order(), "abc");
    c->transform().SetAsFirstSibling();
    EXPECT_EQ(order(), "cab");
    c->transform().SetAsLastSibling();
    EXPECT_EQ(order(), "abc");
    // The index is the place after the move: a is taken out, leaving "bc", and put back at 1,
    // which gives "bac".
    a->transform().SetSiblingIndex(1);
    EXPECT_EQ(order(), "bac");
    // Too large an index is clamped to the last place, and a negative one to the first.
    a->transform().SetSiblingIndex(99);
    EXPECT_EQ(order(), "bca");
    a->transform().SetSiblingIndex(-3);
    EXPECT_EQ(order(), "abc");
    EXPECT_EQ(b->transform().GetSiblingIndex(), 1);
    // Reading a child is not clamped: with three children only 0 to 2 are valid and anything else
    // gives null.
    EXPECT_EQ(p->transform().GetChild(3), nullptr);
    EXPECT_EQ(p->transform().GetChild(-1), nullptr);

    // Roots are ordered the same way.
    GameObject* q = Make("Q");
    q->transform().SetAsFirstSibling();
    EXPECT_EQ(Scene::Current().roots().front(), &q->transform());
}

TEST_F(SceneTransformTest, LookAtTurnsForwardTowardsTheTarget) {
    GameObject* cam = Make("Cam");
    cam->transform().SetPosition({0, 10, -10});
    cam->transform().LookAt({0, 0, 0});
    // From (0, 10, -10) to the origin the direction is (0, -10, 10), which normalizes to about (0,
    // -0.707, 0.707).
    ExpectNear(cam->transform().forward(), Vector3{0, -1, 1}.normalized());
    // Looking down is a positive turn about x. The angles are in degrees and so larger numbers,
    // hence the wider tolerance.
    ExpectNear(cam->transform().eulerAngles(), {45, 0, 0}, 1e-3f);
}
