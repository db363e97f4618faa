// Templates: building trees from JSON content, component fields, problem
// reports with file and place, the cache, child-path checks and TemplateCheck.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Template.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Scene.h"

using namespace engine;

namespace {

// Counts the Awake calls of both test components together, so one number tells how many components
// have woken. The registry makes the components from a type name, so a test cannot hand them a
// counter of its own. SetUp puts it back to zero before each test.
int g_awakes = 0;

class Mover : public Component {
public:
    // These starting values are what a component keeps when its JSON leaves a field out or gives
    // it a wrong type: "speed": "fast" leaves speed at 1.
    float speed = 1;
    std::string target;
    Color tint = Color::white();
    std::vector<std::string> tags;
    // What Awake saw: fields are read and children exist before anything wakes.
    float speedAtAwake = -1;
    // No child count can be -1, so that value means Awake never ran, while 0 would mean it ran
    // before the children were attached.
    int childrenAtAwake = -1;
    void Awake() override {
        ++g_awakes;
        speedAtAwake = speed;
        childrenAtAwake = transform().childCount();
    }
};

// Has no fields to read, so it serves where a test only needs to know whether a component was
// built and woken.
class Marker : public Component {
public:
    void Awake() override { ++g_awakes; }
};

void RegisterTestComponents() {
    // The strings are the JSON keys. A key that is not read here is reported as an unknown field,
    // as "sped" is below, so a new Mover field has to be read here before a template may use it.
    ComponentRegistry::Register<Mover>("Mover", [](Mover& m, FieldReader& f) {
        f.Read("speed", m.speed);
        f.Read("target", m.target);
        f.Read("tint", m.tint);
        f.Read("tags", m.tags);
    });
    ComponentRegistry::Register<Marker>("Marker");
}

class TemplateTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Get().Reset();
        // Cleared after the engine reset, so that nothing written during the reset can count
        // towards a test that expects no errors.
        Log::Clear();
        Log::SetEchoLevel(LogLevel::Error);
        g_awakes = 0;
        RegisterTestComponents();
        m_oldRoot = Resources::Root();
        // The test's name keeps the tests of one run out of each other's folders. The seed may
        // repeat from run to run, so leftovers are removed before the folder is made.
        m_dir = std::filesystem::temp_directory_path() /
                ("qs-template-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(m_dir);
        std::filesystem::create_directories(m_dir);
        Resources::SetRoot(m_dir);
    }
    void TearDown() override {
        Engine::Get().Reset();
        // The content root is shared by the whole process and outlives the fixture, so the old one
        // is put back before the folder it points to is deleted.
        Resources::SetRoot(m_oldRoot);
        std::filesystem::remove_all(m_dir);
    }
    // Takes the name as Template::Load does, without extension and with folders allowed:
    // "ui/Win_Test" becomes ui/Win_Test.json under the test's folder. An existing file is
    // replaced, which the cache test relies on. The stream is a temporary, so the file is closed
    // before the next statement can load it.
    void Write(const std::string& name, const std::string& text) {
        const auto path = m_dir / (name + ".json");
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << text;
    }
    bool Logged(const std::string& fragment) { return Log::Contains(LogLevel::Error, fragment); }

    std::filesystem::path m_dir, m_oldRoot;
};

// Holds three components, of which the Marker on "Hidden" lies under an inactive object. The top
// node is "Win_Test" and its child is called "Root", so lookup paths start with "Root". "Mover" is
// both an object's name and a component type.
const char* kWindow = R"({
  "name": "Win_Test",
  "layer": 5,
  "components": [{"type": "Marker"}],
  "children": [
    {"name": "Root", "transform": {"position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2]},
     "children": [
       {"name": "BG", "children": [{"name": "btnClose"}]},
       {"name": "Mover", "components": [{"type": "Mover", "speed": 4.5, "target": "BG", "tint": "#FF000080",
                                         "tags": ["a", "b"]}],
        "children": [{"name": "Kid"}]},
       {"name": "Hidden", "active": false, "components": [{"type": "Marker"}]}
     ]}
  ]
})";

}  // namespace

TEST_F(TemplateTest, InstantiateBuildsTheTreeReadsFieldsThenWakes) {
    Write("ui/Win_Test", kWindow);
    const Template* tpl = Template::Load("ui/Win_Test");
    ASSERT_NE(tpl, nullptr);
    EXPECT_EQ(tpl->file(), "ui/Win_Test.json");
    GameObject* go = tpl->Instantiate();
    ASSERT_NE(go, nullptr);
    EXPECT_EQ(go->name, "Win_Test");
    EXPECT_EQ(go->layer, 5);
    EXPECT_TRUE(go->activeInHierarchy());

    GameObject* root = go->Find("Root");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->transform().localPosition(), (Vector3{1, 2, 3}));
    EXPECT_NEAR(root->transform().localEulerAngles().y, 90, 1e-3);
    EXPECT_EQ(root->transform().localScale(), (Vector3{2, 2, 2}));
    EXPECT_NE(go->Find("Root/BG/btnClose"), nullptr);

    Mover* m = go->Find("Root/Mover")->GetComponent<Mover>();
    ASSERT_NE(m, nullptr);
    EXPECT_FLOAT_EQ(m->speed, 4.5f);
    EXPECT_EQ(m->target, "BG");
    // The last two hex digits are the alpha: 80 is 8 * 16 = 128 of 255, about 0.502.
    EXPECT_NEAR(m->tint.a, 128 / 255.0f, 1e-6);
    EXPECT_EQ(m->tags, (std::vector<std::string>{"a", "b"}));
    EXPECT_FLOAT_EQ(m->speedAtAwake, 4.5f);
    EXPECT_EQ(m->childrenAtAwake, 1);

    // The inactive child's component sleeps until it is shown.
    EXPECT_EQ(g_awakes, 2);
    go->Find("Root/Hidden")->SetActive(true);
    EXPECT_EQ(g_awakes, 3);
    EXPECT_EQ(Log::Count(LogLevel::Error), 0);
}

TEST_F(TemplateTest, InstantiateUnderAParentAndInactiveRoot) {
    Write("Prefab/Box",
          R"({"active": false, "transform": {"position": [0, 1, 0]}, "components": [{"type": "Marker"}]})");
    GameObject* parent = Scene::Current().CreateGameObject("Parent");
    parent->transform().SetPosition({10, 0, 0});
    const Template* tpl = Template::Load("Prefab/Box");
    ASSERT_NE(tpl, nullptr);
    GameObject* a = tpl->Instantiate(&parent->transform());
    GameObject* b = tpl->Instantiate(&parent->transform());
    EXPECT_EQ(a->name, "Box");  // unnamed root: the template's file name
    EXPECT_EQ(parent->transform().childCount(), 2);
    EXPECT_EQ(parent->transform().GetChild(1), &b->transform());
    // The template's position is taken as local to the parent: (10, 0, 0) + (0, 1, 0).
    EXPECT_EQ(a->transform().position(), (Vector3{10, 1, 0}));
    EXPECT_FALSE(a->activeSelf());
    // Both copies are inactive, so neither Marker has woken; showing one of them must wake that
    // one alone.
    EXPECT_EQ(g_awakes, 0);
    a->SetActive(true);
    EXPECT_EQ(g_awakes, 1);
    EXPECT_EQ(Template::Load("Prefab/Box"), tpl);  // cached
}

TEST_F(TemplateTest, BrokenTemplatesDoNotLoadAndSayWhereTheProblemIs) {
    struct Case {
        const char* text;
        const char* fragment;
    };
    const Case cases[] = {
        {"{\n  \"name\": \"X\",\n  \"children\": [,]\n}", "Prefab/Bad.json line 3, column"},
        {"", "Prefab/Bad.json line 1"},
        {"[1, 2]", "Prefab/Bad.json /: a node must be an object"},
        {R"({"children": {"name": "a"}})", "Prefab/Bad.json /children: expected an array"},
        {R"({"children": [{"name": "a"}, 7]})", "Prefab/Bad.json /children/1: a node must be an object"},
        {R"({"components": [{"speed": 1}]})", "Prefab/Bad.json /components/0: a component needs a \"type\""},
        {R"({"components": {"type": "Marker"}})", "Prefab/Bad.json /components: expected an array"},
    };
    for (const Case& c : cases) {
        Log::Clear();
        Write("Prefab/Bad", c.text);
        // All rows share one name, so the cache is emptied to make each Load read the text just
        // written.
        Template::ClearCache();
        EXPECT_EQ(Template::Load("Prefab/Bad"), nullptr) << c.text;
        EXPECT_TRUE(Logged(c.fragment)) << c.text << "\n"
                                        << (Log::Entries().empty() ? "" : Log::Entries().back().text);
    }
    EXPECT_EQ(Template::Load("Prefab/Missing"), nullptr);
    EXPECT_TRUE(Logged("Prefab/Missing"));
}

TEST_F(TemplateTest, UnknownComponentsAndBadFieldsAreReportedAndSkipped) {
    Write("Prefab/Odd", R"({
      "name": "Odd", "colour": 3,
      "components": [{"type": "Nope"}, {"type": "Mover", "speed": "fast", "sped": 2, "tint": [1, 2]},
                     {"type": "Marker"}],
      "children": [{"name": "Kid", "transform": {"position": [1, 2]}, "layer": 1.5}]
    })");
    const Template* tpl = Template::Load("Prefab/Odd");
    // Unlike a node of the wrong shape, an unknown type or a bad field value does not stop the
    // template from loading.
    ASSERT_NE(tpl, nullptr);
    GameObject* go = tpl->Instantiate();
    ASSERT_NE(go, nullptr);
    EXPECT_TRUE(Logged("Prefab/Odd.json /components/0: unknown component type \"Nope\""));
    // The index counts entries in the JSON, not components built: the Mover stays at 1 although
    // the entry before it is skipped.
    EXPECT_TRUE(Logged("Prefab/Odd.json /components/1/speed: expected a number"));
    EXPECT_TRUE(Logged("Prefab/Odd.json /components/1/sped: unknown field"));
    EXPECT_TRUE(Logged("Prefab/Odd.json /components/1/tint: expected an array of 3 to 4 numbers"));
    EXPECT_TRUE(Logged("Prefab/Odd.json /colour: unknown field"));
    EXPECT_TRUE(Logged("Prefab/Odd.json /children/0/transform/position: expected an array of 3 numbers"));
    EXPECT_TRUE(Logged("Prefab/Odd.json /children/0/layer: expected a whole number"));
    // The rest is built, with defaults where a field was bad.
    ASSERT_NE(go->GetComponent<Mover>(), nullptr);
    EXPECT_FLOAT_EQ(go->GetComponent<Mover>()->speed, 1.0f);
    EXPECT_NE(go->GetComponent<Marker>(), nullptr);
    // Three entries less the unknown one.
    EXPECT_EQ(go->componentCount(), 2);
    EXPECT_NE(go->Find("Kid"), nullptr);
}

TEST_F(TemplateTest, NodeSectionsAreReadByTheirRegisteredReader) {
    Write("ui/Prefab/Panel", R"({"rect": {"size": [100, 50]}, "components": [{"type": "Marker"}]})");
    std::vector<float> seen;
    // The reader stands inside the "rect" object, so "size" is read without a prefix.
    ComponentRegistry::RegisterSection("rect", [&](GameObject&, FieldReader& f) {
        Vector2 size;
        // Read returns whether it got a value, so seen stays empty if the section is never visited
        // or its size is bad.
        if (f.Read("size", size)) seen = {size.x, size.y};
    });
    ASSERT_NE(Template::Load("ui/Prefab/Panel")->Instantiate(), nullptr);
    EXPECT_EQ(seen, (std::vector<float>{100, 50}));
    EXPECT_EQ(Log::Count(LogLevel::Error), 0);
}

TEST_F(TemplateTest, HasPathFollowsChildNamesFromTheRoot) {
    Write("ui/Win_Test", kWindow);
    const Template* tpl = Template::Load("ui/Win_Test");
    ASSERT_NE(tpl, nullptr);
    // The empty path means the root itself.
    EXPECT_TRUE(tpl->HasPath(""));
    EXPECT_TRUE(tpl->HasPath("Root/BG/btnClose"));
    EXPECT_TRUE(tpl->HasPath("Root/Hidden"));
    // Each step must be a direct child, and btnClose lies one level deeper, under BG. The root's
    // own name is not a step either, and an empty step matches nothing.
    EXPECT_FALSE(tpl->HasPath("Root/btnClose"));
    EXPECT_FALSE(tpl->HasPath("Win_Test/Root"));
    EXPECT_FALSE(tpl->HasPath("Root//BG"));
}

TEST_F(TemplateTest, TemplateCheckListsEveryProblemWithoutWakingAnything) {
    Write("ui/Win_Test", kWindow);
    EXPECT_TRUE(TemplateCheck("ui/Win_Test", {"Root/BG/btnClose", "Root/Mover/Kid"}).empty());
    EXPECT_EQ(g_awakes, 0);
    EXPECT_EQ(Scene::Current().objectCount(), 0);

    Write("ui/Win_Odd", R"({"components": [{"type": "Nope"}, {"type": "Mover", "speed": true}]})");
    const auto problems = TemplateCheck("ui/Win_Odd", {"Root/BG"});
    // Stops the test here on a wrong count, since the next lines index into the list. Component
    // problems come first in JSON order, then the missing child paths.
    ASSERT_EQ(problems.size(), 3u);
    EXPECT_NE(problems[0].find("unknown component type \"Nope\""), std::string::npos);
    EXPECT_NE(problems[1].find("/components/1/speed"), std::string::npos);
    EXPECT_NE(problems[2].find("missing child path \"Root/BG\""), std::string::npos);
    EXPECT_EQ(Log::Count(LogLevel::Error), 0);  // returned, not logged

    EXPECT_EQ(TemplateCheck("ui/Win_None").size(), 1u);
    Write("ui/Win_Broken", "{");
    EXPECT_NE(TemplateCheck("ui/Win_Broken")[0].find("malformed JSON"), std::string::npos);
}

// Found by fuzzing: a number too large for a double is an out_of_range error
// of the JSON reader, which escaped the parse_error handlers and ended the game.
TEST_F(TemplateTest, MalformedJsonOfEveryKindIsRefusedNotThrown) {
    // Two texts are cut short; the other three hold numbers beyond the range of a double, which
    // ends near 1.8e308.
    const char* cases[] = {
        "{",
        R"({"name": "Win_Huge", "layer": 1E400})",
        R"({"name": "Win_Huge", "transform": {"position": [0, -32.3E77777777, 0]}})",
        R"({"name": "Win_Huge", "components": [{"type": "Marker", "n": 1e99999}]})",
        "[1, 2",
    };
    for (const char* text : cases) {
        Log::Clear();
        Template::ClearCache();
        Write("ui/Win_Huge", text);
        EXPECT_EQ(Template::Load("ui/Win_Huge"), nullptr) << text;
        EXPECT_TRUE(Logged("ui/Win_Huge.json")) << text;
        EXPECT_TRUE(Logged("malformed JSON")) << text;
        std::vector<std::string> problems;
        // Parse is given the text directly and must refuse it as Load does, with a single problem
        // in the caller's list.
        EXPECT_EQ(Template::Parse("ui/Win_Huge", text, "ui/Win_Huge.json", &problems), nullptr) << text;
        EXPECT_EQ(problems.size(), 1u) << text;
    }
    // Animator controllers are read from content the same way.
    Write("anim/Huge", R"({"clips": [{"name": "Show", "length": 1E400}]})");
    Log::Clear();
    EXPECT_EQ(AnimatorController::Load("anim/Huge"), nullptr);
    EXPECT_TRUE(Logged("Animator controller \"anim/Huge\": malformed JSON"));
}

TEST_F(TemplateTest, CacheIsKeptUntilClearedAndRetiredTemplatesStayValid) {
    Write("Prefab/Box", R"({"name": "One"})");
    const Template* first = Template::Load("Prefab/Box");
    Write("Prefab/Box", R"({"name": "Two"})");
    // The file has changed, but the cached template is returned without regard to that.
    EXPECT_EQ(Template::Load("Prefab/Box"), first);
    Template::ClearCache();
    const Template* second = Template::Load("Prefab/Box");
    EXPECT_EQ(second->rootName(), "Two");
    EXPECT_EQ(first->rootName(), "One");  // still usable by anyone holding it
    EXPECT_EQ(first->Instantiate()->name, "One");
}
