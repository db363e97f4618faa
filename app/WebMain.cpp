// quayside in the browser: the same game in the page's canvas (web/index.html).
//
// main opens the canvas, reads the save the page loaded from IndexedDB,
// boots the game and hands the frames to the browser; it returns while the
// page keeps running. The page's lifecycle reaches the game through the
// platform backend exactly as the window's does: hidden is focus lost (a
// save at once), pagehide is closing (focus lost and quit).
//
// A few calls are exported for the page's test (the page itself calls none):
// where an interface element is (quayside_rect), where a finger would tap a
// control or a port object (quayside_point), what a label says
// (quayside_text), the game's state as quayside-sim dumps it
// (quayside_state), how a text is laid out (quayside_layout); start-up and
// frame figures go to window.quaysideStats.
#include <emscripten/emscripten.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/input/Screen.h"
#include "engine/platform/WebCanvasContext.h"
#include "engine/platform/WebStorage.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/SceneRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/Finger.h"
#include "game/core/GameApp.h"
#include "game/core/SimDump.h"
#include "game/data/SystemLanguage.h"
#include "game/economy/FactoryMgr.h"

namespace {

// Where the store's folder is named; in the browser only its file names count.
constexpr const char* kDataDir = "/quayside";

struct WebGame {
    // Declared before the context: destroyed after the renderer that uses it.
    std::unique_ptr<engine::WebCanvasContext> ctx;
    engine::SceneRenderer renderer;
    std::unique_ptr<engine::WebStorage> storage;
    double lastFrame = -1;  // seconds, the browser's clock
    long frames = 0;
    double workMs = 0;    // the frames' own time (update, draw calls, present), summed
    double updateMs = 0;  // of which the game's update
};

// Lives as long as the page: the runtime never exits, so it is never torn down.
WebGame& Game() {
    static WebGame game;
    return game;
}

EM_JS(int, qs_web_language, (char* out, int capacity), {
    var lang = (navigator.languages && navigator.languages[0]) || navigator.language || "";
    stringToUTF8(lang, out, capacity);
    return lang.length;
});

EM_JS(void, qs_web_report, (const char* key, double value), {
    var stats = window.quaysideStats = window.quaysideStats || {};
    var name = UTF8ToString(key);
    stats[name] = value;
    if (name == "firstFrameMs" && typeof Module.onFirstFrame == "function") Module.onFirstFrame(value);
});

EM_JS(void, qs_web_fail, (const char* message), {
    var text = UTF8ToString(message);
    window.quaysideStats = window.quaysideStats || {};
    window.quaysideStats.error = text;
    if (typeof Module.onGameError == "function") Module.onGameError(text);
});

// Installs the store over the browser's save; a store that is not there (a
// first visit, the site's data cleared) or damaged starts a new game, said in
// the log.
void OpenStore(WebGame& game) {
    game.storage = engine::WebStorage::Open();
    auto store = std::make_unique<engine::FilePreferenceStore>(kDataDir, &game.storage->Files());
    if (store->source() == engine::FilePreferenceStore::Source::Fresh)
        engine::Log::Info(
            "Preferences: the browser holds no save (a first visit, or the site's data was cleared); "
            "a new game starts");
    engine::Prefs::Set(std::move(store));
}

bool Frame(double now) {
    WebGame& game = Game();
    // The game asked to quit (start-up does when it refuses the content): a
    // page cannot close itself, so the game closes as a window would, stops
    // and says so.
    if (engine::Application::QuitRequested()) {
        const bool refused = !GameApp::Started();
        engine::Application::ReportClosing();
        qs_web_fail(refused ? "Quayside could not start on its content (see the console)."
                            : "Quayside has closed; reload the page to play again.");
        return false;
    }
    // The game's frame-rate cap: a display faster than it skips frames.
    if (const int fps = engine::Application::TargetFrameRate(); fps > 0 && game.lastFrame >= 0) {
        if (now - game.lastFrame < 1.0 / fps - 0.002) return true;
    }
    float dt = game.lastFrame < 0 ? 1.0f / 60 : static_cast<float>(now - game.lastFrame);
    game.lastFrame = now;
    dt = std::clamp(dt, 0.0f, 0.25f);  // a tab in the background is not a jump in the economy
    const double workStart = emscripten_get_now();
    const engine::IntSize size = game.ctx->DrawableSize();
    engine::Screen::SetSize(size.width, size.height);
    GameApp::Frame(dt);
    game.updateMs += emscripten_get_now() - workStart;
    game.renderer.Render(engine::Scene::Current());
    game.ctx->Present();
    game.storage->Files().Retry(now);
    ++game.frames;
    // What the game's own work took, summed over the frames: the rest of a
    // frame's interval is the browser's (compositing, the GPU process).
    game.workMs += emscripten_get_now() - workStart;
    qs_web_report("frames", static_cast<double>(game.frames));
    qs_web_report("frameWorkMs", game.workMs);
    qs_web_report("frameUpdateMs", game.updateMs);
    if (game.frames == 1) {
        // performance.now() counts from the navigation.
        const double ms = emscripten_get_now();
        qs_web_report("firstFrameMs", ms);
        engine::Log::Info("first frame drawn " + std::to_string(static_cast<int>(ms)) +
                          " ms after navigation");
    }
    return true;
}

engine::GameObject* FindElement(const char* window, const char* path) {
    engine::GameObject* root = engine::Scene::Current().FindRecursive(window ? window : "");
    if (!root) return nullptr;
    return path && *path ? root->Find(path) : root;
}

std::string& Answer() {
    static std::string answer;
    return answer;
}

}  // namespace

// The element's rectangle in CSS pixels from the canvas's top-left corner,
// as JSON {"x","y","width","height","active"}; "null" when there is none.
extern "C" EMSCRIPTEN_KEEPALIVE const char* quayside_rect(const char* window, const char* path) {
    engine::GameObject* go = FindElement(window, path);
    auto* rt = go ? go->GetComponent<engine::RectTransform>() : nullptr;
    WebGame& game = Game();
    if (!rt || !game.ctx) return (Answer() = "null").c_str();
    engine::Vector3 corners[4];
    rt->GetWorldCorners(corners);
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
    for (const auto& c : corners) {
        minX = std::min(minX, c.x), maxX = std::max(maxX, c.x);
        minY = std::min(minY, c.y), maxY = std::max(maxY, c.y);
    }
    const engine::IntSize px = game.ctx->DrawableSize();
    const engine::IntSize css = game.ctx->WindowSize();
    const float sx = px.width > 0 ? static_cast<float>(css.width) / px.width : 1;
    const float sy = px.height > 0 ? static_cast<float>(css.height) / px.height : 1;
    nlohmann::json r = {{"x", minX * sx},
                        {"y", (static_cast<float>(px.height) - maxY) * sy},
                        {"width", (maxX - minX) * sx},
                        {"height", (maxY - minY) * sy},
                        {"active", go->activeInHierarchy()}};
    return (Answer() = r.dump()).c_str();
}

// Where a finger taps the object at `path` (a control of a screen or world
// canvas, or a port object's collider as the camera shows it, the same point
// the simulator's and the desktop's scripted taps use), in CSS pixels from
// the canvas's top-left corner: {"x","y","onScreen"}, or {"error"} when the
// object is missing, hidden or behind the camera.
extern "C" EMSCRIPTEN_KEEPALIVE const char* quayside_point(const char* path) {
    WebGame& game = Game();
    std::string error;
    const std::optional<engine::Vector2> point = Finger::ControlPoint(path ? path : "", error);
    if (!point || !game.ctx) return (Answer() = nlohmann::json{{"error", error}}.dump()).c_str();
    const engine::IntSize px = game.ctx->DrawableSize();
    const engine::IntSize css = game.ctx->WindowSize();
    const float sx = px.width > 0 ? static_cast<float>(css.width) / px.width : 1;
    const float sy = px.height > 0 ? static_cast<float>(css.height) / px.height : 1;
    const bool onScreen = point->x >= 0 && point->y >= 0 && point->x < static_cast<float>(px.width) &&
                          point->y < static_cast<float>(px.height);
    const nlohmann::json r = {
        {"x", point->x * sx}, {"y", (static_cast<float>(px.height) - point->y) * sy}, {"onScreen", onScreen}};
    return (Answer() = r.dump()).c_str();
}

// The text of the element's label (its own or its first child's); "" when none.
extern "C" EMSCRIPTEN_KEEPALIVE const char* quayside_text(const char* window, const char* path) {
    engine::GameObject* go = FindElement(window, path);
    auto* text = go ? go->GetComponent<engine::Text>() : nullptr;
    if (!text && go) text = go->GetComponentInChildren<engine::Text>();
    return (Answer() = text ? text->text : "").c_str();
}

// The game's state as quayside-sim dumps it, with "started", where the
// store's values came from when the page opened ("fresh", "main", "backup",
// "empty") and whether a tap on the ship lane is speeding the ships up
// ("shipSpeedUp").
extern "C" EMSCRIPTEN_KEEPALIVE const char* quayside_state() {
    nlohmann::json state = GameApp::Started() ? SimDump() : nlohmann::json::object();
    state["started"] = GameApp::Started();
    if (GameApp::Started()) state["shipSpeedUp"] = FactoryMgr::Instance().IsClickBoost;
    if (const auto* store = dynamic_cast<const engine::FilePreferenceStore*>(&engine::Prefs::Get())) {
        static const char* const kSources[] = {"fresh", "main", "backup", "empty"};
        state["storeSource"] = kSources[static_cast<int>(store->source())];
    }
    return (Answer() = state.dump()).c_str();
}

// `text` laid out by the renderer's text system in a box `width` canvas units
// wide at 32 units a line, as JSON {"lineStarts": [byte offsets], "missing":
// ["U+0378", ...], "lines": n}: how the browser shapes and breaks a label.
extern "C" EMSCRIPTEN_KEEPALIVE const char* quayside_layout(const char* text, const char* language,
                                                            const char* width) {
    engine::TextStyle style;
    style.fontSize = 32;
    style.language = language ? language : "";
    const float w = width ? std::strtof(width, nullptr) : 0;
    const engine::TextLayout& layout =
        Game().renderer.renderer().Text().Layout(text ? text : "", style, {w > 0 ? w : 1e6f, 1e6f}, 1);
    nlohmann::json missing = nlohmann::json::array();
    for (char32_t c : layout.missing) missing.push_back(engine::CodepointName(c));
    nlohmann::json r = {{"lineStarts", layout.lineStarts}, {"missing", missing}, {"lines", layout.lineCount}};
    return (Answer() = r.dump()).c_str();
}

int main() {
    // When the script, the WebAssembly and the data had arrived and started.
    qs_web_report("mainMs", emscripten_get_now());
    engine::Log::Info("Quayside in the browser");
    // A fresh install starts in the browser's language.
    char lang[64] = {};
    if (qs_web_language(lang, sizeof lang) > 0) {
        const int number = LanguageFromLocale(lang);
        if (number != Language::Unknown) SetSystemLanguageOverride(number);
    }

    WebGame& game = Game();
    game.ctx = engine::WebCanvasContext::Create();
    if (!game.ctx) {
        qs_web_fail("This browser cannot run Quayside: it needs WebGL 2.");
        return 1;
    }
    const engine::IntSize size = game.ctx->DrawableSize();
    engine::Screen::SetSize(size.width, size.height);
    if (!game.renderer.Init(*game.ctx)) {
        qs_web_fail("Quayside cannot draw with this browser's WebGL 2.");
        return 1;
    }
    OpenStore(game);
    GameApp::Boot({});
    // GameApp's focus and closing, and after either whatever did not reach
    // the browser's store goes again at once.
    engine::Application::SetLifecycle({[](bool focus) {
                                           GameApp::FocusChanged(focus);
                                           if (!focus) Game().storage->RetryNow();
                                       },
                                       [] {
                                           GameApp::Close();
                                           Game().storage->RetryNow();
                                       }});
    qs_web_report("bootedMs", emscripten_get_now());
    game.ctx->RunFrames(Frame);
    return 0;
}
