/*
 * Fills caller-owned draw lists with fixed reference pictures: a 3D quay scene and two UI screens.
 * Each builder clears its list first, so a list can be reused, and what it adds depends only on
 * its arguments and the constants here. UI entries go in back to front, so a background must be
 * added before the icon or text that sits on it. UI rectangles are x, y, width, height on a 720 by
 * 1280 canvas with y growing upwards.
 */
#include "render/DemoScenes.h"

namespace rendertest {

using namespace engine;

// The extern declarations in the header give these constants external linkage; a plain
// namespace-scope const would be private to this file.
const Color kSkyColor = Color::FromBytes(176, 218, 240);
const Color kUiBackground = Color::FromBytes(64, 120, 170);

const std::vector<LanguageName>& Languages() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. The order matters: BuildLanguageWindow places its buttons by index and compares that
    // index with its selected argument.
    static const std::vector<LanguageName> kList = {
        {"en", "English"}, {"zh-Hans", "简体中文"}, {"zh-Hant", "繁體中文"},    {"de", "Deutsch"},
        {"es", "Español"}, {"fr", "français"},      {"id", "Bahasa Indonesia"}, {"it", "Italiano"},
        {"ja", "日本語"},  {"ko", "한국인"},        {"pt", "português"},        {"ru", "русский"},
        {"th", "ไทย"},     {"tr", "Türk"},          {"vi", "Tiếng Việt"},
    };
    return kList;
}

void BuildPortScene(SceneDrawList& scene, float aspect) {
    scene.Clear();
    scene.camera = RenderCamera::LookingAt({-26, 34, -34}, {0, 0, 12}, 40, aspect, 0.5f, 400);
    // The far containers at the end of this function have centres about 119 to 155 units from the
    // camera, so they reach the far end of this fog range.
    scene.fog = {true, kSkyColor, 50, 150};
    const auto box = [&](Vector3 pos, Vector3 size, Color c, float yaw = 0) {
        scene.AddMesh("Box", Matrix4::TRS(pos, Quaternion::FromEuler(0, yaw, 0), size), c);
    };
    // Water far out, the concrete quay in front.
    scene.AddMesh("Plane", Matrix4::TRS({0, -0.6f, 60}, {}, {400, 1, 300}), Color::FromBytes(58, 148, 201));
    // Centre -0.3 and thickness 0.6 put the quay's top at y = 0, the level the stacks, tank and
    // mast stand on.
    box({0, -0.3f, 4}, {40, 0.6f, 30}, Color::FromBytes(201, 196, 184));
    box({0, -0.05f, 18.6f}, {40, 0.1f, 0.8f}, Color::FromBytes(240, 196, 64));  // quay edge stripe
    // Stacks of containers.
    const Color colors[] = {Color::FromBytes(222, 84, 62), Color::FromBytes(56, 128, 206),
                            Color::FromBytes(244, 170, 48), Color::FromBytes(82, 176, 96),
                            Color::FromBytes(236, 236, 230)};
    // Runs on across stacks, so the colours do not restart with each one: a row uses seven boxes,
    // and the second row starts at k = 7, colour 2.
    int k = 0;
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 4; ++col) {
            // row * 3 drops out of the remainder, so the height follows the column alone: 1, 2, 3,
            // 1 in each row.
            const int height = 1 + (row * 3 + col) % 3;
            // The steps exceed the 2.6 by 6.0 container footprint, leaving gaps of 0.6 across and
            // 0.5 along.
            const Vector3 base{-9.0f + col * 3.2f, 0, 2.0f + row * 6.5f};
            for (int h = 0; h < height; ++h)
                box(base + Vector3{0, 0.65f + h * 1.3f, 0}, {2.6f, 1.3f, 6.0f}, colors[k++ % 5]);
            // One shadow per stack, at ground level, whatever the stack's height.
            scene.AddShadow(base, 3.6f, 0.3f);
        }
    // A tank, buoys out on the water, a crane mast at the quay edge.
    scene.AddMesh("Cylinder", Matrix4::TRS({9, 2, 4}, {}, {5, 4, 5}), Color::FromBytes(230, 230, 236));
    // The tank's top is at 2 + 4 / 2 = 4, and the roof's base is at 4.75 - 1.5 / 2 = 4, so the two
    // meet.
    scene.AddMesh("Cone", Matrix4::TRS({9, 4.75f, 4}, {}, {5.2f, 1.5f, 5.2f}), Color::FromBytes(200, 70, 60));
    scene.AddShadow({9, 0, 4}, 3.8f, 0.35f);
    for (int i = 0; i < 4; ++i) {
        // Buoys alternate between z = 26 and z = 36 at the water's height; the 0.8 added below is
        // half a cone, which rests its base on the surface.
        const Vector3 p{-12.0f + i * 9.0f, -0.6f, 26.0f + (i % 2) * 10.0f};
        scene.AddMesh("Cone", Matrix4::TRS(p + Vector3{0, 0.8f, 0}, {}, {1.2f, 1.6f, 1.2f}),
                      Color::FromBytes(240, 90, 60));
    }
    box({4, 5, 16}, {1, 10, 1}, Color::FromBytes(250, 190, 40));
    // The arm spans z = 13 to 25, reaching 6 units beyond the quay edge at z = 19, and its
    // underside meets the mast top at y = 10.
    box({4, 10.5f, 19}, {1, 1, 12}, Color::FromBytes(250, 190, 40));
    scene.AddShadow({4, 0, 16}, 1.6f, 0.4f);
    // Far containers in the fog.
    for (int i = 0; i < 6; ++i) box({-20.0f + i * 8.0f, 1, 80.0f + i * 6.0f}, {6, 2, 2.6f}, colors[i % 5]);
}

namespace {
// Fields not set here keep TextStyle's defaults; callers add shadows to the returned copy.
TextStyle Style(float size, TextAlignH h = TextAlignH::Center, TextAlignV v = TextAlignV::Middle,
                bool bold = true) {
    TextStyle s;
    s.fontSize = size;
    s.alignH = h;
    s.alignV = v;
    s.bold = bold;
    return s;
}
UiImage Sliced(const char* sprite) {
    UiImage img;
    img.sprite = sprite;
    img.type = ImageType::Sliced;
    return img;
}
// Keeps the sprite's proportions, so an icon is not stretched if its rectangle has another shape.
UiImage Simple(const char* sprite) {
    UiImage img;
    img.sprite = sprite;
    img.preserveAspect = true;
    return img;
}
}  // namespace

void BuildShowcaseUi(UiDrawList& ui) {
    ui.Clear();
    const Color ink = Color::FromBytes(31, 48, 80);
    TextStyle label = Style(30);
    label.shadowColor = Color(0, 0, 0, 0.35f);
    label.shadowOffset = {0, -2};

    // Top bar: cash and diamonds in dark pills, the settings gear.
    ui.AddImage({16, 1184, 300, 72}, Sliced("toast_bg"));
    ui.AddImage({20, 1188, 64, 64}, Simple("icon_coin"));
    ui.AddText({92, 1184, 216, 72}, "1.25M", Style(36, TextAlignH::Left));
    ui.AddImage({332, 1184, 250, 72}, Sliced("toast_bg"));
    ui.AddImage({336, 1188, 64, 64}, Simple("icon_diamond"));
    ui.AddText({408, 1184, 166, 72}, "350", Style(36, TextAlignH::Left));
    ui.AddImage({620, 1186, 72, 72}, Simple("icon_settings"));

    // The panel, with a title strip and a wrapped paragraph.
    ui.AddImage({40, 420, 640, 660}, Sliced("panel"));
    ui.AddImage({70, 980, 580, 72}, Sliced("btn_blue"));
    TextStyle title = Style(40);
    title.shadowColor = Color(0.05f, 0.15f, 0.35f, 0.6f);
    // Sharing the strip's top edge but starting 6 units higher lifts the centred title 3 units
    // above the strip's middle.
    ui.AddText({70, 986, 580, 66}, "Upgrade Floor 3", title);
    ui.AddImage({632, 1030, 72, 72}, Simple("icon_close"));
    TextStyle body = Style(28, TextAlignH::Left, TextAlignV::Top, false);
    ui.AddText({80, 700, 560, 260},
               "Cranes on this floor lift one container at a time onto the ships that sail past. "
               "Every container landed earns the floor one payment.",
               body, ink);

    // Progress bar at 65 %, sliced fill cut horizontally.
    ui.AddImage({80, 620, 560, 48}, Sliced("progress_frame"));
    UiImage fill = Sliced("progress_fill");
    fill.fillMethod = FillMethod::Horizontal;
    // Matches the label, 13 / 20 = 0.65. The rectangle below stays at full length, inset 6 units
    // from the frame on each side, and the fill amount does the shortening.
    fill.fillAmount = 0.65f;
    ui.AddImage({86, 626, 548, 36}, fill);
    ui.AddText({80, 620, 560, 48}, "Level 13 / 20", Style(24), Color::white());

    // Buttons.
    const struct {
        const char* sprite;
        const char* text;
        float x;
    } buttons[] = {{"btn_green", "Upgrade", 70}, {"btn_orange", "Boost", 265}, {"btn_blue", "Info", 460}};
    // Buttons are 190 wide at steps of 195, leaving gaps of 5; the last ends at 650, in line with
    // the title strip.
    for (const auto& b : buttons) {
        ui.AddImage({b.x, 470, 190, 96}, Sliced(b.sprite));
        ui.AddText({b.x, 480, 190, 86}, b.text, label);
    }

    // A radial cooldown over a coin, a quarter left.
    ui.AddImage({80, 250, 128, 128}, Simple("icon_coin"), Color(0.4f, 0.4f, 0.4f, 1));
    UiImage radial = Simple("icon_coin");
    radial.type = ImageType::Filled;
    radial.fillMethod = FillMethod::Radial360;
    radial.fillOrigin = 2;
    radial.fillAmount = 0.75f;
    ui.AddImage({80, 250, 128, 128}, radial);
    // A rotated diamond, as a spinning reward would be.
    ui.AddImage({260, 250, 128, 128}, Simple("icon_diamond"), Color::white(),
                UiAffine::Rotate(20, {324, 314}));

    // A clipped strip: a scroll view showing part of a row of icons.
    ui.AddRect({430, 250, 240, 128}, Color(0, 0, 0, 0.25f));
    // The clip spans x = 430 to 670: the first icon, at 400 to 464, loses its left part, and the
    // fifth, starting at 680, falls wholly outside.
    ui.PushClip({430, 250, 240, 128});
    for (int i = 0; i < 5; ++i)
        ui.AddImage({400.0f + i * 70.0f, 280, 64, 64}, Simple(i % 2 ? "icon_diamond" : "icon_coin"));
    // Must come before the toast, which lies below the strip and would otherwise be clipped away.
    ui.PopClip();

    // The toast.
    ui.AddImage({160, 120, 400, 84}, Sliced("toast_bg"));
    ui.AddText({160, 120, 400, 84}, "Not much cash", Style(32));
}

// selected is an index into Languages(); a value outside the list, such as -1, leaves every button
// blue.
void BuildLanguageWindow(UiDrawList& ui, int selected) {
    ui.Clear();
    ui.AddRect({0, 0, 720, 1280}, Color(0, 0, 0, 0.35f));  // the mask behind the window
    ui.AddImage({40, 150, 640, 980}, Sliced("panel"));
    ui.AddImage({70, 1030, 580, 76}, Sliced("btn_orange"));
    TextStyle title;
    title.fontSize = 42;
    title.bold = true;
    title.alignH = TextAlignH::Center;
    title.alignV = TextAlignV::Middle;
    title.shadowColor = Color(0.45f, 0.2f, 0.0f, 0.6f);
    ui.AddText({70, 1036, 580, 70}, "Language", title);
    ui.AddImage({632, 1080, 72, 72}, Simple("icon_close"));

    const auto& langs = Languages();
    for (size_t i = 0; i < langs.size(); ++i) {
        const int col = static_cast<int>(i % 2), row = static_cast<int>(i / 2);
        // Two columns filled left to right, then down. Index 14 gives column 0, row 7, y = 910 -
        // 728 = 182, still above the panel's bottom at 150.
        const UiRect r{80.0f + col * 290.0f, 910.0f - row * 104.0f, 270, 90};
        ui.AddImage(r, Sliced(static_cast<int>(i) == selected ? "btn_green" : "btn_blue"));
        TextStyle s;
        s.fontSize = 32;
        s.bold = true;
        s.alignH = TextAlignH::Center;
        s.alignV = TextAlignV::Middle;
        // Lets a long name shrink from 32 towards 16 to stay on one line, as wrapping is off.
        s.bestFit = true;
        s.minSize = 16;
        s.wrap = false;
        // Set per label because one window mixes scripts, and Chinese and Japanese share code
        // points whose preferred glyph shapes differ.
        s.language = langs[i].tag;
        s.shadowColor = Color(0, 0, 0, 0.3f);
        s.shadowOffset = {0, -2};
        ui.AddText({r.x + 14, r.y + 12, r.width - 28, r.height - 16}, langs[i].name, s);
    }
}

}  // namespace rendertest
