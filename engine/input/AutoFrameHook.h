#pragma once
// AutoFrameHook: a frame hook that a process-wide system (input, events,
// tweens) installs on first use and installs again after Engine::Reset has
// dropped every hook, so neither the game nor a test has to remember to wire
// it. The hook owns a token; when Engine::Reset destroys the hook the token
// dies with it, which is how Ensure notices that the hook is gone.
#include <functional>
#include <memory>
#include <utility>

#include "engine/core/Engine.h"

namespace engine {

class AutoFrameHook {
public:
    AutoFrameHook(FrameStage stage, std::function<void()> run) : m_stage(stage), m_run(std::move(run)) {}

    // Installs the hook unless it is still in the engine. True when it was
    // (re)installed; `wasInstalledBefore` tells whether an earlier hook was lost.
    bool Ensure(bool* wasInstalledBefore = nullptr) {
        if (wasInstalledBefore) *wasInstalledBefore = m_everInstalled;
        if (!m_token.expired()) return false;
        auto token = std::make_shared<int>(0);
        m_token = token;
        m_handle = Engine::Get().AddFrameHook(m_stage, [token, run = m_run] { run(); });
        m_everInstalled = true;
        return true;
    }
    bool Installed() const { return !m_token.expired(); }
    void Remove() {
        if (Installed()) Engine::Get().RemoveFrameHook(m_handle);
        m_token.reset();
    }

private:
    FrameStage m_stage;
    std::function<void()> m_run;
    std::weak_ptr<int> m_token;
    FrameHookHandle m_handle;
    bool m_everInstalled = false;
};

}  // namespace engine
