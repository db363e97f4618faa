// What the widgets hand to the renderer, and the widgets built from templates.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/anim/AnimComponents.h"
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Template.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RecycleList.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiComponents.h"

using namespace engine;

namespace {

// Builds widget trees from JSON templates and checks what comes out: the list of draw commands a
// canvas produces, the problems reported for bad fields, and the working widgets. Build parses the
// text, instantiates it in the current scene and returns the root object; a test then asks the
// canvas for its draw list, taps a button, ticks an animator or fills a list. Components are
// looked up by the type names in the JSON, so the fixture registers the interface and animation
// types before a test builds anything. The expected numbers follow from a canvas of 720 x 1280.
class UiDraw : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEchoLevel(LogLevel::Error);
        Engine::Get().Reset();
        Log::Clear();
        RegisterUiComponents();
        RegisterAnimComponents();
    }
    void TearDown() override { Engine::Get().Reset(); }

    // Parsing and instantiating add to the same problem list, so a caller sees the findings of
    // both steps together. Text that does not parse gives null, so callers assert on the result
    // before using it.
    static GameObject* Build(const char* json, std::vector<std::string>* problems = nullptr) {
        auto tpl = Template::Parse("test", json, "test.json", problems);
        if (!tpl) return nullptr;
        return tpl->Instantiate(Scene::Current(), nullptr, problems);
    }
};

// A window: a half-transparent group with a panel, a clipped list and a label.
const char* kWindow = R"({
  "name": "Win_Test",
  "components": [{"type": "Canvas", "sortingOrder": 2}, {"type": "CanvasScaler", "matchWidthOrHeight": 0}],
  "children": [
    {"name": "Root", "rect": {"sizeDelta": [400, 600]},
     "components": [{"type": "CanvasGroup", "alpha": 0.5},
                    {"type": "Image", "sprite": "UI/panel_round", "imageType": "Sliced", "color": "#FF8000"}],
     "children": [
       {"name": "List", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 0.5], "sizeDelta": [-20, -20]},
        "components": [{"type": "Mask", "showMaskGraphic": false}, {"type": "Image"}],
        "children": [{"name": "Row", "rect": {"sizeDelta": [100, 40]}, "components": [{"type": "Image", "fillAmount": 0.25, "imageType": "Filled"}]}]},
       {"name": "Hidden", "active": false, "components": [{"type": "Image"}]},
       {"name": "Title", "rect": {"anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "sizeDelta": [0, 80]},
        "components": [{"type": "Text", "text": "Settings", "fontSize": 40, "alignment": "MiddleCenter", "color": [0, 0, 0, 1]}]},
       {"name": "btnClose", "rect": {"anchorMin": [1, 1], "anchorMax": [1, 1], "anchoredPosition": [-40, -40], "sizeDelta": [60, 60]},
        "components": [{"type": "Image", "sprite": {"atlas": "UI", "name": "close_x"}}, {"type": "Button", "transition": "Scale"}]}
     ]}
  ]
})";

TEST_F(UiDraw, TemplateWidgetsBecomeDrawCommandsInOrder) {
    std::vector<std::string> problems;
    GameObject* win = Build(kWindow, &problems);
    ASSERT_NE(win, nullptr);
    // The streamed message is evaluated only when the check fails, so front() is not called on an
    // empty vector.
    EXPECT_TRUE(problems.empty()) << problems.front();
    auto* canvas = win->GetComponent<Canvas>();
    UiDrawList list;
    canvas->BuildDrawList(list);
    const auto& cmds = list.Commands();
    // An assert rather than an expect, because the checks below index into the commands.
    ASSERT_EQ(cmds.size(),
              6u);  // panel, clip, row, pop, title, close (the hidden image and the mask's own are left out)

    EXPECT_EQ(cmds[0].kind, UiDrawCommand::Kind::Image);
    EXPECT_EQ(cmds[0].image.sprite, "panel_round");
    EXPECT_EQ(cmds[0].image.type, ImageType::Sliced);
    // The colour #FF8000 carries no alpha and counts as opaque, so what remains is the group's
    // 0.5.
    EXPECT_FLOAT_EQ(cmds[0].color.a, 0.5f);  // the group's alpha
    EXPECT_FLOAT_EQ(cmds[0].color.g, 128 / 255.0f);
    // The rectangle is in the element's own space and its transform takes it to the canvas. A
    // centred panel of 400 x 600 starts at (720 - 400) / 2 = 160 and (1280 - 600) / 2 = 340.
    const Vector2 panelMin = cmds[0].transform.Apply({cmds[0].rect.x, cmds[0].rect.y});
    EXPECT_NEAR(panelMin.x, 160, 1e-3f);
    EXPECT_NEAR(panelMin.y, 340, 1e-3f);

    EXPECT_EQ(cmds[1].kind, UiDrawCommand::Kind::PushClip);
    // The clip rectangle is already in canvas units. The list covers the lower half of the panel,
    // 400 x 300, less 20 each way, which gives 380 x 280, and is centred there, so it starts 10
    // inside the panel's corner at (160, 340).
    EXPECT_EQ(cmds[1].rect, (UiRect{170, 350, 380, 280}));
    EXPECT_EQ(cmds[2].image.type, ImageType::Filled);
    EXPECT_FLOAT_EQ(cmds[2].image.fillAmount, 0.25f);
    // The clip is closed right after the mask's children, so the title and the button that follow
    // are drawn unclipped.
    EXPECT_EQ(cmds[3].kind, UiDrawCommand::Kind::PopClip);

    EXPECT_EQ(cmds[4].kind, UiDrawCommand::Kind::Text);
    EXPECT_EQ(cmds[4].text, "Settings");
    // The single template value MiddleCenter is split into a horizontal and a vertical part.
    EXPECT_EQ(cmds[4].style.alignH, TextAlignH::Center);
    EXPECT_EQ(cmds[4].style.alignV, TextAlignV::Middle);
    EXPECT_FLOAT_EQ(cmds[4].style.fontSize, 40);
    // The sprite was given as an object with atlas and name, the panel's as one string with a
    // slash; both reach the command as the bare sprite name.
    EXPECT_EQ(cmds[5].image.sprite, "close_x");

    // The button from the template works.
    int clicks = 0;
    win->Find("Root/btnClose")->GetComponent<Button>()->onClick.AddListener([&] { ++clicks; });
    // TapPath starts at the window's own name, while Find above starts below it. The button lies
    // within the title's strip, but it is the later sibling and so on top.
    EXPECT_TRUE(EventSystem::Current().TapPath("Win_Test/Root/btnClose"));
    EXPECT_EQ(clicks, 1);
}

// A world canvas turned to face a camera (a floor's panel) hands its
// elements transforms composed below the canvas, not through the world and
// back: an element neither turned nor scaled comes out exactly so, and its
// rectangles stay exact rectangles for the renderer.
TEST_F(UiDraw, ATurnedWorldCanvasGivesItsElementsExactTransforms) {
    GameObject* win =
        Build(R"({"name": "Panel", "components": [{"type": "Canvas", "renderMode": "WorldSpace"}],
      "rect": {"sizeDelta": [390, 270]},
      "children": [{"name": "Body", "rect": {"anchoredPosition": [12.5, -7.25], "sizeDelta": [300, 80]},
                    "components": [{"type": "Image"}],
                    "children": [{"name": "Icon", "rect": {"anchoredPosition": [-40, 3], "sizeDelta": [64, 64]},
                                  "components": [{"type": "Image"}]}]}]})");
    ASSERT_NE(win, nullptr);
    win->transform().SetPosition({-31.7f, 6.4f, 12.9f});
    win->transform().SetEulerAngles({47.3f, 21.9f, 0});
    win->transform().SetLocalScale({0.05f, 0.05f, 0.05f});
    UiDrawList list;
    win->GetComponent<Canvas>()->BuildDrawList(list);
    // The canvas object has no graphic of its own, so the two images are the whole list. Without
    // this check the loop below would pass on an empty list.
    ASSERT_EQ(list.Commands().size(), 2u);
    for (const UiDrawCommand& cmd : list.Commands()) {
        // Compared without a tolerance: even a rounding residue in b or c would count as a slight
        // turn, and one in a or d as a slight scale.
        EXPECT_EQ(cmd.transform.b, 0);
        EXPECT_EQ(cmd.transform.c, 0);
        EXPECT_EQ(cmd.transform.a, 1);
        EXPECT_EQ(cmd.transform.d, 1);
    }
}

TEST_F(UiDraw, FadedOutGroupDrawsNothing) {
    GameObject* win = Build(kWindow);
    ASSERT_NE(win, nullptr);
    win->Find("Root")->GetComponent<CanvasGroup>()->alpha = 0;
    UiDrawList list;
    win->GetComponent<Canvas>()->BuildDrawList(list);
    // Nothing at all is emitted, not even the clip push and pop of the list, rather than commands
    // with an alpha of 0.
    EXPECT_TRUE(list.Empty());
}

TEST_F(UiDraw, BadWidgetFieldsAreReportedWithTheirPlace) {
    std::vector<std::string> problems;
    Build(R"({"name": "W", "components": [{"type": "Canvas", "renderMode": "Overlay"}],
              "children": [{"name": "T", "components": [{"type": "Text", "alignment": "Middle", "fontsize": 3}]}]})",
          &problems);
    // One entry for each bad field, in document order: reading goes on after an error. Each entry
    // names the file and the place by child and component index.
    ASSERT_EQ(problems.size(), 3u);
    EXPECT_NE(problems[0].find("test.json /components/0/renderMode"), std::string::npos) << problems[0];
    EXPECT_NE(problems[1].find("/children/0/components/0/alignment"), std::string::npos) << problems[1];
    // Field names are case sensitive, so fontsize is not taken for fontSize.
    EXPECT_NE(problems[2].find("fontsize: unknown field"), std::string::npos) << problems[2];
}

TEST_F(UiDraw, InlineAnimatorControllerPlaysOnTheTemplatesChildren) {
    GameObject* toast = Build(R"({"name": "Toast", "components": [{"type": "Animator", "controller": {
        "clips": [{"name": "Pop", "length": 0.2, "curves": [{"path": "imgBG", "property": "scale",
                   "keys": [[0, [0, 0, 0]], [0.2, [1, 1, 1]]]}]}],
        "states": [{"name": "Pop", "clip": "Pop", "loop": false}]}}],
        "children": [{"name": "imgBG"}]})");
    ASSERT_NE(toast, nullptr);
    auto* a = toast->GetComponent<Animator>();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->currentStateName(), "Pop");
    // The first state is applied while instantiating: the child already has the scale of the first
    // key, 0, before any frame has run.
    EXPECT_EQ(toast->Find("imgBG")->transform().localScale(), Vector3::zero());
    // Three frames are 0.3 s and the clip lasts 0.2 s; as the state does not loop, it holds the
    // last key. A looping state would be half way through its second round.
    for (int i = 0; i < 3; ++i) Engine::Get().Tick(0.1f);
    EXPECT_EQ(toast->Find("imgBG")->transform().localScale(), Vector3::one());
}

TEST_F(UiDraw, RecycleListClonesARowAuthoredInsideAWindowTemplate) {
    // The list finds its row through a resource name, so the window's JSON must also exist as a
    // file under a resource root; a temporary folder serves as that root.
    const std::filesystem::path root = std::filesystem::temp_directory_path() / "quayside-ui-test";
    std::filesystem::create_directories(root / "ui");
    const char* window = R"({"name": "Win_List", "components": [{"type": "Canvas"}], "children": [
        {"name": "Scroll", "rect": {"sizeDelta": [400, 300]},
         "components": [{"type": "Image"}, {"type": "ScrollRect", "content": "Content"},
                        {"type": "RecycleList", "itemTemplate": "ui/Win_List", "itemNode": "Scroll/Content/row",
                         "sceneItem": "Content/row", "spacing": 0}],
         "children": [{"name": "Content", "rect": {"anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1]},
                       "children": [{"name": "row", "rect": {"anchorMin": [0, 1], "anchorMax": [1, 1], "sizeDelta": [0, 100]},
                                     "components": [{"type": "Text", "text": "pattern"}]}]}]}]})";
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // before anything loads it.
    std::ofstream(root / "ui" / "Win_List.json") << window;
    // The resource root is shared by the whole process, so the old one is kept and put back once
    // the list has been filled.
    const std::filesystem::path oldRoot = Resources::Root();
    Resources::SetRoot(root);
    GameObject* win = Build(window);
    ASSERT_NE(win, nullptr);
    auto* list = win->Find("Scroll")->GetComponent<RecycleList>();
    // Must be set before SetCount, which fills the rows at once: their texts are checked below
    // without a frame in between.
    list->onFillItem = [](GameObject* item, int i) {
        item->GetComponent<Text>()->text = "row " + std::to_string(i);
    };
    list->SetCount(50);
    Resources::SetRoot(oldRoot);

    EXPECT_FALSE(win->Find("Scroll/Content/row")->activeSelf());  // the authored pattern is hidden
    const auto rows = list->VisibleItems();
    // The view is 300 high and a row 100 with no spacing, so three of the fifty items fit, and no
    // more than three objects are created for them.
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[2].second->GetComponent<Text>()->text, "row 2");
    EXPECT_EQ(list->createdCount(), 3);
    std::filesystem::remove_all(root);
}

}  // namespace
