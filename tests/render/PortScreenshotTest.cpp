// The port as a player sees it, rendered offscreen from the whole game booted
// headless on the real content: a fresh dock with its first floor, a dock
// with all ten floors, and a floor with its upgrade panel open. Each picture
// is checked where the views say things are: the crane over its floor, the
// stack, the panels' texts, the lock panel.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/render/SceneRenderer.h"
#include "engine/scene/MeshRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/Send.h"
#include "game/economy/CurrencyMgr.h"
#include "game/economy/FactoryInfo.h"
#include "game/economy/FactoryMgr.h"
#include "game/economy/FloorInfo.h"
#include "game/view/ClickObjectProxy.h"
#include "game/view/FactoryView.h"
#include "game/view/FactoryViewMgr.h"
#include "game/view/FloorUI.h"
#include "game/view/FloorView.h"
#include "game/view/LockCtrl.h"
#include "game/view/ViewCamera.h"
#include "render/RenderTestEnv.h"
#include "support/TestEnv.h"

namespace {

using rendertest::Rgb;

class PortScreenshotTest : public GameHarness {
protected:
    void SetUp() override {
        GameHarness::SetUp();
        if (!rendertest::Context()) GTEST_SKIP() << "no offscreen GLES 3 context";
        if (!Renderer()) GTEST_SKIP() << "no renderer";
    }

    static engine::SceneRenderer* Renderer() { return rendertest::SharedSceneRenderer(); }

    // Boots with the scene's camera in place (the boot builds it).
    void BootPort() {
        Boot({}, 0);
        ASSERT_NE(engine::Camera::Main(), nullptr);
        ASSERT_TRUE(game().RunUntilStarted(200));
        Run(1.0);  // the loading window's fade
    }

    bool Shoot(const std::string& name, engine::Bitmap& out) { return rendertest::ShootScene(out, name); }

    static FactoryView* Port() { return FactoryViewMgr::Instance().currentFactoryView; }
    static FactoryInfo& Factory() { return *FactoryMgr::Instance().GetCurrentFactory(); }
    static FloorInfo& Floor(int number) { return *Factory().FloorDic()[number - 1]; }

    // Where a world point lands on the picture (top-left origin).
    static bool OnPicture(engine::Vector3 world, int& x, int& y) {
        engine::Vector2 s;
        if (!ViewCamera::WorldToScreenPoint(world, s)) return false;
        x = static_cast<int>(s.x);
        y = rendertest::Context()->DrawableSize().height - static_cast<int>(s.y);
        return x >= 0 && y >= 0 && x < 720 && y < 1280;
    }

    // Pixels around a world point that differ from the ground colour sampled beside it.
    static int Busy(const engine::Bitmap& img, engine::Vector3 world, int radius, Rgb ground) {
        int x = 0, y = 0;
        if (!OnPicture(world, x, y)) return 0;
        return rendertest::CountDiffering(img, x - radius, y - radius, x + radius, y + radius, ground, 60);
    }

    // Glyph pixels of a text element of a world panel.
    static int Ink(const engine::Bitmap& img, engine::Text* label) {
        if (!label) return 0;
        auto* rt = label->gameObject()->GetComponent<engine::RectTransform>();
        engine::Vector3 corners[4];
        rt->GetWorldCorners(corners);
        int x0 = 720, y0 = 1280, x1 = 0, y1 = 0;
        for (const auto& c : corners) {
            int x = 0, y = 0;
            if (!OnPicture(c, x, y)) return 0;
            x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
        }
        if (x1 - x0 < 4 || y1 - y0 < 4) return 0;
        const Rgb bg = rendertest::PixelAt(img, x0 + 1, (y0 + y1) / 2);
        return rendertest::CountDiffering(img, x0, y0, x1, y1, bg, 80);
    }

    // A finger on the floor's stack, through the event system and the floor's collider.
    static void Tap(FloorView* view) {
        engine::Vector2 at;
        ASSERT_TRUE(ViewCamera::WorldToScreenPoint(view->GetCurContainerPos(), at));
        engine::GameObject* hit = engine::EventSystem::Current().Tap(at);
        EXPECT_EQ(hit, view->ItemGO) << "the tap hit " << (hit ? hit->name : "nothing");
    }
};

TEST_F(PortScreenshotTest, AFreshDockShowsItsFirstFloorAndSellsTheSecond) {
    BootPort();
    ASSERT_NE(Port(), nullptr);
    ASSERT_TRUE(Floor(1).TryUnlock(false, false));
    Run(1.0);
    FloorView* first = Port()->GetFloorViewWithID(Floor(1).FloorID());
    ASSERT_NE(first, nullptr);
    engine::Bitmap img;
    ASSERT_TRUE(Shoot("port_one_floor", img));

    // The crane stands over its floor, the stack beside it, the lock panel over floor 2.
    const engine::Vector3 anchor = first->Trans->position();
    const Rgb ground = rendertest::PixelAt(img, 40, 900);
    EXPECT_GT(Busy(img, anchor + engine::Vector3{0, 14, 3}, 20, ground), 200);
    EXPECT_GT(Busy(img, first->GetCurContainerPos() + engine::Vector3{0, 1.3f, 0}, 12, ground), 150);
    const LockCtrl& lock = *Port()->lockCtrl;
    ASSERT_TRUE(lock.ItemGO->activeInHierarchy());
    EXPECT_EQ(lock.floorInfo, &Floor(2));
    EXPECT_GT(Ink(img, lock.txtCost), 100);
    EXPECT_FALSE(engine::Log::Contains(engine::LogLevel::Error, "no font has"));
}

TEST_F(PortScreenshotTest, AFullDockShowsTenCranesAndNoLockPanel) {
    BootPort();
    Factory().UnlockAll();
    // The three crane looks: levels 1-9, 10-24 and 25; the cash marks every floor still upgradable.
    for (int number : {3, 4, 5}) Floor(number).SetLevel(12);
    for (int number : {8, 9}) Floor(number).SetLevel(25);
    CurrencyMgr::Instance().AddCoin(1e9);
    Send::SendMsg<SendType::UnlockAllView>();
    Run(1.0);
    ASSERT_EQ(Port()->floorViewDic.size(), 10u);
    EXPECT_FALSE(Port()->lockCtrl->ItemGO->activeSelf());
    // Zoomed out over the middle of the quay, as a player pans and pinches there.
    engine::Camera* cam = ViewCamera::Main();
    cam->fieldOfView = 80;
    cam->gameObject()->transform().SetPosition({-40, 75, 21});
    Run(0.1);
    engine::Bitmap img;
    ASSERT_TRUE(Shoot("port_ten_floors", img));
    const Rgb ground = rendertest::PixelAt(img, 20, 1200);
    int cranes = 0;
    for (const auto& [id, view] : Port()->floorViewDic)
        cranes += Busy(img, view->Trans->position() + engine::Vector3{0, 14, 3}, 8, ground) > 30;
    EXPECT_GE(cranes, 6);
}

TEST_F(PortScreenshotTest, ATappedFloorOpensItsPanel) {
    BootPort();
    CurrencyMgr::Instance().AddCoin(5000);
    ASSERT_TRUE(Floor(1).TryUnlock(false, false));
    ASSERT_TRUE(Floor(1).TryUpgrade());
    Run(0.5);
    FloorView* first = Port()->GetFloorViewWithID(Floor(1).FloorID());
    ASSERT_NE(first, nullptr);
    Tap(first);
    Run(0.6);  // the panel pops in
    ASSERT_TRUE(Floor(1).IsOpenUpgradeUI);
    engine::Bitmap img;
    ASSERT_TRUE(Shoot("port_floor_panel", img));
    const FloorUI& panel = *first->floorUI;
    EXPECT_EQ(panel.txtLevel->text, "Lv2");
    EXPECT_GT(Ink(img, panel.txtLevel), 80);
    EXPECT_GT(Ink(img, panel.txtIncome), 80);
    EXPECT_GT(Ink(img, panel.txtCost), 60);
    EXPECT_FALSE(engine::Log::Contains(engine::LogLevel::Error, "no font has"));
}

}  // namespace
