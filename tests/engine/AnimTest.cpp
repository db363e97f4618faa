// The animator: clip sampling, transitions, triggers, timed events, speed,
// restarting, and controllers read from JSON.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/Scene.h"

using namespace engine;

namespace {

// A crane: "Get" swings the arm from 0 to 90 degrees in 2 s and holds,
// "Put" swings back in 1 s and loops; "Idle" has no clip.
std::shared_ptr<AnimatorController> CraneController() {
    auto c = std::make_shared<AnimatorController>();
    AnimationClip get;
    get.name = "Crane_Get";
    get.length = 2;
    get.AddCurve("Arm", AnimProperty::LocalRotation, {{0, {0, 0, 0}}, {2, {0, 90, 0}}});
    get.AddCurve("Arm/Hook", AnimProperty::LocalPosition, {{0, {0, 0, 0}}, {1, {0, -4, 0}}, {2, {0, 0, 0}}});
    get.AddEvent(0.9f, "CraneTryGet");
    AnimationClip put;
    put.name = "Crane_Put";
    put.length = 1;
    put.AddCurve("Arm", AnimProperty::LocalRotation, {{0, {0, 90, 0}}, {1, {0, 0, 0}}});
    put.AddEvent(0.5f, "CranePutOver");
    c->clips = {get, put};
    c->parameters = {{"CanPut", AnimatorParameterType::Bool, false},
                     {"Close", AnimatorParameterType::Trigger}};
    c->states = {{"Get", "Crane_Get", false, 1}, {"Put", "Crane_Put", true, 1}, {"Idle", "", true, 1}};
    c->defaultState = "Get";
    // Get -> Put once the swing is over and the crane may put.
    c->transitions.push_back({"Get", "Put", {{"CanPut", true}}, true, 1.0f});
    // Any state -> Idle on the Close trigger.
    c->transitions.push_back({"", "Idle", {{"Close", true}}, false, 1});
    // Idle -> Get after one second.
    c->transitions.push_back({"Idle", "Get", {}, true, 1.0f});
    return c;
}

class Anim : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEchoLevel(LogLevel::Error);
        Engine::Get().Reset();
        Log::Clear();
        GameObject* crane = Scene::Current().CreateGameObject("Crane");
        arm = Scene::Current().CreateGameObject("Arm", &crane->transform());
        hook = Scene::Current().CreateGameObject("Hook", &arm->transform());
        animator = crane->AddComponent<Animator>();
        animator->SetController(CraneController());
        animator->onEvent.AddListener([this](const std::string& name) { events.push_back(name); });
    }
    void TearDown() override { Engine::Get().Reset(); }
    float ArmYaw() const { return arm->transform().localEulerAngles().y; }
    void Frames(int n, float dt = 0.1f) {
        for (int i = 0; i < n; ++i) Engine::Get().Tick(dt);
    }

    GameObject* arm = nullptr;
    GameObject* hook = nullptr;
    Animator* animator = nullptr;
    std::vector<std::string> events;
};

TEST_F(Anim, ClipPoseIsInterpolatedBetweenKeysAndHeldAtTheEnd) {
    EXPECT_EQ(animator->currentStateName(), "Get");
    EXPECT_FLOAT_EQ(animator->GetCurrentClipLength(), 2);
    animator->Step(0.5f);
    EXPECT_NEAR(ArmYaw(), 22.5f, 1e-3f);
    EXPECT_NEAR(hook->transform().localPosition().y, -2, 1e-4f);
    animator->Step(1.0f);
    EXPECT_NEAR(hook->transform().localPosition().y, -2, 1e-4f);  // on the way back up
    animator->Step(5.0f);  // far past the end: a state that does not loop holds its last pose
    EXPECT_NEAR(ArmYaw(), 90, 1e-3f);
    EXPECT_EQ(animator->currentStateName(), "Get");
    EXPECT_FLOAT_EQ(animator->normalizedTime(), 1);
}

TEST_F(Anim, BoolTransitionWaitsForItsExitTime) {
    animator->SetBool("CanPut", true);
    animator->Step(1.0f);
    EXPECT_EQ(animator->currentStateName(), "Get");  // only half way
    animator->Step(1.0f);
    EXPECT_EQ(animator->currentStateName(), "Put");
    EXPECT_FLOAT_EQ(animator->GetCurrentClipLength(), 1);

    // Held at the end of Get until the crane may put.
    animator->Play("Get");
    animator->SetBool("CanPut", false);
    animator->Step(3.0f);
    EXPECT_EQ(animator->currentStateName(), "Get");
    animator->SetBool("CanPut", true);
    animator->Step(0.1f);
    EXPECT_EQ(animator->currentStateName(), "Put");
}

TEST_F(Anim, TriggerIsConsumedByTheTransitionItFires) {
    animator->SetTrigger("Close");
    EXPECT_TRUE(animator->IsTriggerSet("Close"));
    animator->Step(0.1f);
    EXPECT_EQ(animator->currentStateName(), "Idle");
    EXPECT_FALSE(animator->IsTriggerSet("Close"));
    animator->Step(1.0f);  // Idle's exit time sends it back to Get...
    EXPECT_EQ(animator->currentStateName(), "Get");
    animator->Step(0.1f);  // ...and the used trigger does not fire again
    EXPECT_EQ(animator->currentStateName(), "Get");
    // A trigger nothing tests stays set until something does.
    animator->SetTrigger("Close");
    animator->ResetTrigger("Close");
    animator->Step(0.1f);
    EXPECT_EQ(animator->currentStateName(), "Get");
}

TEST_F(Anim, TimedEventFiresOncePerLoop) {
    animator->Step(1.7f);
    EXPECT_TRUE(events.empty());
    animator->Step(0.1f);  // 1.8 s = 0.9 of the clip
    animator->Step(0.1f);
    animator->Step(5.0f);  // held at the end: no second swing, no second event
    EXPECT_EQ(events, (std::vector<std::string>{"CraneTryGet"}));

    events.clear();
    animator->Play("Put");
    for (int i = 0; i < 30; ++i) animator->Step(0.1f);  // three loops of 1 s
    EXPECT_EQ(events.size(), 3u);
    events.clear();
    animator->Step(2.0f);  // one step over two loops still fires for each
    EXPECT_EQ(events.size(), 2u);
}

TEST_F(Anim, NamedListenersAndSpeedFollowTheFrameClock) {
    int catches = 0;
    const ListenerId id = animator->AddEventListener("CraneTryGet", [&] { ++catches; });
    animator->speed = 2;
    Frames(9);  // 0.9 s at double speed = 1.8 s of the clip
    EXPECT_EQ(catches, 1);
    EXPECT_TRUE(animator->RemoveEventListener("CraneTryGet", id));
    EXPECT_FALSE(animator->RemoveEventListener("CraneTryGet", id));
}

TEST_F(Anim, RebindRestartsFromTheDefaultStateWithDefaultParameters) {
    animator->SetBool("CanPut", true);
    animator->Step(2.0f);
    animator->Step(0.3f);
    ASSERT_EQ(animator->currentStateName(), "Put");
    animator->Rebind();
    EXPECT_EQ(animator->currentStateName(), "Get");
    EXPECT_FLOAT_EQ(animator->normalizedTime(), 0);
    EXPECT_FALSE(animator->GetBool("CanPut"));
    EXPECT_NEAR(ArmYaw(), 0, 1e-3f);  // the default state's first pose
}

TEST_F(Anim, UnknownNamesAreReportedAndChangeNothing) {
    EXPECT_FALSE(animator->Play("Swing"));
    animator->SetTrigger("CanPut");  // a bool, not a trigger
    animator->SetBool("Nope", true);
    EXPECT_EQ(animator->currentStateName(), "Get");
    EXPECT_EQ(Log::Count(LogLevel::Warning), 3);
}

TEST_F(Anim, ControllerFromJsonWithProblemsReported) {
    const auto j = nlohmann::json::parse(R"({
        "clips": [{"name": "Show", "length": 0.5,
                   "curves": [{"path": "", "property": "scale", "keys": [[0, [0, 0, 0]], [0.5, [1, 1, 1]]]}],
                   "events": [{"normalizedTime": 1, "name": "Shown"}]}],
        "parameters": [{"name": "Close", "type": "Trigger"}],
        "states": [{"name": "Show", "clip": "Show", "loop": false},
                   {"name": "Hide", "clip": "Missing"}],
        "transitions": [{"from": "Any", "to": "Show", "conditions": [{"param": "Close"}]},
                        {"from": "Show", "to": "Show"}],
        "defaultState": "Show"
    })");
    std::vector<std::string> problems;
    auto ctrl = AnimatorController::FromJson(j, "anim/Toast.json", &problems);
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_NE(problems[0].find("anim/Toast.json /states/1/clip"), std::string::npos) << problems[0];
    EXPECT_NE(problems[1].find("fire every frame"), std::string::npos) << problems[1];
    EXPECT_EQ(ctrl->states.size(), 1u);
    EXPECT_EQ(ctrl->transitions.size(), 1u);

    GameObject* toast = Scene::Current().CreateGameObject("Toast");
    auto* a = toast->AddComponent<Animator>();
    a->SetController(ctrl);
    a->onEvent.AddListener([this](const std::string& n) { events.push_back(n); });
    Frames(5);
    EXPECT_EQ(toast->transform().localScale(), Vector3::one());
    EXPECT_EQ(events, (std::vector<std::string>{"Shown"}));
}

}  // namespace
