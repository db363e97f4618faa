// Template readers of the interface widgets.
//
//   shared readers  - enumerations, sprite, padding
//   rect section    - RectTransform
//   components      - canvas, graphics, button, layouts, scrolling
#include "engine/ui/UiComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RecycleList.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiParticleEmitter.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace engine {

namespace {

// ----------------------------------------------------------- shared readers

void ReadAnchor(FieldReader& f, std::string_view key, TextAnchor& out) {
    // Each name is spelled like its enumerator, and this one list serves both Text's alignment and
    // the layout groups' childAlignment. An enumerator added to TextAnchor needs an entry here
    // before templates can name it.
    f.ReadEnum(key, out,
               {{"UpperLeft", TextAnchor::UpperLeft},
                {"UpperCenter", TextAnchor::UpperCenter},
                {"UpperRight", TextAnchor::UpperRight},
                {"MiddleLeft", TextAnchor::MiddleLeft},
                {"MiddleCenter", TextAnchor::MiddleCenter},
                {"MiddleRight", TextAnchor::MiddleRight},
                {"LowerLeft", TextAnchor::LowerLeft},
                {"LowerCenter", TextAnchor::LowerCenter},
                {"LowerRight", TextAnchor::LowerRight}});
}

// "sprite": "UI/btn_green" (atlas/name) or {"atlas": "UI", "name": "btn_green"}.
void ReadSprite(FieldReader& f, std::string_view key, SpriteRef& out) {
    // The value may be a string or an object, so the raw JSON is fetched and its type examined
    // here. A missing key leaves out as it was.
    const nlohmann::json* v = f.Raw(key);
    if (!v) return;
    // Both parts are gathered in locals and copied to out only at the end, so a value of the wrong
    // shape is reported without leaving a half-changed reference.
    std::string atlas, name;
    if (v->is_string()) {
        const std::string text = v->get<std::string>();
        // The split is at the last slash. For Atlas/UI/btn_green the name is btn_green and the
        // atlas part is Atlas/UI, cut to UI below; a bare btn_green has no slash and gets the
        // atlas UI.
        const size_t slash = text.rfind('/');
        name = slash == std::string::npos ? text : text.substr(slash + 1);
        atlas = slash == std::string::npos ? "UI" : text.substr(0, slash);
        // rfind from position 0 can match only at the start, so this is a prefix test. The object
        // form does not pass through here and keeps its atlas as written.
        if (atlas.rfind("Atlas/", 0) == 0) atlas = atlas.substr(6);
    } else if (v->is_object() && v->contains("name") && (*v)["name"].is_string()) {
        name = (*v)["name"].get<std::string>();
        // contains is asked before the lookup because indexing a const nlohmann object with a
        // missing key is undefined. An atlas that is absent or not a string becomes UI without a
        // problem being reported.
        atlas = v->contains("atlas") && (*v)["atlas"].is_string() ? (*v)["atlas"].get<std::string>() : "UI";
    } else {
        f.Problem(key, "expected \"atlas/name\" or {\"atlas\": ..., \"name\": ...}");
        return;
    }
    out.atlas = atlas;
    out.name = name;
    // UI/ with nothing after the slash gives an empty name: it is stored without a problem report,
    // but the reference is marked not valid.
    out.valid = !name.empty();
}

// "padding": [left, right, top, bottom] or a single number for all four.
void ReadPadding(FieldReader& f, RectOffset& out) {
    const nlohmann::json* v = f.Raw("padding");
    if (!v) return;
    if (v->is_number()) {
        const float p = v->get<float>();
        out = {p, p, p, p};
        return;
    }
    // Size and element types are checked before anything is converted, since get<float> on a
    // string throws. So [4, 4, "8", 8] is reported below and out keeps its old padding.
    if (v->is_array() && v->size() == 4 &&
        std::all_of(v->begin(), v->end(), [](const auto& x) { return x.is_number(); })) {
        // The elements fill RectOffset by position, so this order must match its members: [10, 20,
        // 5, 0] is 10 left, 20 right, 5 top and 0 bottom.
        out = {(*v)[0].get<float>(), (*v)[1].get<float>(), (*v)[2].get<float>(), (*v)[3].get<float>()};
        return;
    }
    f.Problem("padding", "expected a number or [left, right, top, bottom]");
}

// Image and Text share these fields. UiParticleEmitter is a Graphic too, but its reader takes only
// the color, so raycastTarget stays false as its constructor set it.
void ReadGraphic(FieldReader& f, Graphic& g) {
    f.Read("color", g.color);
    f.Read("raycastTarget", g.raycastTarget);
}

// -------------------------------------------------------------- rect section

void ReadRect(GameObject& go, FieldReader& f) {
    RectTransform* rt = go.GetOrAddComponent<RectTransform>();
    // v is reused by the fields below, and each setter runs only when its own Read succeeded, so a
    // value left from one field is not passed on for the next.
    Vector2 v;
    bool stretch = false;
    // stretch comes first so that anchors, size or offsets given in the same section are applied
    // on top of it. A value of false does nothing; it does not undo an earlier stretch.
    if (f.Read("stretch", stretch) && stretch) rt->Stretch();
    if (f.Read("anchorMin", v)) rt->SetAnchorMin(v);
    if (f.Read("anchorMax", v)) rt->SetAnchorMax(v);
    if (f.Read("pivot", v)) rt->SetPivot(v);
    if (f.Read("sizeDelta", v)) rt->SetSizeDelta(v);
    if (f.Read("anchoredPosition", v)) rt->SetAnchoredPosition(v);
    // The offsets are set last, so where they and sizeDelta or anchoredPosition govern the same
    // edges, the offsets have the final word.
    if (f.Read("offsetMin", v)) rt->SetOffsetMin(v);
    if (f.Read("offsetMax", v)) rt->SetOffsetMax(v);
    Vector3 v3;
    if (f.Read("rotation", v3)) go.transform().SetLocalEulerAngles(v3);
    if (f.Read("scale", v3)) go.transform().SetLocalScale(v3);
}

// Group needs only members with these names. The signature is that of a component reader, so the
// instantiations are passed to Register directly, without a lambda.
template <class Group>
void ReadLinearGroup(Group& g, FieldReader& f) {
    ReadPadding(f, g.padding);
    ReadAnchor(f, "childAlignment", g.childAlignment);
    f.Read("spacing", g.spacing);
    f.Read("childControlWidth", g.childControlWidth);
    f.Read("childControlHeight", g.childControlHeight);
    f.Read("childForceExpandWidth", g.childForceExpandWidth);
    f.Read("childForceExpandHeight", g.childForceExpandHeight);
}

}  // namespace

// Each Register call pairs a type name with a reader that copies template fields into the members
// of the component it is given. The lambdas capture nothing, so they stay usable after this
// function returns.
void RegisterUiComponents() {
    ComponentRegistry::RegisterSection("rect", ReadRect);

    ComponentRegistry::Register<Canvas>("Canvas", [](Canvas& c, FieldReader& f) {
        f.ReadEnum("renderMode", c.renderMode,
                   {{"ScreenSpace", RenderMode::ScreenSpace}, {"WorldSpace", RenderMode::WorldSpace}});
        f.Read("sortingOrder", c.sortingOrder);
        f.Read("overrideSorting", c.overrideSorting);
    });
    ComponentRegistry::Register<CanvasScaler>("CanvasScaler", [](CanvasScaler& s, FieldReader& f) {
        f.Read("referenceResolution", s.referenceResolution);
        f.Read("matchWidthOrHeight", s.matchWidthOrHeight);
    });
    ComponentRegistry::Register<CanvasGroup>("CanvasGroup", [](CanvasGroup& g, FieldReader& f) {
        f.Read("alpha", g.alpha);
        f.Read("interactable", g.interactable);
        f.Read("blocksRaycasts", g.blocksRaycasts);
        f.Read("ignoreParentGroups", g.ignoreParentGroups);
    });
    ComponentRegistry::Register<Image>("Image", [](Image& img, FieldReader& f) {
        ReadGraphic(f, img);
        ReadSprite(f, "sprite", img.sprite);
        // "type" names the component itself, so the image kind is "imageType".
        f.ReadEnum(
            "imageType", img.type,
            {{"Simple", ImageType::Simple}, {"Sliced", ImageType::Sliced}, {"Filled", ImageType::Filled}});
        // The fill fields are read whatever imageType says, so a Simple image can carry them too.
        f.ReadEnum("fillMethod", img.fillMethod,
                   {{"Horizontal", FillMethod::Horizontal},
                    {"Vertical", FillMethod::Vertical},
                    {"Radial360", FillMethod::Radial360}});
        f.Read("fillOrigin", img.fillOrigin);
        f.Read("fillClockwise", img.fillClockwise);
        // Clamped only when the template gave a value: 1.5 is stored as 1 and -0.2 as 0.
        if (f.Read("fillAmount", img.fillAmount)) img.fillAmount = Mathf::Clamp01(img.fillAmount);
        f.Read("fillCenter", img.fillCenter);
        f.Read("preserveAspect", img.preserveAspect);
        f.Read("pixelsPerUnitMultiplier", img.pixelsPerUnitMultiplier);
    });
    ComponentRegistry::Register<UiParticleEmitter>("UiParticleEmitter",
                                                   [](UiParticleEmitter& e, FieldReader& f) {
                                                       f.Read("color", e.color);
                                                       ReadSprite(f, "sprite", e.sprite);
                                                       // Particle settings go straight into the
                                                       // simulation's own settings, where the constructor
                                                       // has already put defaults sized for the interface.
                                                       ReadParticleSettings(f, e.sim.settings);
                                                   });
    ComponentRegistry::Register<Text>("Text", [](Text& t, FieldReader& f) {
        ReadGraphic(f, t);
        f.Read("text", t.text);
        f.Read("fontSize", t.fontSize);
        ReadAnchor(f, "alignment", t.alignment);
        f.Read("wrap", t.wrap);
        f.Read("bestFit", t.bestFit);
        f.Read("minSize", t.minSize);
        f.Read("maxSize", t.maxSize);
        f.Read("lineSpacing", t.lineSpacing);
        f.Read("bold", t.bold);
        f.Read("language", t.language);
        f.Read("shadowColor", t.shadowColor);
        f.Read("shadowOffset", t.shadowOffset);
    });
    ComponentRegistry::Register<Button>("Button", [](Button& b, FieldReader& f) {
        f.Read("interactable", b.interactable);
        f.ReadEnum("transition", b.transition,
                   {{"None", Button::Transition::None},
                    {"ColorTint", Button::Transition::ColorTint},
                    {"Scale", Button::Transition::Scale}});
        f.Read("normalColor", b.normalColor);
        f.Read("pressedColor", b.pressedColor);
        f.Read("disabledColor", b.disabledColor);
        f.Read("pressedScale", b.pressedScale);
    });
    // Registered without a reader, like RectMask2D below: this call names no fields to read.
    ComponentRegistry::Register<EventTrigger>("EventTrigger");
    ComponentRegistry::Register<HorizontalLayoutGroup>("HorizontalLayoutGroup",
                                                       ReadLinearGroup<HorizontalLayoutGroup>);
    ComponentRegistry::Register<VerticalLayoutGroup>("VerticalLayoutGroup",
                                                     ReadLinearGroup<VerticalLayoutGroup>);
    ComponentRegistry::Register<GridLayoutGroup>("GridLayoutGroup", [](GridLayoutGroup& g, FieldReader& f) {
        ReadPadding(f, g.padding);
        ReadAnchor(f, "childAlignment", g.childAlignment);
        f.Read("cellSize", g.cellSize);
        f.Read("spacing", g.spacing);
        f.ReadEnum("startCorner", g.startCorner,
                   {{"UpperLeft", GridLayoutGroup::Corner::UpperLeft},
                    {"UpperRight", GridLayoutGroup::Corner::UpperRight},
                    {"LowerLeft", GridLayoutGroup::Corner::LowerLeft},
                    {"LowerRight", GridLayoutGroup::Corner::LowerRight}});
        f.ReadEnum("startAxis", g.startAxis,
                   {{"Horizontal", GridLayoutGroup::StartAxis::Horizontal},
                    {"Vertical", GridLayoutGroup::StartAxis::Vertical}});
        f.ReadEnum("constraint", g.constraint,
                   {{"Flexible", GridLayoutGroup::Constraint::Flexible},
                    {"FixedColumnCount", GridLayoutGroup::Constraint::FixedColumnCount},
                    {"FixedRowCount", GridLayoutGroup::Constraint::FixedRowCount}});
        // Read whatever the constraint is, so a count given with Flexible is stored as well.
        f.Read("constraintCount", g.constraintCount);
    });
    ComponentRegistry::Register<ContentSizeFitter>(
        "ContentSizeFitter", [](ContentSizeFitter& c, FieldReader& f) {
            // One list serves both axes, so their accepted names cannot drift apart. Its backing
            // array lives as long as the named list, which covers both calls.
            const std::initializer_list<std::pair<std::string_view, ContentSizeFitter::FitMode>> modes = {
                {"Unconstrained", ContentSizeFitter::FitMode::Unconstrained},
                {"MinSize", ContentSizeFitter::FitMode::MinSize},
                {"PreferredSize", ContentSizeFitter::FitMode::PreferredSize}};
            f.ReadEnum("horizontalFit", c.horizontalFit, modes);
            f.ReadEnum("verticalFit", c.verticalFit, modes);
        });
    ComponentRegistry::Register<LayoutElement>("LayoutElement", [](LayoutElement& e, FieldReader& f) {
        f.Read("ignoreLayout", e.ignoreLayout);
        f.Read("minWidth", e.minWidth);
        f.Read("minHeight", e.minHeight);
        f.Read("preferredWidth", e.preferredWidth);
        f.Read("preferredHeight", e.preferredHeight);
        f.Read("flexibleWidth", e.flexibleWidth);
        f.Read("flexibleHeight", e.flexibleHeight);
    });
    ComponentRegistry::Register<Mask>(
        "Mask", [](Mask& m, FieldReader& f) { f.Read("showMaskGraphic", m.showMaskGraphic); });
    ComponentRegistry::Register<RectMask2D>("RectMask2D");
    ComponentRegistry::Register<ScrollRect>("ScrollRect", [](ScrollRect& s, FieldReader& f) {
        // Here the keys differ from the members, contentPath and viewportPath: the reader only
        // stores the values and looks up no object.
        f.Read("content", s.contentPath);
        f.Read("viewport", s.viewportPath);
        f.Read("horizontal", s.horizontal);
        f.Read("vertical", s.vertical);
        f.ReadEnum("movementType", s.movementType,
                   {{"Unrestricted", ScrollRect::MovementType::Unrestricted},
                    {"Elastic", ScrollRect::MovementType::Elastic},
                    {"Clamped", ScrollRect::MovementType::Clamped}});
        f.Read("elasticity", s.elasticity);
        f.Read("inertia", s.inertia);
        f.Read("decelerationRate", s.decelerationRate);
    });
    ComponentRegistry::Register<RecycleList>("RecycleList", [](RecycleList& r, FieldReader& f) {
        f.ReadEnum("direction", r.direction,
                   {{"Vertical", RecycleList::Direction::Vertical},
                    {"Horizontal", RecycleList::Direction::Horizontal}});
        f.Read("itemTemplate", r.itemTemplate);
        f.Read("itemNode", r.itemNode);
        f.Read("sceneItem", r.sceneItem);
        f.Read("itemSize", r.itemSize);
        f.Read("spacing", r.spacing);
        f.Read("paddingStart", r.paddingStart);
        f.Read("paddingEnd", r.paddingEnd);
    });
}

}  // namespace engine
