#pragma once
// The start-up object: creates and initialises every manager in one fixed
// order, ticks them every frame once play has started, and saves on focus
// loss and on quit. Nothing else drives the managers.
//
//   Awake ........ process set-up (culture, screen, vsync, routine runner and sound)
//   Start ........ first frame: runs InitClient as a routine
//   InitClient ... loading state, tables, then InitLogic (or, when a required
//                  table has no rows, a quit request and nothing more)
//   InitSteps .... the managers' binding order: one line per manager
//   InitLogic .... runs InitSteps, then the views and the Main state
//   Update ....... the per-frame step
//   OnApplicationFocus / OnApplicationQuit ... saving
#include <span>
#include <string>
#include <vector>

#include "engine/core/Routine.h"
#include "game/core/SingletonMonoBehavior.h"

class Launch : public SingletonMonoBehavior<Launch> {
public:
    static const char* TypeName() { return "Launch"; }
    static constexpr const char* kVersion = "1.3.0";

    // One manager's start-up: its name and the call that initialises it.
    struct InitStep {
        const char* name;
        void (*init)();
    };
    // Every manager InitLogic initialises, in the binding order. Adding a
    // manager is one line in this table; the headless economy (tests, the
    // balance report, the benchmarks) runs a prefix of the same table.
    static std::span<const InitStep> InitSteps();

    // Set by the debug tools right after they wipe the store, so the wiped
    // store is not written again while the process runs: focus changes and
    // quitting then write nothing (no stamps, no records, no flush), SaveMgr
    // saves nothing and the exit does not flush (GameApp::CloseStore).
    bool IsDeleteKey = false;

    void Awake() override;
    // Runs the start-up routine. The start-up object does not run the
    // duplicate-instance check: its creation step stands in for it.
    void Start() override;
    void Update() override;

    engine::Routine InitClient();
    void InitLogic();
    void InitView();
    void UpdateView();
    void SaveData();
    void AStartScan();

    void OnApplicationFocus(bool focus);
    void OnApplicationQuit();

    // True once InitLogic has completed (the game reached Main).
    bool Started() const { return m_started; }
    // The managers in the order InitLogic initialised them (the names of InitSteps, as they ran).
    const std::vector<std::string>& InitOrder() const { return m_initOrder; }

private:
    bool m_started = false;
    std::vector<std::string> m_initOrder;
};
