#pragma once
// MainWindow: the resident window of the main screen, under the top strip.
// Its panels (top actions, bottom bar, flying rewards, hints) join it with
// the main screen; for now it is an empty full-screen window that tells the
// player, in the message tip, when progress cannot be saved (SaveProblem).
#include <string>

#include "game/core/Subscription.h"
#include "game/ui/BaseWindowWrapper.h"

class MainWindow : public BaseWindowWrapper<MainWindow> {
public:
    // The texts of the save problems (language keys), by engine::StoreProblem.
    static constexpr const char* kSaveUnreadable =
        "Your saved game cannot be read, so progress will not be kept";
    static constexpr const char* kSaveNewer =
        "Your saved game is from a newer version, so progress will not be kept";
    static constexpr const char* kSaveFailing = "The game cannot save, so progress will not be kept";
    // A sentence needs longer on screen than the usual tip.
    static constexpr float kSaveProblemSeconds = 6;
    // The language key for an engine::StoreProblem value; empty for None or an unknown value.
    static std::string SaveProblemKey(int problem);

    void InitMsg() override;
    void ClearMsg() override;

private:
    void OnSaveProblem(int problem);

    Subscriptions m_subs;
};
