// Pools and small helpers of the application core: ObjectPool, component
// pools, vector arrays, cached asset lookups, the asset loaders, Util and the
// scene-object singleton base.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Singleton.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Template.h"
#include "engine/scene/Scene.h"
#include "game/core/AssetMgr.h"
#include "game/core/ComponentPoolMgr.h"
#include "game/core/LocalAssetMgr.h"
#include "game/core/ObjectPool.h"
#include "game/core/SingletonMonoBehavior.h"
#include "game/core/Util.h"
#include "game/core/Vector3Helper.h"

using engine::GameObject;
using engine::LogLevel;
using engine::Scene;
using engine::Vector3;

namespace {

// Runs the pools and lookup helpers against real files: the fixture writes small JSON templates
// into a scratch folder, points the resource root at it, and the tests fetch, recycle and look
// things up by name. Pools, singletons, the log and the template cache are shared by the whole
// process, so setup resets them and teardown puts the old root back. A pooled object goes from
// template to scene, then to a parked list keyed by its name, and out again on a later fetch. Many
// checks read the log, so they depend on what has been logged since it was last cleared.
class PoolTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Engine::Get().Reset();
        engine::SingletonRegistry::ResetAll();
        // Exact counts such as one error after two failed lookups need a log that starts empty in
        // each test.
        engine::Log::Clear();
        engine::Log::SetEchoLevel(LogLevel::Error);
        // The parked arrays have a clearing call of their own; leftovers would upset the exact
        // ParkedCount checks.
        Vector3Helper::Clear();
        // Read before SetRoot replaces it, because TearDown has to hand it back to whatever runs
        // next in the process.
        m_oldRoot = engine::Resources::Root();
        // The test's name is part of the folder, so tests of this fixture do not share files. A
        // rerun gets the same path again, which is why the folder is removed before anything is
        // written.
        m_dir = std::filesystem::temp_directory_path() /
                ("qs-pool-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(m_dir);
        engine::Resources::SetRoot(m_dir);
        engine::Template::ClearCache();
        // The z of 5 tells the template's own placement from a zeroed one, and the Hull child
        // shows that the whole tree gets built.
        Write("Prefab/Ship", R"({"transform": {"position": [0, 0, 5]}, "children": [{"name": "Hull"}]})");
        // Two files share the name Box but differ in their root name, so a test can tell which of
        // them an object came from.
        Write("Prefab/A/Box", R"({"name": "BoxFromA"})");
        Write("Prefab/B/Box", R"({"name": "BoxFromB"})");
        // Comes after the registry reset, so that it prepares the pool instance the test will use
        // and not one about to be dropped.
        ObjectPool::Instance().Init();
    }
    void TearDown() override {
        engine::Engine::Get().Reset();
        engine::SingletonRegistry::ResetAll();
        engine::Template::ClearCache();
        engine::Resources::SetRoot(m_oldRoot);
        std::filesystem::remove_all(m_dir);
    }
    // Creates missing folders and writes the text below the scratch root. A name without an
    // extension gets ".json": "Prefab/Ship" becomes Prefab/Ship.json, while "refdata/floor.txt"
    // stays as it is. The stream is a temporary, so the file is flushed and closed before the call
    // returns and can be loaded at once.
    void Write(const std::string& file, const std::string& text) {
        const auto path = m_dir / file;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path.string() + (path.has_extension() ? "" : ".json")) << text;
    }
    ObjectPool& pool() { return ObjectPool::Instance(); }

    std::filesystem::path m_dir, m_oldRoot;
};

}  // namespace

TEST_F(PoolTest, RecycledObjectIsHandedOutAgainNamedActiveAndUnderTheNewParent) {
    GameObject* parent = Scene::Current().CreateGameObject("Port");
    GameObject* a = pool().Get("Ship", &parent->transform(), false);
    GameObject* b = pool().Get("Ship", &parent->transform(), false);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    EXPECT_EQ(a->name, "Ship(Clone)");
    EXPECT_EQ(a->transform().localPosition(), (Vector3{0, 0, 5}));  // the template's placement
    EXPECT_NE(a->Find("Hull"), nullptr);

    // With true the object moves under the pool root; with false it stays under its current
    // parent, which the test with the destroyed holder relies on.
    EXPECT_EQ(pool().Recycle(a, true), a);
    EXPECT_FALSE(a->activeSelf());
    EXPECT_EQ(a->transform().parent(), pool().PoolTrans());
    EXPECT_EQ(pool().PoolTrans()->gameObject()->name, "Pool");
    // The key is the object's name with its "(Clone)" suffix, not the template name passed to Get.
    EXPECT_EQ(pool().poolDic["Ship(Clone)"].size(), 1u);

    // A spot other than the template's (0, 0, 5), so the later check can tell a kept placement
    // from one restored from the template.
    a->transform().SetPosition({3, 4, 5});
    GameObject* again = pool().Get("Ship", &parent->transform(), false);
    EXPECT_EQ(again, a);
    EXPECT_TRUE(again->activeSelf());
    EXPECT_EQ(again->name, "Ship(Clone)");
    EXPECT_EQ(again->transform().parent(), &parent->transform());
    EXPECT_EQ(again->transform().position(), (Vector3{3, 4, 5}));  // world placement kept
    EXPECT_TRUE(pool().poolDic["Ship(Clone)"].empty());
}

// An object recycled twice (two owners letting go of one object) is parked
// once: the next two fetches hand out two different objects, never one twice.
TEST_F(PoolTest, ObjectRecycledTwiceIsParkedOnceAndLogged) {
    GameObject* parent = Scene::Current().CreateGameObject("Port");
    GameObject* a = pool().Get("Ship", &parent->transform(), false);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(pool().Recycle(a, true), a);
    EXPECT_EQ(engine::Log::Count(LogLevel::Error), 0);
    // The repeated call still returns the object, but it logs an error and leaves the list at one
    // entry.
    EXPECT_EQ(pool().Recycle(a, false), a);
    EXPECT_TRUE(engine::Log::Contains(LogLevel::Error, "ObjectPool.Recycle: Ship(Clone) is parked already"));
    a->name = "Renamed";  // parked under its old name: still known as parked
    pool().Recycle(a, true);
    EXPECT_EQ(engine::Log::Count(LogLevel::Error), 2);
    EXPECT_EQ(pool().poolDic["Ship(Clone)"].size(), 1u);
    // Uses count because indexing with [] would create the very entry this line rules out.
    EXPECT_EQ(pool().poolDic.count("Renamed"), 0u);

    GameObject* first = pool().Get("Ship", &parent->transform(), false);
    // The only parked entry went to the first fetch, so this one has to build a new object from
    // the template.
    GameObject* second = pool().Get("Ship", &parent->transform(), false);
    EXPECT_EQ(first, a);
    EXPECT_NE(second, a);
    EXPECT_TRUE(first->activeSelf());
    // Handed out again, it can be recycled again.
    EXPECT_EQ(pool().Recycle(first, true), first);
    // Still the two earlier errors: being handed out ended the parked state, so the last recycle
    // counted as a first one.
    EXPECT_EQ(engine::Log::Count(LogLevel::Error), 2);
    EXPECT_EQ(pool().poolDic["Ship(Clone)"].size(), 1u);
}

TEST_F(PoolTest, ResetPositionZeroesLocalPlacementAndDefaultParentIsThePoolRoot) {
    // Without a parent argument the object goes under the pool root. The flag true zeroes its
    // local placement, so the template's (0, 0, 5) must not show up below.
    GameObject* go = pool().Get("Ship", true);
    ASSERT_NE(go, nullptr);
    EXPECT_EQ(go->transform().parent(), pool().GetTrans());
    EXPECT_EQ(go->transform().localPosition(), Vector3::zero());
    // Gives the next fetch a rotation to undo; without it the final check would pass even if reuse
    // reset nothing.
    go->transform().SetLocalEulerAngles({0, 45, 0});
    pool().Recycle(go, false);
    GameObject* again = pool().Get("", "Ship", true);
    EXPECT_EQ(again, go);
    EXPECT_EQ(again->transform().localEulerAngles(), Vector3::zero());
}

TEST_F(PoolTest, TemplateCacheIsKeyedByNameAloneAndMissingTemplatesAreLogged) {
    GameObject* fromA = pool().Get("A", "Box", false);
    // Prefab/B/Box.json exists, but the key "Box" is already taken by A's template. Template names
    // therefore have to be unique across folders for each file to be reachable.
    GameObject* fromB = pool().Get("B", "Box", false);
    ASSERT_NE(fromA, nullptr);
    ASSERT_NE(fromB, nullptr);
    EXPECT_EQ(pool().GODic.size(), 1u);
    EXPECT_EQ(fromB->name, "Box(Clone)");
    // Both are built from the first template loaded under that name.
    EXPECT_EQ(pool().GODic["Box"]->rootName(), "BoxFromA");

    // No such file was written, so the fetch logs the path it tried and returns null. The failure
    // leaves no entry in GODic.
    EXPECT_EQ(pool().Get("Track", "forklift", false), nullptr);
    EXPECT_TRUE(engine::Log::Contains(LogLevel::Error, "Failed Load_UIPrefab from Prefab/Track/forklift"));
    EXPECT_EQ(pool().GODic.count("forklift"), 0u);
}

TEST_F(PoolTest, ParkedObjectsDestroyedMeanwhileAreSkipped) {
    GameObject* holder = Scene::Current().CreateGameObject("Holder");
    GameObject* a = pool().Get("Ship", &holder->transform(), false);
    pool().Recycle(a, false);  // parked, but still under the holder
    // The parked object is still a child of the holder and is destroyed along with it, while the
    // parked list keeps its entry.
    GameObject::Destroy(holder);
    // Carries out the destruction now, so the next fetch meets an entry whose object is already
    // gone.
    Scene::Current().FlushDestroyed();
    GameObject* fresh = pool().Get("Ship", false);
    ASSERT_NE(fresh, nullptr);
    // Asks the scene instead of comparing with the old pointer, because a new object may be given
    // the address of the destroyed one.
    EXPECT_TRUE(Scene::Current().IsAlive(fresh));
    EXPECT_EQ(pool().Recycle(nullptr), nullptr);
    EXPECT_TRUE(engine::Log::Contains(LogLevel::Error, "ObjectPool.Recycle"));
}

TEST_F(PoolTest, PoolRootIsMadeAgainWhenTheSceneWasCleared) {
    engine::Transform* first = pool().GetTrans();
    // Takes the pool's root object away behind the pool's back; GetTrans has to notice this and
    // make another instead of returning the stale transform.
    Scene::Current().Clear();
    engine::Transform* second = pool().GetTrans();
    EXPECT_TRUE(Scene::Current().IsAlive(second->gameObject()));
    EXPECT_EQ(second->gameObject()->name, "Pool");
    (void)first;
}

namespace {

// Counted over all crates, because the number of calls the pool makes cannot be read from one
// item. Nothing in the fixture resets them, so a test that checks them sets them to zero first.
int g_shows = 0, g_clears = 0;

// The smallest item type for a component pool. Each override runs the base version before
// counting, so a crate behaves like a plain ComponentItem.
class Crate : public ComponentItem {
public:
    void Show() override {
        ComponentItem::Show();
        ++g_shows;
    }
    void ClearData() override {
        ComponentItem::ClearData();
        ++g_clears;
    }
};

}  // namespace

TEST_F(PoolTest, ComponentPoolRecyclesOnceAndHandsOutDistinctItems) {
    g_shows = g_clears = 0;
    Crate* a = ComponentPoolMgr<Crate>::Get();
    EXPECT_TRUE(a->isUsing);
    ComponentPoolMgr<Crate>::Recylce(a);
    EXPECT_FALSE(a->isUsing);
    ComponentPoolMgr<Crate>::Recylce(a);  // already parked: nothing changes
    EXPECT_TRUE(engine::Log::Contains(LogLevel::Warning, "the item is parked already"));
    auto& p = ComponentPoolMgr<Crate>::GetPool();
    EXPECT_EQ(p.waitList.size(), 1u);
    // One clear for two Recylce calls: the refused second call leaves the item's data alone.
    EXPECT_EQ(g_clears, 1);

    Crate* first = ComponentPoolMgr<Crate>::Get();
    Crate* second = ComponentPoolMgr<Crate>::Get();
    EXPECT_EQ(first, a);
    EXPECT_NE(first, second);
    // The list keeps the order in which the items were handed out.
    EXPECT_EQ(p.usingList, (std::vector<Crate*>{first, second}));
    // Three Get calls, one Show each, whether the item was new or reused.
    EXPECT_EQ(g_shows, 3);
    // Three fetches made only two items, because the second fetch reused the parked one.
    EXPECT_EQ(p.itemCount(), 2u);
}

TEST_F(PoolTest, GetWithGOKeepsTheItemsObjectAcrossReuse) {
    GameObject* port = Scene::Current().CreateGameObject("Port");
    Crate* item = ComponentPoolMgr<Crate>::GetWithGO("", "Ship", &port->transform());
    ASSERT_NE(item->ItemGO, nullptr);
    GameObject* go = item->ItemGO;
    EXPECT_EQ(go->transform().parent(), &port->transform());
    ComponentPoolMgr<Crate>::Recylce(item);
    EXPECT_EQ(item->ItemGO, go);  // the object stays with the parked item

    // The reused item keeps its object, but the parent is applied anew: null moves it from the
    // port to the pool root.
    Crate* again = ComponentPoolMgr<Crate>::GetWithGO("", "Ship", nullptr);
    EXPECT_EQ(again, item);
    EXPECT_EQ(again->ItemGO, go);
    EXPECT_EQ(go->transform().parent(), ObjectPool::Instance().GetTrans());
    // The item held on to its object while parked, so nothing was ever put into the object pool's
    // own list.
    EXPECT_EQ(ObjectPool::Instance().poolDic["Ship(Clone)"].size(), 0u);

    // A brand-new item gets its own object from the pool.
    Crate* other = ComponentPoolMgr<Crate>::GetWithGO("", "Ship", nullptr);
    EXPECT_NE(other->ItemGO, go);
    EXPECT_NE(other->ItemGO, nullptr);
}

TEST_F(PoolTest, Vector3ArraysAreReusedByExactLengthAndZeroed) {
    // Filled with non-zero values, so that zeros later prove the array was wiped.
    std::vector<Vector3> three(3, Vector3{1, 1, 1});
    std::vector<Vector3> four(4, Vector3{2, 2, 2});
    // Read before the moves. Moving a vector hands over its buffer, so finding the same address
    // later proves that this very allocation came back.
    const Vector3* fourData = four.data();
    Vector3Helper::RecycleVector3Array(std::move(three));
    Vector3Helper::RecycleVector3Array(std::move(four));
    std::vector<Vector3> got = Vector3Helper::GetVector3Array(4);
    EXPECT_EQ(got.data(), fourData);
    EXPECT_EQ(got, std::vector<Vector3>(4, Vector3::zero()));
    EXPECT_EQ(Vector3Helper::ParkedCount(), 1u);
    // Only the array of length 3 is parked now. It is not stretched to fit, so a new array is made
    // and the count stays at 1.
    EXPECT_EQ(Vector3Helper::GetVector3Array(5).size(), 5u);
    EXPECT_EQ(Vector3Helper::ParkedCount(), 1u);
}

TEST_F(PoolTest, AssetLookupsAreCachedAndAMissingAssetIsReportedOnce) {
    Write("Atlas/Common/icon.svg", "<svg/>");
    engine::SpriteRef icon = AssetMgr::Instance().GetSprite("Atlas/Common", "icon");
    EXPECT_TRUE(icon.valid);
    EXPECT_EQ(icon.atlas, "Common");
    EXPECT_EQ(icon.name, "icon");

    EXPECT_FALSE(AssetMgr::Instance().GetSprite("Atlas/Common", "nope").valid);
    // Repeated on purpose: the miss is remembered as well, so two failed lookups log one error.
    EXPECT_FALSE(AssetMgr::Instance().GetSprite("Atlas/Common", "nope").valid);
    EXPECT_EQ(engine::Log::Count(LogLevel::Error), 1);
    EXPECT_TRUE(engine::Log::Contains(LogLevel::Error, "Failed Load_Asset from Atlas/Common/nope"));
    // Keyed by name alone: another folder's "icon" is the cached one.
    EXPECT_TRUE(AssetMgr::Instance().GetSprite("Atlas/Other", "icon").valid);
    EXPECT_FALSE(AssetMgr::Instance().GetMaterial("Materials", "Water").valid);
    // A failed material lookup leaves an entry too, so misses are remembered here as they are for
    // sprites.
    EXPECT_EQ(AssetMgr::Instance().materialDic.size(), 1u);
}

TEST_F(PoolTest, LoadersLogTheirMessageWithTheFullPath) {
    Write("refdata/floor.txt", "caption\nid\n1\n");
    std::string got;
    // If the callback never ran, the checks inside it would be skipped without a failure; the flag
    // rules that out.
    bool called = false;
    LocalAssetMgr::Load_RefData("floor", [&](const std::string* text) {
        called = true;
        ASSERT_NE(text, nullptr);
        got = *text;
    });
    // Checked straight after the call, so the callback has to run before Load_RefData returns.
    EXPECT_TRUE(called);
    EXPECT_EQ(got, "caption\nid\n1\n");

    // Starts non-null, so ending at null proves that the callback ran and was given null for the
    // missing file.
    const std::string* missing = &got;
    LocalAssetMgr::Load_RefData("nope", [&](const std::string* text) { missing = text; });
    EXPECT_EQ(missing, nullptr);

    // Some loaders return pointers and others values with a valid flag, so each case wraps its
    // call into a plain yes or no. The message holds the path as the loader builds it:
    // "MainWindow" becomes ui/Win_MainWindow.
    struct Case {
        std::function<bool()> load;
        const char* message;
    };
    const Case cases[] = {
        {[] { return LocalAssetMgr::Load_UI("MainWindow") != nullptr; },
         "Failed UIPrb_Local from ui/Win_MainWindow"},
        {[] { return LocalAssetMgr::Load_UIPrefab("Mask") != nullptr; },
         "Failed Load_UIPrefab from ui/Prefab/Mask"},
        {[] { return LocalAssetMgr::Load_Prefab("Ship2") != nullptr; },
         "Failed Load_UIPrefab from Prefab/Ship2"},
        {[] { return LocalAssetMgr::Load_UISprite("Common", "x").valid; },
         "Load_UISprite: sprite = Atlas/Common/x, failed!"},
        {[] { return LocalAssetMgr::Load_Music("bgm").valid; }, "Failed Load_Music from Sound/bgm"},
    };
    for (const Case& c : cases) {
        // Cleared for each case, so that a message left by an earlier loader cannot satisfy this
        // one.
        engine::Log::Clear();
        EXPECT_FALSE(c.load());
        EXPECT_TRUE(engine::Log::Contains(LogLevel::Error, c.message)) << c.message;
    }
    EXPECT_TRUE(engine::Log::Contains(LogLevel::Error, "Failed Load_Music from Sound/bgm"));
    // The counterpart to the failing Ship2: the same loader succeeds when the file exists.
    EXPECT_NE(LocalAssetMgr::Load_Prefab("Ship"), nullptr);
}

TEST_F(PoolTest, UtilFindsChildrenSetsPlacementAndActivity) {
    GameObject* win = Scene::Current().CreateGameObject("Win");
    GameObject* btn = Scene::Current().CreateGameObject(
        "btnClose", &Scene::Current().CreateGameObject("BG", &win->transform())->transform());
    struct Tag : engine::Component {};
    btn->AddComponent<Tag>();
    EXPECT_NE(Util::GetChildControl<Tag>(win, "BG/btnClose"), nullptr);
    // BG exists but has no Tag, so null stands for a missing component as well as for a missing
    // child.
    EXPECT_EQ(Util::GetChildControl<Tag>(win, "BG"), nullptr);
    EXPECT_EQ(Util::GetChildControl<Tag>(static_cast<GameObject*>(nullptr), "BG"), nullptr);
    EXPECT_EQ(Util::AddMissingComponent<Tag>(btn), btn->GetComponent<Tag>());
    EXPECT_NE(Util::AddMissingComponent<Tag>(win), nullptr);

    engine::Transform* t = &btn->transform();
    // The parents were never moved, turned or scaled, so world and local setters act on the same
    // numbers here and together give (3, 4, 0).
    Util::SetPosX(t, 3);
    Util::SetLocalPosY(t, 4);
    Util::SetScale(t, 2);
    // Runs after SetScale has put 2 on all axes and changes z alone, giving (2, 2, 5).
    Util::SetScaleZ(t, 5);
    Util::SetLocalRotY(t, 90);
    EXPECT_EQ(t->position(), (Vector3{3, 4, 0}));
    EXPECT_EQ(t->localScale(), (Vector3{2, 2, 5}));
    EXPECT_NEAR(t->localEulerAngles().y, 90, 1e-3);
    EXPECT_EQ(Util::Add({1, 2, 3}, 1, 1, 1), (Vector3{2, 3, 4}));
    EXPECT_EQ(Util::Subtract({1, 2, 3}, 1, 1, 1), (Vector3{0, 1, 2}));

    // SetExpandActive only touches the flag when it differs: a hidden parent
    // keeps the child hidden either way.
    win->SetActive(false);
    Util::SetExpandActive(btn, true);
    EXPECT_TRUE(btn->activeSelf());
    Util::SetExpandActive(btn, false);
    EXPECT_FALSE(btn->activeSelf());
    // Nothing to compare: the call passes by returning normally for a null object.
    Util::SetExpandActive(static_cast<GameObject*>(nullptr), true);
}

TEST_F(PoolTest, TryDoubleParseReadsEnUsNumbers) {
    // Commas after a digit are skipped without regard to groups of three, so "1,5" reads as 15,
    // while a leading comma fails. An exponent needs digits, and a number too large for a double
    // succeeds as infinity.
    struct Case {
        const char* text;
        bool ok;
        double value;
    };
    const Case cases[] = {
        {"12345", true, 12345},
        {"  -1.5 ", true, -1.5},
        {"+2", true, 2},
        {"1,234,567.25", true, 1234567.25},
        {".5", true, 0.5},
        {"5.", true, 5},
        {"1e3", true, 1000},
        {"1.5E-2", true, 0.015},
        {"1e400", true, std::numeric_limits<double>::infinity()},
        {"", false, 0},
        {"abc", false, 0},
        {"1.2.3", false, 0},
        {"1,5", true, 15},
        {",5", false, 0},
        {"1e", false, 0},
        {"12abc", false, 0},
        {"- 1", false, 0},
        {".", false, 0},
    };
    for (const Case& c : cases) {
        // Neither a result nor the failure value, so the 0 expected for bad text shows that the
        // parser writes its output on failure too.
        double v = -99;
        EXPECT_EQ(Util::TryDoubleParse(c.text, v), c.ok) << c.text;
        EXPECT_EQ(v, c.value) << c.text;
    }
    double v = 0;
    EXPECT_TRUE(Util::TryDoubleParse("-Infinity", v));
    EXPECT_EQ(v, -std::numeric_limits<double>::infinity());
    EXPECT_TRUE(Util::TryDoubleParse("NaN", v));
    // NaN is unequal even to itself, so it cannot go through the table's equality check.
    EXPECT_TRUE(std::isnan(v));
}

namespace {

class TimeDelayProbe : public SingletonMonoBehavior<TimeDelayProbe> {};

// A static TypeName takes the place of the class name when the singleton names the object it
// creates.
class NamedProbe : public SingletonMonoBehavior<NamedProbe> {
public:
    static std::string TypeName() { return "CustomName"; }
};

}  // namespace

TEST_F(PoolTest, SceneSingletonIsFoundOrCreatedAndADuplicateDestroysItself) {
    TimeDelayProbe* made = TimeDelayProbe::Instance();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->gameObject()->name, "TimeDelayProbe");
    EXPECT_EQ(TimeDelayProbe::Instance(), made);
    EXPECT_EQ(NamedProbe::Instance()->gameObject()->name, "CustomName");

    GameObject* second = Scene::Current().CreateGameObject("Second");
    second->AddComponent<TimeDelayProbe>();
    engine::Engine::Get().Tick(0.1f);  // Start runs the check; destruction ends the frame
    EXPECT_TRUE(engine::Log::Contains(LogLevel::Warning, "has instance destory TimeDelayProbe"));
    // The whole object goes, not just the extra component, so anything else attached to a
    // duplicate is lost with it.
    EXPECT_FALSE(Scene::Current().IsAlive(second));
    EXPECT_EQ(TimeDelayProbe::Instance(), made);

    // Once its object is gone, the next Instance finds or makes another.
    GameObject::Destroy(made->gameObject());
    engine::Engine::Get().Tick(0.1f);
    TimeDelayProbe* remade = TimeDelayProbe::Instance();
    ASSERT_NE(remade, nullptr);
    // The new component may sit at the old address, so the check asks whether its object is alive
    // and does not compare pointers.
    EXPECT_TRUE(Scene::Current().IsAlive(remade->gameObject()));
}

TEST_F(PoolTest, SimpleTypeNameDropsNamespacesAndTemplateArguments) {
    EXPECT_EQ(Util::SimpleTypeName<ObjectPool>(), "ObjectPool");
    EXPECT_EQ(Util::SimpleTypeName<engine::GameObject>(), "GameObject");
    // The template argument has a namespace of its own, yet only the outer name is left.
    EXPECT_EQ(Util::SimpleTypeName<BaseComponentPool<Crate>>(), "BaseComponentPool");
}
