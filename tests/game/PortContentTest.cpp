// Content checks of the port's templates against what the views read: one
// factory map per map row (and the map of a factory without a row) with every
// child the views and the logistics name, the floor with its panel and
// stack, the ten cranes with their clips, box and looks, and the cash popup.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/physics/BoxCollider.h"
#include "engine/resources/Template.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ParticleEmitter.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiParticleEmitter.h"
#include "game/data/RefDataMgr.h"
#include "game/data/RefMap.h"
#include "game/view/ClickSpeedUpProxy.h"
#include "game/view/FactoryView.h"
#include "game/view/FactoryViewMgr.h"
#include "game/view/FloorUI.h"
#include "game/view/FloorView.h"
#include "game/view/LinkProxy.h"
#include "game/view/LockCtrl.h"
#include "game/view/ShipSpeedUpMgr.h"
#include "game/view/TipUpgradeProxy.h"
#include "game/view/UnlockCarUICtrl.h"
#include "game/view/ViewComponents.h"
#include "game/view/WarehouseCtrl.h"
#include "support/TestEnv.h"

namespace {

// Builds the port's templates and compares them with what the views look up, gathering mismatches
// as lines of text so that one run can report several. Most paths come from the views' own
// constants and ContentPaths lists, with Prefixed turning relative ones into paths from the
// template root, so a child renamed on one side only shows up here. Each test hands
// engine::TemplateCheck a template name, the paths and a callback for what paths cannot express,
// such as child counts and components. The test passes when the returned list is empty.
std::vector<std::string> Prefixed(const std::string& prefix, const std::vector<std::string>& paths) {
    std::vector<std::string> out;
    for (const std::string& p : paths) out.push_back(prefix + p);
    return out;
}

// Adds a line when the child at the path exists but has a different number of direct children;
// nine anchors under "Floors" would give "Floors has 9 children, not 10". A missing child is
// passed over here, because callers also put its path in the list given to TemplateCheck.
void ExpectChildren(engine::GameObject& root, const char* path, int count, std::vector<std::string>& out) {
    engine::GameObject* go = root.Find(path);
    if (go && go->transform().childCount() != count)
        out.push_back(std::string(path) + " has " + std::to_string(go->transform().childCount()) +
                      " children, not " + std::to_string(count));
}

class PortContentTest : public FreshProcess {
protected:
    void SetUp() override {
        FreshProcess::SetUp();
        // Done before any template is built, because the checks look for view types such as
        // LinkProxy and TipUpgradeProxy on the built objects.
        ViewComponents::Register();
    }
};

TEST_F(PortContentTest, EveryMapHasTheChildrenThePortReads) {
    // Fills RefMap::cacheMap, from which the map names below are taken.
    RefDataMgr::LoadAllNow();
    // Put in by hand, since the loop over the rows adds only maps that a row names.
    std::vector<std::string> maps{FactoryViewMgr::DEFAULT_MAP};
    for (const auto& [id, row] : RefMap::cacheMap) maps.push_back(row->MapName);
    // The default map and at least ten rows. With an empty table the loop would check a single map
    // and still pass, so the test stops here instead.
    ASSERT_GE(maps.size(), 11u);
    std::vector<std::string> paths{FactoryView::FLOORS,
                                   FactoryView::SHIP_ROOT,
                                   FactoryView::OTHER_ROOT,
                                   FactoryView::TRUCK_ROOT,
                                   FactoryView::FORKLIFT_ROOT,
                                   FactoryView::LOCK,
                                   FactoryView::PATH,
                                   FactoryView::UNLOCK_CAR_UI,
                                   FactoryView::WAREHOUSE,
                                   FactoryView::HELI_FRAME,
                                   FactoryView::AD_HELI,
                                   FactoryView::AD_TRUCK,
                                   FactoryView::FARM,
                                   "Path/Warehouse",
                                   "BG/build_02/tipBuild (3)",
                                   "ADCar/Area_AdHeli/Show",
                                   "ADCar/Area_AdHeli/BackPoint",
                                   "ADCar/Area_AdTruck/Show",
                                   "ADCar/Area_AdTruck/BackPoint",
                                   "HeliFrame/CatchPointRoot",
                                   "HeliFrame/containerRoot",
                                   "HeliFrame/ContainerFlyRoot",
                                   "Farm/CameraPoint"};
    // ContentPaths are relative to the lock object, so they get its name in front.
    for (const std::string& p : LockCtrl::ContentPaths()) paths.push_back("Lock/" + p);
    // The vehicle unlock signs share the lock panel's parts.
    for (const char* sign : {"UnlockCarUI/UnlockForklift/", "UnlockCarUI/UnlockTruck/"}) {
        // These paths start at uiUnlockCrane, whose place the sign itself takes, so that part is
        // cut off: "uiUnlockCrane/X" becomes "UnlockCarUI/UnlockTruck/X". The bare "uiUnlockCrane"
        // has to be skipped, because it is shorter than the prefix with its slash and substr would
        // throw.
        for (const std::string& p : LockCtrl::ContentPaths())
            if (p != "uiUnlockCrane") paths.push_back(sign + p.substr(std::string("uiUnlockCrane/").size()));
        // Beyond the shared parts, each sign needs the children that UnlockCarUI reads for itself.
        for (const std::string& p : UnlockCarUI::ContentPaths()) paths.push_back(sign + p);
    }
    paths.push_back(std::string(FactoryView::WAREHOUSE) + "/" + WarehouseCtrl::TIP);
    paths.push_back("ShipSpeedUp");
    for (const std::string& map : maps) {
        const std::vector<std::string> problems = engine::TemplateCheck(
            "Prefab/Factory/" + map, paths, [](engine::GameObject& root, std::vector<std::string>& out) {
                ExpectChildren(root, FactoryView::FLOORS, 10, out);
                ExpectChildren(root, FactoryView::TRUCK_ROOT, 6, out);
                ExpectChildren(root, FactoryView::FORKLIFT_ROOT, 8, out);
                // One sign for the forklift and one for the truck, the two whose paths were added
                // above.
                ExpectChildren(root, FactoryView::UNLOCK_CAR_UI, 2, out);
                // Ships dock at odd floors sailing toward -x: the anchors rise along x on the quay line.
                engine::Transform* floors =
                    root.Find(FactoryView::FLOORS) ? &root.Find("Floors")->transform() : nullptr;
                // Compares each anchor with its predecessor, so child order matters, and two
                // anchors at the same x fail as well. A missing Floors object ends the loop at
                // once.
                for (int i = 1; floors && i < floors->childCount(); ++i)
                    if (floors->GetChild(i)->localPosition().x <= floors->GetChild(i - 1)->localPosition().x)
                        out.push_back("floor anchors do not rise along x at " + std::to_string(i));
                if (!root.GetComponent<engine::BoxCollider>()) out.push_back("no ground collider for taps");
                // Taps on the warehouse and on the ships' lane.
                engine::GameObject* warehouse = root.Find(FactoryView::WAREHOUSE);
                // Looks at the warehouse only if it was found; a missing one is reported through
                // the path list, and a second line would add nothing.
                if (warehouse && !warehouse->GetComponent<engine::BoxCollider>())
                    out.push_back("no collider for taps on the warehouse");
                engine::GameObject* lane = root.Find("ShipSpeedUp");
                // The lane needs all three components together, and one message covers whichever
                // is absent.
                if (lane &&
                    (!lane->GetComponent<engine::BoxCollider>() || !lane->GetComponent<ShipSpeedUpMgr>() ||
                     !lane->GetComponent<ClickSpeedUpProxy>()))
                    out.push_back("the ships' lane takes no taps");
                engine::GameObject* lockUI = root.Find("Lock/uiUnlockCrane");
                auto* anim = lockUI ? lockUI->GetComponent<engine::Animator>() : nullptr;
                // An animator without a controller has no states to play, so it counts as missing.
                // A missing panel also ends here, since anim is then null.
                if (!anim || !anim->controller())
                    out.push_back("the lock panel has no animator with \"Active\"");
            });
        // Not an assertion, so one broken map does not keep the others from being checked.
        EXPECT_TRUE(problems.empty()) << map << ":" << ProblemLines(problems);
    }
}

TEST_F(PortContentTest, TheFloorHasItsStackPanelHintAndEffects) {
    std::vector<std::string> paths{FloorView::CRANE_POINT, FloorView::CONTAINER_ROOT,
                                   FloorView::EARN_POINT,  FloorView::ADD_CONTAINER_FX,
                                   FloorView::TIP_UPGRADE, FloorView::UPGRADE_UI};
    // The panel lists its parts relative to itself, while TemplateCheck is given paths from the
    // floor's root.
    for (const std::string& p : Prefixed(std::string(FloorView::UPGRADE_UI) + "/", FloorUI::ContentPaths()))
        paths.push_back(p);
    const std::vector<std::string> problems = engine::TemplateCheck(
        "Prefab/Floor/Floor_Crane", paths, [](engine::GameObject& root, std::vector<std::string>& out) {
            engine::GameObject* stack = root.Find(FloorView::CONTAINER_ROOT);
            // A lower bound: more slots are fine, unlike the counts of looks and stars below,
            // which have to match exactly.
            if (stack && stack->transform().childCount() < 6)
                out.push_back("fewer slots than a new floor's stock");
            // A missing stack gives an empty list and the loop does nothing. Otherwise each slot
            // needs ten looks, the same number as the floor anchors in a map.
            for (engine::Transform* slot :
                 stack ? stack->transform().children() : std::vector<engine::Transform*>{})
                if (slot->childCount() != 10)
                    out.push_back(slot->gameObject()->name + ": not one look per floor");
            engine::GameObject* smoke = root.Find(FloorView::ADD_CONTAINER_FX);
            auto* emitter = smoke ? smoke->GetComponent<engine::ParticleEmitter>() : nullptr;
            // The emitter has to be there but must not start by itself; with playOnEnable the
            // smoke would appear when the floor is enabled, not when a container is added.
            if (!emitter || emitter->sim.settings.playOnEnable)
                out.push_back("fx_SmokeAdd: no emitter waiting to play");
            engine::GameObject* tip = root.Find(FloorView::TIP_UPGRADE);
            if (tip && !tip->GetComponent<TipUpgradeProxy>())
                out.push_back("tipUpgrade has no TipUpgradeProxy");
            engine::GameObject* coins =
                root.Find("uiUpgradeCrane/Canvas/Root/UpgradePanel/bg/btnUpgrade/FX_getCoin2/getcash");
            // The path is written out here, so moving the effect in the template means changing it
            // here too. A missing object and a missing emitter give the same line.
            if (!coins || !coins->GetComponent<engine::UiParticleEmitter>()) out.push_back("no coin burst");
            engine::GameObject* panel = root.Find("uiUpgradeCrane/Canvas");
            auto* canvas = panel ? panel->GetComponent<engine::Canvas>() : nullptr;
            // The panel has to stand in the scene with its floor; a screen-space canvas would be
            // laid out on the screen instead.
            if (!canvas || canvas->renderMode != engine::RenderMode::WorldSpace)
                out.push_back("the panel is not a world-space canvas");
            engine::GameObject* stars = root.Find("uiUpgradeCrane/Canvas/Root/UpgradePanel/bg/bgFill/layout");
            if (stars && stars->transform().childCount() != 5) out.push_back("not five step stars");
            // GetComponent looks at the root alone, so a collider on a child does not count.
            if (!root.GetComponent<engine::BoxCollider>()) out.push_back("no collider for taps");
        });
    EXPECT_TRUE(problems.empty()) << ProblemLines(problems);
}

TEST_F(PortContentTest, EveryCraneHasItsClipsBoxAndLevelLooks) {
    // The number is added without padding, so the names run from Crane_1 to Crane_10.
    for (int n = 1; n <= 10; ++n) {
        const std::string name =
            "Prefab/" + std::string(FloorView::MODEL_PATH) + "/Crane_" + std::to_string(n);
        // No paths are listed, because the animator and the links may sit anywhere below the root
        // and are found by type.
        const std::vector<std::string> problems =
            engine::TemplateCheck(name, {}, [](engine::GameObject& root, std::vector<std::string>& out) {
                auto* anim = root.GetComponentInChildren<engine::Animator>(true);
                // Both clips need a length above zero, so a clip that is present but takes no time
                // fails too.
                if (!anim || anim->GetClipLength("Crane_Get") <= 0 || anim->GetClipLength("Crane_Put") <= 0)
                    out.push_back("no animator with a Get and a Put clip");
                auto* links = root.GetComponentInChildren<LinkProxy>(true);
                if (!links) {
                    out.push_back("no LinkProxy");
                    // The checks below go through links, so they cannot run without it; a line
                    // already added for the animator is kept.
                    return;
                }
                engine::GameObject* box = links->First();
                // Ten looks again, matching the slots of a floor's stack, so the box has a look
                // for each floor.
                if (!box || box->transform().childCount() != 10)
                    out.push_back("no box with one look per floor");
                if (links->List().size() != 3) out.push_back("not three level looks");
            });
        // Checked inside the loop with the crane's name, so all ten cranes are tried and each
        // failure says which one it belongs to.
        EXPECT_TRUE(problems.empty()) << name << ":" << ProblemLines(problems);
    }
}

TEST_F(PortContentTest, TheCashPopupHasItsTextAndAnimation) {
    const std::vector<std::string> problems = engine::TemplateCheck(
        "Prefab/Item/Energy_text", {}, [](engine::GameObject& root, std::vector<std::string>& out) {
            // Searched at any depth, so the text may be moved within the popup as long as it keeps
            // its name.
            engine::GameObject* text = root.FindRecursive("Energy_text");
            if (!text || !text->GetComponent<engine::Text>()) out.push_back("no text \"Energy_text\"");
            if (!root.GetComponentInChildren<engine::Animator>(true)) out.push_back("no animator");
        });
    EXPECT_TRUE(problems.empty()) << ProblemLines(problems);
}

}  // namespace
