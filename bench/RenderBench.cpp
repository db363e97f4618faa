// Rendering benchmarks, offscreen at 720x1280 on whatever GLES 3 the machine
// has (Mesa's llvmpipe in CI, limited to two threads unless LP_NUM_THREADS is
// set). Compiled only when the benchmark binary links the renderer.
//
//   BM_LoadingShell         full-screen loading picture, title, progress bar
//   BM_MainShell            the 3D quay with the main interface on top
//   BM_LanguageWindow       fifteen language buttons over a dimmed screen
//   BM_GlyphAtlasBuild      a fresh text system rasterising every language's text
//   BM_TextShaping          shaping and breaking a paragraph, no cache
//   BM_StartupToFirstFrame  context, renderer, first frame finished
// Frame benchmarks include glFinish, so they measure the GPU work too.
#ifdef QS_HAVE_RENDER
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>

#include "engine/core/Log.h"
#include "engine/platform/OffscreenContext.h"
#include "engine/render/Renderer.h"

using namespace engine;

namespace {

// Draws hand-built canvases and a small 3D scene through the renderer and times complete frames,
// with text layout and cold startup timed apart. The Build functions fill draw lists once, before
// the timed loop, so list building is not part of a frame's cost. The frame benchmarks share one
// context and renderer, created on first use and kept for the rest of the process; if that setup
// fails, each of them is skipped with an error. The atlas and shaping benchmarks need no GL
// context and use their own text systems, while the startup benchmark makes a new context and
// renderer on every pass.
const char* const kLanguages[][2] = {
    {"en", "English"}, {"zh-Hans", "简体中文"}, {"zh-Hant", "繁體中文"},    {"de", "Deutsch"},
    {"es", "Español"}, {"fr", "français"},      {"id", "Bahasa Indonesia"}, {"it", "Italiano"},
    {"ja", "日本語"},  {"ko", "한국인"},        {"pt", "português"},        {"ru", "русский"},
    {"th", "ไทย"},     {"tr", "Türk"},          {"vi", "Tiếng Việt"}};

const char* kParagraph =
    "Cranes on this floor lift one container at a time onto the ships that sail past. Every container landed "
    "earns the floor one payment; collect the pile to spend it on upgrades.";

// The last argument, 0, tells setenv to keep a value that is already there, so a caller can still
// choose another thread count. Both callers run this before they create a context, because the
// driver reads the variable when it starts up.
void LimitLlvmpipeThreads() {
    setenv("LP_NUM_THREADS", "2", 0);
}

UiImage Sliced(const char* sprite) {
    UiImage img;
    img.sprite = sprite;
    img.type = ImageType::Sliced;
    return img;
}

TextStyle Centered(float size) {
    TextStyle s;
    s.fontSize = size;
    s.bold = true;
    s.alignH = TextAlignH::Center;
    s.alignV = TextAlignV::Middle;
    s.shadowColor = Color(0, 0, 0, 0.3f);
    return s;
}

// Elements are added back to front. The fill sits 6 units inside its frame on every side: 110 + 6
// = 116 across, and 500 - 12 = 488 wide. The 0.4 fill and the "40%" text are separate constants,
// so change them together.
void BuildLoading(UiDrawList& ui) {
    ui.AddRect({0, 0, 720, 1280}, Color::FromBytes(58, 148, 201));
    ui.AddRect({0, 0, 720, 500}, Color::FromBytes(40, 110, 170));
    ui.AddText({0, 760, 720, 160}, "Quayside", Centered(96));
    ui.AddImage({110, 260, 500, 48}, Sliced("progress_frame"));
    UiImage fill = Sliced("progress_fill");
    fill.fillAmount = 0.4f;
    ui.AddImage({116, 266, 488, 36}, fill);
    ui.AddText({110, 190, 500, 60}, "Loading 40%", Centered(30));
}

void BuildMainUi(UiDrawList& ui) {
    ui.AddImage({16, 1184, 300, 72}, Sliced("toast_bg"));
    UiImage coin;
    coin.sprite = "icon_coin";
    ui.AddImage({20, 1188, 64, 64}, coin);
    ui.AddText({92, 1184, 216, 72}, "1.25M", Centered(36));
    ui.AddImage({332, 1184, 250, 72}, Sliced("toast_bg"));
    UiImage diamond;
    diamond.sprite = "icon_diamond";
    ui.AddImage({336, 1188, 64, 64}, diamond);
    ui.AddText({408, 1184, 166, 72}, "350", Centered(36));
    UiImage gear;
    gear.sprite = "icon_settings";
    ui.AddImage({620, 1186, 72, 72}, gear);
    // Floor panels down the side, as the main screen shows them.
    for (int i = 0; i < 6; ++i) {
        // Panels are 120 high and 140 apart, leaving gaps of 20: y runs from 300 for the first to
        // 1000 for the sixth.
        const float y = 300.0f + i * 140;
        ui.AddImage({440, y, 260, 120}, Sliced("panel"));
        ui.AddText({456, y + 60, 228, 44}, "Floor " + std::to_string(i + 1), Centered(28));
        ui.AddImage({456, y + 16, 228, 36}, Sliced("progress_frame"));
        UiImage fill = Sliced("progress_fill");
        // Each bar has a different fill, from 0.15 on the first panel to 0.9 on the sixth.
        fill.fillAmount = 0.15f * (i + 1);
        ui.AddImage({460, y + 20, 220, 28}, fill);
    }
    ui.AddImage({200, 40, 320, 120}, Sliced("btn_green"));
    ui.AddText({200, 50, 320, 110}, "Collect", Centered(44));
}

void BuildLanguage(UiDrawList& ui) {
    ui.AddRect({0, 0, 720, 1280}, Color(0, 0, 0, 0.35f));
    ui.AddImage({40, 150, 640, 980}, Sliced("panel"));
    ui.AddImage({70, 1030, 580, 76}, Sliced("btn_orange"));
    ui.AddText({70, 1036, 580, 70}, "Language", Centered(42));
    // The count must not exceed the rows of kLanguages, which is indexed by i below; both are 15
    // now.
    for (int i = 0; i < 15; ++i) {
        // Two columns, filled left to right, with y dropping 104 per row. Button 3 lands at x 370,
        // y 806; the last, 14, stands alone in the left column at y 182, still inside the panel
        // that starts at 150.
        const UiRect r{80.0f + (i % 2) * 290.0f, 910.0f - (i / 2) * 104.0f, 270, 90};
        ui.AddImage(r, Sliced(i == 0 ? "btn_green" : "btn_blue"));
        TextStyle s = Centered(32);
        s.bestFit = true;
        s.wrap = false;
        s.minSize = 16;
        s.language = kLanguages[i][0];
        ui.AddText({r.x + 14, r.y + 12, r.width - 28, r.height - 16}, kLanguages[i][1], s);
    }
}

// Builds 118 meshes: water, quay slab, 32 stacks of three boxes, and ten posts each made of a
// cylinder and a cone.
void BuildQuay(SceneDrawList& scene) {
    scene.camera = RenderCamera::LookingAt({-26, 34, -34}, {0, 0, 12}, 40, 720.0f / 1280.0f, 0.5f, 400);
    scene.AddMesh("Plane", Matrix4::TRS({0, -0.6f, 60}, {}, {400, 1, 300}), Color::FromBytes(58, 148, 201));
    scene.AddMesh("Box", Matrix4::TRS({0, -0.3f, 4}, {}, {40, 0.6f, 30}), Color::FromBytes(201, 196, 184));
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 8; ++col) {
            const Vector3 base{-12.0f + col * 3.2f, 0, 0.0f + row * 6.5f};
            // The step between levels equals the box height, 1.3, so the centres lie at 0.65, 1.95
            // and 3.25 and the boxes touch without overlapping. The colour formula gives each box
            // its own colour and stays within a byte: red peaks at 200, green at 170, and blue
            // falls no lower than 110.
            for (int h = 0; h < 3; ++h)
                scene.AddMesh("Box",
                              Matrix4::TRS(base + Vector3{0, 0.65f + h * 1.3f, 0}, {}, {2.6f, 1.3f, 6}),
                              Color::FromBytes(60 + col * 20, 90 + h * 40, 200 - row * 30));
            // One shadow per stack, at its base, not one per box.
            scene.AddShadow(base, 3.6f, 0.3f);
        }
    for (int i = 0; i < 10; ++i) {
        scene.AddMesh("Cylinder", Matrix4::TRS({-15.0f + i * 3.5f, 1, 20}, {}, {1, 2, 1}), Color::white());
        scene.AddMesh("Cone", Matrix4::TRS({-15.0f + i * 3.5f, 2.5f, 20}, {}, {1.2f, 1, 1.2f}), Color::red());
    }
}

// Members are destroyed in reverse order, so the renderer goes before the context it was
// initialised with. Keep the context declared first.
struct Bench {
    std::unique_ptr<OffscreenContext> context;
    std::unique_ptr<Renderer> renderer;
    bool Ready() const { return renderer != nullptr; }
};

// The static initialiser runs once, so a failed setup is not tried again. Returning the struct
// moves the pointers but not the objects they own, so the context passed to Init keeps its
// address.
Bench& Shared() {
    static Bench b = [] {
        LimitLlvmpipeThreads();
        Log::SetEchoLevel(LogLevel::Warning);
        Bench bench;
        bench.context = OffscreenContext::Create({720, 1280, 0});
        if (bench.context) {
            bench.renderer = std::make_unique<Renderer>();
            // Dropping the renderer makes Ready() false for a failed Init as well as for a missing
            // context.
            if (!bench.renderer->Init(*bench.context)) bench.renderer.reset();
        }
        return bench;
    }();
    return b;
}

// Either list may be null and is then left out. The scene is drawn before the canvas so the
// interface lies on top.
void RunFrames(benchmark::State& state, const SceneDrawList* scene, const UiDrawList* ui) {
    Bench& b = Shared();
    if (!b.Ready()) {
        state.SkipWithError("no offscreen GLES 3 context");
        return;
    }
    for (auto _ : state) {
        b.renderer->BeginFrame(Color::FromBytes(176, 218, 240));
        if (scene) b.renderer->DrawScene(*scene);
        if (ui) b.renderer->DrawCanvas(*ui, {720, 1280});
        b.renderer->EndFrame();
        b.context->Present();
        // Waiting inside the loop charges each frame's GPU work to its own iteration; otherwise it
        // could queue up and spill into later ones.
        GpuContext::Finish();
    }
    // kIsRate divides the iteration count by the elapsed time: 120 frames in 2 seconds report 60.
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    // Read once after the loop, not averaged over the iterations.
    state.counters["drawCalls"] = b.renderer->Stats().drawCalls;
}

void BM_LoadingShell(benchmark::State& state) {
    UiDrawList ui;
    BuildLoading(ui);
    RunFrames(state, nullptr, &ui);
}

void BM_MainShell(benchmark::State& state) {
    SceneDrawList scene;
    BuildQuay(scene);
    UiDrawList ui;
    BuildMainUi(ui);
    RunFrames(state, &scene, &ui);
}

// Has its own loop because RunFrames takes a single canvas. The window is a second canvas, drawn
// after the main one so that its dimming covers it.
void BM_LanguageWindow(benchmark::State& state) {
    SceneDrawList scene;
    BuildQuay(scene);
    UiDrawList ui;
    BuildMainUi(ui);
    UiDrawList window;
    BuildLanguage(window);
    // The window opens over the main shell: everything underneath is still drawn.
    Bench& b = Shared();
    if (!b.Ready()) {
        state.SkipWithError("no offscreen GLES 3 context");
        return;
    }
    for (auto _ : state) {
        b.renderer->BeginFrame(Color::FromBytes(176, 218, 240));
        b.renderer->DrawScene(scene);
        b.renderer->DrawCanvas(ui, {720, 1280});
        b.renderer->DrawCanvas(window, {720, 1280});
        b.renderer->EndFrame();
        b.context->Present();
        GpuContext::Finish();
    }
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_GlyphAtlasBuild(benchmark::State& state) {
    Log::SetEchoLevel(LogLevel::Warning);
    double raster = 0;
    size_t glyphs = 0;
    for (auto _ : state) {
        // Built inside the loop so each pass starts without glyphs from the last one. Init and the
        // destructor are therefore timed too.
        TextSystem text;
        if (!text.Init()) {
            state.SkipWithError("no fonts");
            return;
        }
        // Two weights of fifteen names make 30 layouts, plus the paragraph below.
        for (bool bold : {false, true})
            for (const auto& lang : kLanguages) {
                TextStyle s;
                s.fontSize = 32;
                s.bold = bold;
                s.language = lang[0];
                text.Layout(lang[1], s, {270, 80}, 1);
            }
        TextStyle body;
        body.fontSize = 28;
        text.Layout(kParagraph, body, {560, 400}, 1);
        // Raster time is summed over all passes and averaged at the end, while the glyph count is
        // simply that of the last pass. A total of 0.5 seconds over 10 passes reports 50 ms.
        raster += text.Atlas().RasterSeconds();
        glyphs = text.Atlas().GlyphCount();
    }
    state.counters["glyphs"] = static_cast<double>(glyphs);
    state.counters["rasterMs"] = raster * 1000.0 / static_cast<double>(state.iterations());
}

void BM_TextShaping(benchmark::State& state) {
    Log::SetEchoLevel(LogLevel::Warning);
    TextSystem text;
    if (!text.Init()) {
        state.SkipWithError("no fonts");
        return;
    }
    TextStyle body;
    body.fontSize = 28;
    float width = 560;
    for (auto _ : state) {
        // A new box width each time defeats the layout cache: shaping and breaking every pass.
        width = width > 600 ? 500 : width + 0.25f;
        benchmark::DoNotOptimize(text.Layout(kParagraph, body, {width, 400}, 1).lineCount);
        // The widths climb from 500 to 600.25 in quarter steps and then start again, so they
        // repeat after 402 passes. Trimming is inside the loop and its cost is counted.
        text.Trim(0);
    }
}

// Avoids Shared(), whose context would already be warm, and so repeats the thread limit and log
// level itself. The context and renderer are destroyed at the end of each pass, within the timed
// loop, renderer first.
void BM_StartupToFirstFrame(benchmark::State& state) {
    LimitLlvmpipeThreads();
    Log::SetEchoLevel(LogLevel::Warning);
    UiDrawList ui;
    BuildLoading(ui);
    for (auto _ : state) {
        auto context = OffscreenContext::Create({720, 1280, 0});
        if (!context) {
            state.SkipWithError("no offscreen GLES 3 context");
            return;
        }
        Renderer renderer;
        renderer.Init(*context);
        renderer.BeginFrame(Color::black());
        renderer.DrawCanvas(ui, {720, 1280});
        renderer.EndFrame();
        context->Present();
        GpuContext::Finish();
    }
}

}  // namespace

// UseRealTime measures wall time, since CPU time of the main thread would leave out work done on
// the driver's threads.
BENCHMARK(BM_LoadingShell)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_MainShell)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LanguageWindow)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_GlyphAtlasBuild)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TextShaping)->Unit(benchmark::kMicrosecond);
// The fixed count of 5 stops the library from choosing its own number of these slow passes.
BENCHMARK(BM_StartupToFirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
#endif  // QS_HAVE_RENDER
