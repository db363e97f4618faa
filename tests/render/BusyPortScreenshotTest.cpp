// A busy port rendered offscreen from the whole game booted headless on the
// real content: the first dock with all ten floors, its eight forklifts and
// six trucks out, and the ships loading and sailing after a minute and a half
// of play. The picture is checked against itself with things taken away: the
// trucks, and the containers on the ships, are each drawn where the views
// put them.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/SceneRenderer.h"
#include "engine/scene/Scene.h"
#include "game/economy/CurrencyMgr.h"
#include "game/economy/FactoryInfo.h"
#include "game/economy/FactoryMgr.h"
#include "game/logistics/CarInfo.h"
#include "game/logistics/CarMgr.h"
#include "game/logistics/Container.h"
#include "game/logistics/ShipMgr.h"
#include "game/logistics/ShipView.h"
#include "game/logistics/TruckView.h"
#include "game/view/FactoryView.h"
#include "game/view/FactoryViewMgr.h"
#include "game/view/ViewCamera.h"
#include "render/RenderTestEnv.h"
#include "support/TestEnv.h"

namespace {

class BusyPortScreenshotTest : public GameHarness {
protected:
    void SetUp() override {
        GameHarness::SetUp();
        if (!rendertest::Context()) GTEST_SKIP() << "no offscreen GLES 3 context";
        if (!Renderer()) GTEST_SKIP() << "no renderer";
    }

    static engine::SceneRenderer* Renderer() { return rendertest::SharedSceneRenderer(); }

    static bool Shoot(engine::Bitmap& out, const char* name = nullptr) {
        return rendertest::ShootScene(out, name ? name : "");
    }

    // Where a world point lands on the picture (top-left origin).
    static bool OnPicture(engine::Vector3 world, int& x, int& y) {
        engine::Vector2 s;
        if (!ViewCamera::WorldToScreenPoint(world, s)) return false;
        const auto size = rendertest::Context()->DrawableSize();
        x = static_cast<int>(s.x);
        y = size.height - static_cast<int>(s.y);
        return x >= 0 && y >= 0 && x < size.width && y < size.height;
    }

    // Pixels within `radius` of where `world` lands that differ between two pictures.
    static int Changed(const engine::Bitmap& a, const engine::Bitmap& b, engine::Vector3 world, int radius) {
        int x = 0, y = 0;
        if (!OnPicture(world, x, y)) return -1;
        int n = 0;
        for (int py = std::max(0, y - radius); py <= std::min(a.Height() - 1, y + radius); ++py)
            for (int px = std::max(0, x - radius); px <= std::min(a.Width() - 1, x + radius); ++px) {
                n += rendertest::ColorDistance(rendertest::PixelAt(a, px, py),
                                               rendertest::PixelAt(b, px, py)) > 40;
            }
        return n;
    }

    static FactoryView* Port() { return FactoryViewMgr::Instance().currentFactoryView; }
};

TEST_F(BusyPortScreenshotTest, TrucksAndLoadedShipsAreDrawnWhereTheViewsPutThem) {
    Boot({}, 0);
    ASSERT_TRUE(game().RunUntilStarted(200));
    Run(1.0);
    FactoryMgr::Instance().GetCurrentFactory()->UnlockAll();
    CurrencyMgr::Instance().SetGold(1e12);  // the whole fleet costs under 2e11
    for (CarType type : {CarType::Forklift, CarType::Truck})
        while (CarMgr::Instance().Unlock(type).IsOk()) {
        }
    ASSERT_EQ(CarMgr::Instance().GetUnlockCount(CarType::Forklift), 8);
    ASSERT_EQ(CarMgr::Instance().GetUnlockCount(CarType::Truck), 6);
    Run(90.0);
    ASSERT_NE(Port(), nullptr);
    ASSERT_EQ(Port()->floorViewDic.size(), 10u);

    // Zoomed out over the quay's west half: the truck queue, the first floors and the ship lane.
    engine::Camera* cam = ViewCamera::Main();
    ASSERT_NE(cam, nullptr);
    cam->fieldOfView = 80;
    cam->gameObject()->transform().SetPosition({-70, 85, 30});
    Run(1.0 / 30);

    // What the views hold: trucks on the yard, some carrying; ships with containers aboard.
    std::vector<TruckView*> trucks;
    int carried = 0;
    for (const auto& car : CarMgr::Instance().GetCarList(CarType::Truck))
        if (auto* truck = dynamic_cast<TruckView*>(car->View)) {
            trucks.push_back(truck);
            carried += truck->CarriedCount() + truck->InFlightCount();
        }
    ASSERT_EQ(trucks.size(), 6u);
    EXPECT_GT(carried, 0) << "no truck carries a container";
    std::vector<ShipView*> loaded;
    for (ShipView* ship : Port()->shipMgr->viewList)
        if (!ship->containerList.empty()) loaded.push_back(ship);
    ASSERT_FALSE(loaded.empty()) << "no ship has containers aboard";

    engine::Bitmap busy;
    ASSERT_TRUE(Shoot(busy, "port_busy"));

    // The trucks taken away: each one on the picture leaves a gap where it stood.
    for (TruckView* truck : trucks) truck->GetTransform()->gameObject()->SetActive(false);
    engine::Bitmap noTrucks;
    ASSERT_TRUE(Shoot(noTrucks));
    for (TruckView* truck : trucks) truck->GetTransform()->gameObject()->SetActive(true);
    int trucksSeen = 0, trucksOnPicture = 0;
    for (TruckView* truck : trucks) {
        const int changed = Changed(busy, noTrucks, truck->GetTransform()->position(), 14);
        if (changed < 0) continue;
        ++trucksOnPicture;
        trucksSeen += changed > 40;
    }
    EXPECT_GE(trucksOnPicture, 3);
    EXPECT_EQ(trucksSeen, trucksOnPicture);

    // The containers on the ships taken away: the decks of the loaded ships on the picture change.
    std::vector<engine::GameObject*> aboard;
    for (ShipView* ship : loaded)
        for (Container* c : ship->containerList)
            if (c->ItemGO && c->ItemGO->activeSelf()) aboard.push_back(c->ItemGO);
    ASSERT_FALSE(aboard.empty());
    for (engine::GameObject* go : aboard) go->SetActive(false);
    engine::Bitmap bareDecks;
    ASSERT_TRUE(Shoot(bareDecks));
    for (engine::GameObject* go : aboard) go->SetActive(true);
    int decksSeen = 0, decksOnPicture = 0;
    for (ShipView* ship : loaded) {
        const int changed =
            Changed(busy, bareDecks, ship->containerList.front()->ItemGO->transform().position(), 10);
        if (changed < 0) continue;
        ++decksOnPicture;
        decksSeen += changed > 20;
    }
    EXPECT_GE(decksOnPicture, 1);
    EXPECT_EQ(decksSeen, decksOnPicture);
}

}  // namespace
