/*
 * Runs the game without a window on a fake wall clock that moves in step with the frames. Booting
 * picks the clock and content folder, creates the start-up object and runs frames until Main;
 * restarting saves, tears the process state down, moves the clock and boots again. The engine and
 * the singletons are shared by the whole process, so a handle keeps the number of its boot to know
 * whether the running game is still its own.
 */
#include "game/core/HeadlessGame.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/resources/Resources.h"
#include "game/core/GameApp.h"
#include "game/core/Launch.h"
#include "game/data/SystemLanguage.h"

engine::FakeClock* HeadlessGame::InstalledFakeClock() {
    return dynamic_cast<engine::FakeClock*>(&engine::Clock::Get());
}

engine::FakeClock& HeadlessGame::InstallClock(const HeadlessDevice& device) {
    const int64_t utc = device.utcSeconds ? *device.utcSeconds : engine::SystemClock().UtcSeconds();
    // A given time is paired with offset 0, so local and UTC dates agree; the system's time keeps
    // the system's zone.
    const int64_t offset = device.utcSeconds ? 0 : engine::SystemClock().LocalOffsetSeconds();
    if (engine::FakeClock* installed = InstalledFakeClock()) {
        installed->SetUtcSeconds(utc);
        installed->SetOffsetSeconds(offset);
        return *installed;
    }
    auto owned = std::make_unique<engine::FakeClock>(utc, offset);
    // Taken before the move; ownership passes to Clock but the object stays where it is.
    engine::FakeClock& clock = *owned;
    engine::Clock::Set(std::move(owned));
    return clock;
}

engine::FakeClock& HeadlessGame::NewProcess(const HeadlessDevice& device) {
    GameApp::Shutdown();
    engine::Prefs::Set(std::make_unique<engine::MemoryPreferenceStore>());
    // After the shutdown: the registry reset clears any earlier answer.
    if (device.systemLanguage) SetSystemLanguageOverride(device.systemLanguage);
    return InstallClock(device);
}

void HeadlessGame::RestartProcess() {
    // Read before the shutdown, whose registry reset clears the override.
    const std::optional<int> language = SystemLanguageOverride();
    auto store = engine::Prefs::Release();
    GameApp::Shutdown();
    engine::Prefs::Set(std::move(store));
    if (language) SetSystemLanguageOverride(language);
}

HeadlessGame::HeadlessGame(Key, const Options& options) : m_options(options) {}

std::unique_ptr<HeadlessGame> HeadlessGame::Boot(const Options& options) {
    auto game = std::make_unique<HeadlessGame>(Key{}, options);
    game->m_clock = InstalledFakeClock();
    if (!game->m_clock) game->m_clock = &InstallClock({});
    if (!options.contentDir.empty()) {
        // Remembered so Shutdown can put it back; an empty value means there is nothing to
        // restore.
        game->m_previousContent = engine::Resources::Root();
        engine::Resources::SetRoot(options.contentDir);
    }
    game->Create();
    game->RunUntilStarted(options.startFrames);
    return game;
}

void HeadlessGame::Create() {
    BootOptions boot;
    boot.dataDir = m_options.dataDir;
    boot.seed = m_options.seed;
    GameApp::Boot(boot);
    m_bootNumber = GameApp::BootCount();
    m_frames = 0;
    // Arms Shutdown again, since Restart reuses this handle for a new boot.
    m_shutDown = false;
}

HeadlessGame::~HeadlessGame() {
    Shutdown();
}

bool HeadlessGame::Started() const {
    return GameApp::Started();
}

Launch* HeadlessGame::GetLaunch() const {
    return Launch::TryInstance();
}

bool HeadlessGame::RunUntilStarted(int maxFrames) {
    for (int i = 0; i < maxFrames && !Started(); ++i) Frame(m_options.step);
    return Started();
}

void HeadlessGame::Frame(float step) {
    GameApp::Frame(step);
    // Code inside the frame still sees the time at which the frame began.
    m_clock->AdvanceSeconds(step);
    ++m_frames;
}

void HeadlessGame::Run(double seconds, float step) {
    // Adding 0.5 before the cast rounds to the nearest frame: 0.06 s at 1/30 s is 1.8, giving 2
    // frames, while 0.01 s is 0.3 and gives none.
    const long frames = static_cast<long>(seconds / step + 0.5);
    for (long i = 0; i < frames; ++i) Frame(step);
}

void HeadlessGame::Leave() {
    GameApp::FocusChanged(false);
    GameApp::Quit();
}

bool HeadlessGame::Restart(double awaySeconds) {
    Leave();
    if (m_options.dataDir.empty()) {
        // An in-memory store survives the restart by being handed over.
        RestartProcess();
    } else {
        // The game's own exit: the last flush and the end of the store; the
        // next boot opens the files on disk again.
        const std::optional<int> language = SystemLanguageOverride();
        // Must precede the shutdown: it asks the start-up object whether the store was wiped, and
        // the shutdown frees that object.
        GameApp::CloseStore();
        GameApp::Shutdown();
        if (language) SetSystemLanguageOverride(language);
    }
    // Time passes while no game exists, so the new boot finds the clock already `awaySeconds`
    // ahead of the leave stamp.
    m_clock->AdvanceSeconds(awaySeconds);
    Create();
    return RunUntilStarted(m_options.startFrames);
}

// Harmless to repeat, as the destructor calls it after any explicit call. When a later boot has
// taken over, the content folder is left alone too.
void HeadlessGame::Shutdown() {
    if (m_shutDown) return;
    m_shutDown = true;
    // A game booted after this one (by another handle) is not this handle's to end.
    if (m_bootNumber != GameApp::BootCount()) return;
    GameApp::Shutdown();
    if (!m_previousContent.empty()) {
        engine::Resources::SetRoot(m_previousContent);
        m_previousContent.clear();
    }
}

bool HeadlessGame::InitManagersThrough(std::string_view last) {
    const auto steps = Launch::InitSteps();
    size_t count = 0;
    while (count < steps.size() && steps[count].name != last) ++count;
    if (count == steps.size()) {
        engine::Log::Error("No start-up step named " + std::string(last));
        return false;
    }
    // `count` is the index of the named step, hence the inclusive bound: "SettingsMgr" is at 1, so
    // LanguageMgr and SettingsMgr run.
    for (size_t i = 0; i <= count; ++i) steps[i].init();
    return true;
}

bool HeadlessGame::InitEconomy() {
    return InitManagersThrough("FactoryMgr");
}
