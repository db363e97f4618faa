// Scene objects and components: lifecycle order, activation, deferred
// destruction, lookups of components, and the engine's fixed frame order.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

using namespace engine;

namespace {

// One log shared by the recording components and hooks of these tests. The static is built on
// first use and lives until the program ends, so entries would carry over from one test to the
// next if SetUp did not clear them.
std::vector<std::string>& Events() {
    static std::vector<std::string> events;
    return events;
}

// Writes every callback as "<tag>.<callback>".
class Recorder : public Component {
public:
    // Inside the parentheses the parameter hides the field, so this moves the argument into the
    // field of the same name.
    explicit Recorder(std::string tag = "r") : tag(std::move(tag)) {}
    std::string tag;
    void Awake() override { Events().push_back(tag + ".Awake"); }
    void OnEnable() override { Events().push_back(tag + ".OnEnable"); }
    void Start() override { Events().push_back(tag + ".Start"); }
    void Update() override { Events().push_back(tag + ".Update"); }
    void LateUpdate() override { Events().push_back(tag + ".LateUpdate"); }
    void OnDisable() override { Events().push_back(tag + ".OnDisable"); }
    void OnDestroy() override { Events().push_back(tag + ".OnDestroy"); }
};

// Overrides no callback and so writes nothing to the log. It serves as a second type to look up,
// as filler between recorders and as an owner of routines.
class Other : public Component {};

class SceneTest : public ::testing::Test {
protected:
    // The reset comes before both logs are cleared, so anything it writes to them is wiped too and
    // the test starts with empty logs.
    void SetUp() override {
        Engine::Get().Reset();
        Log::Clear();
        Log::SetEchoLevel(LogLevel::Error);
        Events().clear();
    }
    void TearDown() override { Engine::Get().Reset(); }
    // Asks for the current scene on each call instead of keeping a reference, because some tests
    // reset the engine halfway through.
    Scene& scene() { return Scene::Current(); }
    // Runs one frame with a fixed step, so results do not depend on real time.
    void Tick() { Engine::Get().Tick(1.0f / 30.0f); }
    // Copies the log and empties it, so an expectation covers only what happened since the
    // previous call. Calling it without using the result throws away the events of the set-up.
    std::vector<std::string> Take() {
        auto e = Events();
        Events().clear();
        return e;
    }
};

using Strings = std::vector<std::string>;

}  // namespace

TEST_F(SceneTest, LifecycleOnActiveObjectRunsAwakeEnableAtOnceThenStartBeforeFirstUpdate) {
    GameObject* go = scene().CreateGameObject("A");
    go->AddComponent<Recorder>("a");
    // Both callbacks are in the log before any tick: they run inside AddComponent when the object
    // is active. Start waits for the frame.
    EXPECT_EQ(Take(), (Strings{"a.Awake", "a.OnEnable"}));
    Tick();
    EXPECT_EQ(Take(), (Strings{"a.Start", "a.Update", "a.LateUpdate"}));
    Tick();
    EXPECT_EQ(Take(), (Strings{"a.Update", "a.LateUpdate"}));
}

TEST_F(SceneTest, ComponentOnInactiveObjectWakesWhenAnAncestorActivates) {
    GameObject* root = scene().CreateGameObject("Root");
    // The root is switched off before the child gets its component, so the recorder is added in an
    // inactive hierarchy and must stay silent.
    root->SetActive(false);
    GameObject* child = scene().CreateGameObject("Child", &root->transform());
    child->AddComponent<Recorder>("c");
    Tick();
    EXPECT_TRUE(Take().empty());
    // The two flags differ here: activeSelf is the child's own switch, still on, while
    // activeInHierarchy also needs the ancestors to be on.
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_TRUE(child->activeSelf());

    root->SetActive(true);
    EXPECT_EQ(Take(), (Strings{"c.Awake", "c.OnEnable"}));
    Tick();
    EXPECT_EQ(Take(), (Strings{"c.Start", "c.Update", "c.LateUpdate"}));

    root->SetActive(false);
    EXPECT_EQ(Take(), (Strings{"c.OnDisable"}));
    Tick();
    EXPECT_TRUE(Take().empty());
    root->SetActive(true);
    EXPECT_EQ(Take(), (Strings{"c.OnEnable"}));  // Awake and Start only once
}

TEST_F(SceneTest, OwnInactiveFlagKeepsChildAsleepWhenParentActivates) {
    GameObject* root = scene().CreateGameObject("Root");
    GameObject* child = scene().CreateGameObject("Child", &root->transform());
    child->SetActive(false);
    child->AddComponent<Recorder>("c");
    // A full off and on of the parent. If activation walked down without checking the child's own
    // flag, c.Awake would appear in the log.
    root->SetActive(false);
    root->SetActive(true);
    EXPECT_TRUE(Take().empty());
}

TEST_F(SceneTest, DisabledComponentAwakesButEnablesAndStartsOnlyWhenEnabled) {
    GameObject* go = scene().CreateGameObject("A");
    go->SetActive(false);
    Recorder* r = go->AddComponent<Recorder>("a");
    // Awake needs only an active object, while OnEnable and Start also need the component's own
    // switch. Turning that off before the object wakes separates the two.
    r->SetEnabled(false);
    go->SetActive(true);
    EXPECT_EQ(Take(), (Strings{"a.Awake"}));
    Tick();
    EXPECT_TRUE(Take().empty());
    EXPECT_FALSE(r->isActiveAndEnabled());
    r->SetEnabled(true);
    EXPECT_EQ(Take(), (Strings{"a.OnEnable"}));
    Tick();
    EXPECT_EQ(Take(), (Strings{"a.Start", "a.Update", "a.LateUpdate"}));
    // OnDisable is logged inside the call, with no tick needed.
    r->SetEnabled(false);
    EXPECT_EQ(Take(), (Strings{"a.OnDisable"}));
}

TEST_F(SceneTest, UpdatesRunInCreationOrderAcrossObjects) {
    GameObject* a = scene().CreateGameObject("A");
    GameObject* b = scene().CreateGameObject("B");
    // The components are added in the order b1, a1, b2, although object A was created before B.
    // The expected order is therefore that of the components, neither that of the objects nor
    // grouped by object.
    b->AddComponent<Recorder>("b1");
    a->AddComponent<Recorder>("a1");
    b->AddComponent<Recorder>("b2");
    Take();
    Tick();
    // A stage finishes for all three components before the next stage begins: the Starts, then the
    // Updates, then the LateUpdates.
    EXPECT_EQ(Take(), (Strings{"b1.Start", "a1.Start", "b2.Start", "b1.Update", "a1.Update", "b2.Update",
                               "b1.LateUpdate", "a1.LateUpdate", "b2.LateUpdate"}));
}

namespace {
// In its Update, switches another component or object on or off.
class Switcher : public Component {
public:
    // Left empty during the first frame and set by the test afterwards, so the switch happens in a
    // chosen frame.
    std::function<void()> act;
    void Update() override {
        Events().push_back("switch");
        if (act) act();
        // Cleared only after the call has returned, since clearing it from inside would destroy
        // the function while it runs. It also makes the switch act once.
        act = nullptr;
    }
};
}  // namespace

// What an Update switches on or off takes effect within the same walk as a
// walk of every component in creation order would see it: a later component
// switched on runs, an earlier one waits for the next frame, one switched off
// is skipped, and a switcher may switch itself off.
TEST_F(SceneTest, ComponentsSwitchedOnOrOffDuringUpdateRunAsTheWalkReachesThem) {
    struct Case {
        // Used both as the trace label and to pick the branch below, so the two texts must match.
        // A text that matches no comparison ends up in the last branch.
        const char* what;
        Strings want;  // the first frame after the switch was armed
    };
    // The creation order is a, the switcher, c, d. When the switcher enables a, the walk has
    // already passed it, so the list begins with "switch" and has no a.Update. When it enables c,
    // the walk has yet to get there, so c.Update follows in the same frame.
    const Case cases[] = {
        {"enable a later one", {"a.Update", "switch", "c.Update", "d.Update"}},
        {"disable a later one", {"a.Update", "switch", "d.Update"}},
        {"enable an earlier one", {"switch", "c.Update", "d.Update"}},
        {"activate the later object", {"a.Update", "switch", "c.Update", "d.Update"}},
        {"disable itself", {"a.Update", "switch", "c.Update", "d.Update"}},
        {"disable itself and the one before", {"a.Update", "switch", "c.Update", "d.Update"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Engine::Get().Reset();
        Events().clear();
        GameObject* first = scene().CreateGameObject("First");
        Recorder* a = first->AddComponent<Recorder>("a");
        Switcher* s = first->AddComponent<Switcher>();
        GameObject* second = scene().CreateGameObject("Second");
        Recorder* rc = second->AddComponent<Recorder>("c");
        second->AddComponent<Recorder>("d");
        // A frame with no switch armed, so that the recorders have had their Start. A component
        // switched on again in the next frame then has no Start to wait for and can update at
        // once.
        Tick();
        const std::string what = c.what;
        if (what == "enable a later one") {
            rc->SetEnabled(false);
            s->act = [rc] { rc->SetEnabled(true); };
        } else if (what == "disable a later one") {
            s->act = [rc] { rc->SetEnabled(false); };
        } else if (what == "enable an earlier one") {
            a->SetEnabled(false);
            s->act = [a] { a->SetEnabled(true); };
        } else if (what == "activate the later object") {
            // Switching off the object silences both c and d, so both have to come back within the
            // walk that is under way.
            second->SetActive(false);
            s->act = [second] { second->SetActive(true); };
        } else if (what == "disable itself") {
            // The switcher logs "switch" before it calls act, so its entry is still there in the
            // frame in which it disables itself.
            s->act = [s] { s->SetEnabled(false); };
        } else {
            // Both a and the switcher lie at or before the current position of the walk. If
            // dropping them shifted the walk, c would be skipped and its entry missing from the
            // list.
            s->act = [s, a] {
                s->SetEnabled(false);
                a->SetEnabled(false);
            };
        }
        // Drops the events of the first frame and the OnDisable entries made while arming the
        // case.
        Events().clear();
        Tick();
        // "LateUpdate" also contains "Update", so the filter has to exclude it by name. OnEnable
        // and OnDisable entries fall out as well, which leaves only the order of the update walk.
        Strings updates;
        for (const std::string& e : Take())
            if (e.find("Update") != std::string::npos && e.find("Late") == std::string::npos)
                updates.push_back(e);
            else if (e == "switch")
                updates.push_back(e);
        EXPECT_EQ(updates, c.want);
    }
}

namespace {
// Adds a Recorder to its object during its first Update.
class Spawner : public Component {
public:
    // Without this flag another recorder would be added in each frame.
    bool done = false;
    void Update() override {
        if (done) return;
        done = true;
        // This adds a component while the update walk is running.
        gameObject()->AddComponent<Recorder>("late");
    }
};
}  // namespace

namespace {
// Update and LateUpdate inherited from a base that has them, Start its own.
class DerivedRecorder : public Recorder {
public:
    using Recorder::Recorder;
    // The different text proves that this override was called and not the Start of the base.
    void Start() override { Events().push_back(tag + ".Start(derived)"); }
};
}  // namespace

// A component that waited idle for many frames starts in the frame it becomes
// ready, however it becomes so, and before its first Update; components
// without frame callbacks of their own, among them, change nothing in the
// order, and callbacks inherited from a base are called.
TEST_F(SceneTest, AWaitingComponentStartsInTheFrameItBecomesReadyAndUpdatesKeepCreationOrder) {
    struct Case {
        const char* how;
        // A plain function pointer is enough because the lambdas capture nothing; what they work
        // on comes in as arguments.
        void (*ready)(GameObject* parked, GameObject* shown, Recorder* r);
    } cases[] = {
        {"its parent activates", [](GameObject* parked, GameObject*, Recorder*) { parked->SetActive(true); }},
        {"moved under an active parent",
         [](GameObject* parked, GameObject* shown, Recorder* r) {
             // The item's own flag was never switched off, so moving it under an active parent is
             // enough to make it active in the hierarchy.
             r->gameObject()->transform().SetParent(&shown->transform());
             parked->SetActive(false);  // no other activation to lean on
         }},
        // Disabled on an object that became active long before.
        {"enabled", [](GameObject*, GameObject*, Recorder* r) { r->SetEnabled(true); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        Engine::Get().Reset();
        Events().clear();
        GameObject* shown = scene().CreateGameObject("Shown");
        shown->AddComponent<Recorder>("a");
        GameObject* parked = scene().CreateGameObject("Parked");
        parked->SetActive(false);
        // Created under an inactive parent, so its component has to wait without waking.
        GameObject* item = scene().CreateGameObject("Item", &parked->transform());
        Recorder* r = item->AddComponent<DerivedRecorder>("w");
        // These lie between w and b in creation order. They have no callbacks, so they must
        // neither add entries nor disturb the order of the recorders around them.
        for (int i = 0; i < 100; ++i) item->AddComponent<Other>();
        shown->AddComponent<Other>();
        shown->AddComponent<Recorder>("b");
        if (std::string(c.how) == "enabled") {
            // Disabled first and activated second: w then gets its Awake here, but OnEnable and
            // Start stay pending until the case enables it.
            r->SetEnabled(false);
            parked->SetActive(true);
        }
        // During these frames a and b start and keep updating. A Start of w in this time would be
        // lost with the dropped log, and the final expectation would then miss it, because Start
        // runs once.
        for (int i = 0; i < 20; ++i) Tick();
        Take();
        c.ready(parked, shown, r);
        // Drops what the change itself logs, such as OnEnable, and leaves only the frame that
        // follows.
        Take();
        Tick();
        // Only w has a Start left to run. Its Update falls between a and b because it was created
        // between them, not at the end where a late starter might be appended.
        EXPECT_EQ(Take(), (Strings{"w.Start(derived)", "a.Update", "w.Update", "b.Update", "a.LateUpdate",
                                   "w.LateUpdate", "b.LateUpdate"}));
    }
}

TEST_F(SceneTest, ComponentAddedDuringUpdateStartsNextFrame) {
    GameObject* go = scene().CreateGameObject("A");
    go->AddComponent<Spawner>();
    Tick();
    // The new component wakes in the middle of the frame but gets no Start, Update or LateUpdate
    // in it.
    EXPECT_EQ(Take(), (Strings{"late.Awake", "late.OnEnable"}));
    Tick();
    EXPECT_EQ(Take(), (Strings{"late.Start", "late.Update", "late.LateUpdate"}));
}

TEST_F(SceneTest, DestroyIsDeferredToTheEndOfTheFrameAndTakesChildren) {
    GameObject* root = scene().CreateGameObject("Root");
    GameObject* child = scene().CreateGameObject("Child", &root->transform());
    root->AddComponent<Recorder>("p");
    child->AddComponent<Recorder>("c");
    Tick();
    Take();
    // Read now, because the child must not be touched after the tick that destroys it.
    const uint64_t childId = child->instanceId();

    GameObject::Destroy(root);
    GameObject::Destroy(root);  // twice is harmless
    // The mark is set at once on the whole subtree, while the callbacks and the removal wait for
    // the end of the frame.
    EXPECT_TRUE(root->destroyed());
    EXPECT_TRUE(child->destroyed());
    EXPECT_TRUE(scene().IsAlive(root));
    EXPECT_EQ(scene().Find("Root/Child"), child);  // still in the hierarchy until the frame ends
    // The component can still be looked up but already counts as inactive, before its OnDisable
    // has run.
    EXPECT_FALSE(child->GetComponent<Recorder>()->isActiveAndEnabled());

    Tick();
    // No updates for objects waiting to die; disable everything, then destroy everything.
    EXPECT_EQ(Take(), (Strings{"p.OnDisable", "c.OnDisable", "p.OnDestroy", "c.OnDestroy"}));
    // From here on the test no longer reads through root or child. It only hands the pointers to
    // IsAlive and searches by id or path for the rest.
    EXPECT_FALSE(scene().IsAlive(root));
    EXPECT_FALSE(scene().IsAlive(child));
    EXPECT_EQ(scene().FindById(childId), nullptr);
    EXPECT_EQ(scene().Find("Root"), nullptr);
    EXPECT_EQ(scene().rootCount(), 0);
    // Null must be accepted; there is no result to compare, the call only has to return.
    GameObject::Destroy(nullptr);
}

TEST_F(SceneTest, DestroyingAChildDetachesItFromALiveParent) {
    GameObject* root = scene().CreateGameObject("Root");
    GameObject* a = scene().CreateGameObject("A", &root->transform());
    GameObject* b = scene().CreateGameObject("B", &root->transform());
    GameObject::Destroy(a);
    // Runs the flush directly, without a frame around it.
    scene().FlushDestroyed();
    ASSERT_EQ(root->transform().childCount(), 1);
    EXPECT_EQ(root->transform().GetChild(0), &b->transform());
    // B moves up from index 1 to 0 once A is gone, so no gap stays in the child list.
    EXPECT_EQ(b->transform().GetSiblingIndex(), 0);
}

namespace {
// Destroys `victim` when it is destroyed itself: chains must be flushed in one frame.
class Chain : public Component {
public:
    // May stay null, since Destroy accepts null.
    GameObject* victim = nullptr;
    void OnDestroy() override {
        Events().push_back("chain.OnDestroy");
        GameObject::Destroy(victim);
    }
};
}  // namespace

TEST_F(SceneTest, DestroyRequestedDuringDestructionIsFlushedInTheSameFrame) {
    GameObject* a = scene().CreateGameObject("A");
    GameObject* b = scene().CreateGameObject("B");
    a->AddComponent<Chain>()->victim = b;
    b->AddComponent<Recorder>("b");
    Take();
    GameObject::Destroy(a);
    // The request for b arrives while a is being flushed. A flush that handled only the objects
    // queued at its start would leave b alive until the next frame.
    Tick();
    EXPECT_FALSE(scene().IsAlive(b));
    Strings events = Take();
    EXPECT_EQ(events.back(), "b.OnDestroy");
}

TEST_F(SceneTest, RemoveComponentIsDeferredAndRunsDisableThenDestroy) {
    GameObject* go = scene().CreateGameObject("A");
    Recorder* r = go->AddComponent<Recorder>("a");
    go->AddComponent<Other>();
    Tick();
    Take();
    EXPECT_TRUE(go->RemoveComponent<Recorder>());
    // The pointer is still usable here because the component is freed only at the end of the
    // frame; the second request is refused.
    EXPECT_FALSE(go->RemoveComponent(r));  // already going
    EXPECT_EQ(go->GetComponent<Recorder>(), nullptr);
    // The count still includes the component on its way out, although GetComponent no longer
    // returns it. It drops from 2 to 1 in the tick.
    EXPECT_EQ(go->componentCount(), 2);
    Tick();
    EXPECT_EQ(Take(), (Strings{"a.OnDisable", "a.OnDestroy"}));
    EXPECT_EQ(go->componentCount(), 1);
    EXPECT_NE(go->GetComponent<Other>(), nullptr);
    EXPECT_FALSE(go->RemoveComponent<Recorder>());
}

TEST_F(SceneTest, NeverAwokenComponentGetsNoDestroyCallbacks) {
    GameObject* go = scene().CreateGameObject("A");
    go->SetActive(false);
    // The object is inactive, so Awake never runs, and a component that never woke has nothing to
    // disable or destroy.
    go->AddComponent<Recorder>("a");
    GameObject::Destroy(go);
    Tick();
    EXPECT_TRUE(Take().empty());
}

TEST_F(SceneTest, ComponentLookupsInChildrenAndParentsRespectActivity) {
    GameObject* root = scene().CreateGameObject("Root");
    GameObject* a = scene().CreateGameObject("A", &root->transform());
    GameObject* b = scene().CreateGameObject("B", &a->transform());
    Recorder* ra = a->AddComponent<Recorder>("a");
    Recorder* rb = b->AddComponent<Recorder>("b");
    EXPECT_EQ(root->GetComponent<Recorder>(), nullptr);
    // Root has no recorder, so the search goes on down to A.
    EXPECT_EQ(root->GetComponentInChildren<Recorder>(), ra);
    // The search upwards begins with the object itself, so B finds its own recorder before that of
    // A.
    EXPECT_EQ(b->GetComponentInParent<Recorder>(), rb);
    EXPECT_EQ(root->GetComponentsInChildren<Recorder>(), (std::vector<Recorder*>{ra, rb}));
    a->SetActive(false);
    // Switching off A hides B as well, so no active recorder is left. Passing true brings the
    // inactive ones back into the search.
    EXPECT_EQ(root->GetComponentInChildren<Recorder>(), nullptr);
    EXPECT_EQ(root->GetComponentInChildren<Recorder>(true), ra);
    EXPECT_EQ(root->GetComponentsInChildren<Recorder>(true).size(), 2u);
    EXPECT_EQ(scene().FindObjectOfType<Recorder>(), nullptr);
    EXPECT_EQ(scene().FindObjectOfType<Recorder>(true), ra);
    // The order in which the two arguments are evaluated does not matter: whichever call runs
    // first adds the component and the other finds it. The count of 1 below confirms that only one
    // was added.
    EXPECT_EQ(root->GetOrAddComponent<Other>(), root->GetOrAddComponent<Other>());
    EXPECT_EQ(root->componentCount(), 1);
}

// Lookups asked again and again follow every change of the object's
// components: one added where none was, the first removed (the next one of
// the kind answers at once, and after the frame frees it), a base type asked
// beside the exact one.
TEST_F(SceneTest, RepeatedLookupsFollowComponentsAddedAndRemoved) {
    GameObject* go = scene().CreateGameObject("A");
    go->AddComponent<Other>();
    // Asked several times before there is a recorder, so that a remembered "none" would show up as
    // a wrong answer after the next line.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(go->GetComponent<Recorder>(), nullptr);
    auto* first = go->AddComponent<DerivedRecorder>("d");
    EXPECT_EQ(go->GetComponent<Recorder>(), first);
    EXPECT_EQ(go->GetComponent<DerivedRecorder>(), first);
    auto* second = go->AddComponent<Recorder>("r");
    // With two matches the component added first wins, even though it is of a derived type.
    EXPECT_EQ(go->GetComponent<Recorder>(), first);
    ASSERT_TRUE(go->RemoveComponent(first));
    EXPECT_EQ(go->GetComponent<Recorder>(), second);
    // The remaining recorder is of the base type, which does not satisfy a lookup of the derived
    // one.
    EXPECT_EQ(go->GetComponent<DerivedRecorder>(), nullptr);
    // The removed component is freed here, so a lookup that had kept its pointer would now return
    // a dangling one.
    Tick();
    EXPECT_EQ(go->GetComponent<Recorder>(), second);
    EXPECT_EQ(go->GetComponent<Other>(), go->GetComponentAt(0));
    // Every component matches the base type, so the first in order is returned.
    EXPECT_EQ(go->GetComponent<Component>(), go->GetComponentAt(0));
    EXPECT_EQ(go->componentCount(), 2);
}

TEST_F(SceneTest, ClearDestroysEverythingAtOnceWithCallbacks) {
    GameObject* root = scene().CreateGameObject("Root");
    scene().CreateGameObject("Child", &root->transform())->AddComponent<Recorder>("c");
    scene().CreateGameObject("Other")->AddComponent<Recorder>("o");
    Take();
    scene().Clear();
    // No tick is needed. The recorder under the first root is disabled and destroyed before the
    // one on the second root is disabled, unlike the flush of a destroyed tree above, which
    // disables p and c before it destroys either.
    EXPECT_EQ(Take(), (Strings{"c.OnDisable", "c.OnDestroy", "o.OnDisable", "o.OnDestroy"}));
    EXPECT_EQ(scene().objectCount(), 0);
    EXPECT_EQ(scene().rootCount(), 0);
}

namespace {
// Counts how often its body has run and never ends by itself, so only the runner can stop it. The
// counter must outlive the routine.
Routine Forever(int* counter) {
    for (;;) {
        ++*counter;
        co_yield WaitFrame{};
    }
}
}  // namespace

TEST_F(SceneTest, RoutinesOwnedByAComponentStopWhenItsObjectIsHiddenOrDestroyed) {
    GameObject* go = scene().CreateGameObject("A");
    Other* owner = go->AddComponent<Other>();
    int byComponent = 0, byObject = 0;
    RoutineRunner::Main().Start(Forever(&byComponent), "c", owner);
    RoutineRunner::Main().Start(Forever(&byObject), "o", go);
    go->SetActive(false);
    Tick();
    // Start runs the body up to its first yield, which gives 1 before any tick. The tick adds
    // nothing because the owner is hidden.
    EXPECT_EQ(byComponent, 1);
    EXPECT_EQ(byObject, 1);

    go->SetActive(true);
    RoutineRunner::Main().Start(Forever(&byComponent), "c", owner);
    Tick();
    // The second Start raises the count to 2 and the tick to 3. Had the first routine only been
    // paused while the object was hidden, it would have resumed and made it 4.
    EXPECT_EQ(byComponent, 3);
    GameObject::Destroy(go);
    Tick();  // runs once more before the end-of-frame flush
    Tick();
    EXPECT_EQ(byComponent, 4);
    EXPECT_EQ(RoutineRunner::Main().Count(), 0u);
}

TEST_F(SceneTest, EngineTickRunsTheStagesInTheFixedOrder) {
    class Probe : public Component {
    public:
        void Start() override { Events().push_back("Start"); }
        void Update() override { Events().push_back("Update"); }
        void LateUpdate() override { Events().push_back("LateUpdate"); }
        // Logged as "Flush" because this callback marks the moment at which the end-of-frame
        // destruction runs.
        void OnDestroy() override { Events().push_back("Flush"); }
    };
    Engine& engine = Engine::Get();
    GameObject* go = scene().CreateGameObject("Probe");
    go->AddComponent<Probe>();
    // It yields first, so its entry is written when the tick resumes it and not already inside
    // Start. The lambda captures nothing, which matters because captures live in the lambda object
    // and not in the coroutine's frame.
    auto routine = []() -> Routine {
        co_yield WaitFrame{};
        Events().push_back("Routine");
    };
    RoutineRunner::Main().Start(routine());
    // The hooks are added in an order unlike that of the stages, so the result can only come from
    // the stages themselves.
    engine.AddFrameHook(FrameStage::Render, [] { Events().push_back("Render"); });
    engine.AddFrameHook(FrameStage::Trigger, [] { Events().push_back("Trigger"); });
    engine.AddFrameHook(FrameStage::Tween, [] { Events().push_back("Tween"); });
    engine.AddFrameHook(FrameStage::Input, [] { Events().push_back("Input"); });
    // Requests the destruction in the last stage before the flush, after the probe has had its
    // LateUpdate, so "Flush" must fall between "Trigger" and "Render" in the same frame.
    engine.AddFrameHook(FrameStage::Trigger, [go] { GameObject::Destroy(go); });
    engine.Tick(0.5f);
    EXPECT_EQ(Take(), (Strings{"Input", "Start", "Update", "Routine", "Tween", "LateUpdate", "Trigger",
                               "Flush", "Render"}));
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.5f);
}

TEST_F(SceneTest, FrameHooksCanBeRemovedAndResetClearsThem) {
    int calls = 0;
    Engine& engine = Engine::Get();
    // The hook refers to a local variable, so it must not be called after the test body ends.
    FrameHookHandle h = engine.AddFrameHook(FrameStage::Input, [&] { ++calls; });
    engine.Tick(0.1f);
    EXPECT_TRUE(engine.RemoveFrameHook(h));
    EXPECT_FALSE(engine.RemoveFrameHook(h));
    engine.Tick(0.1f);
    engine.AddFrameHook(FrameStage::Input, [&] { ++calls; });
    engine.Reset();
    engine.Tick(0.1f);
    // Only the first tick counts: the second follows the removal of the hook, and the third
    // follows a reset that dropped the new one.
    EXPECT_EQ(calls, 1);
    // Three ticks were made, but the reset set the frame count back, so only the last one shows.
    EXPECT_EQ(Time::frameCount(), 1);
}
