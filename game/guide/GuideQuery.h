#pragma once
// What the camera and the main screen ask of the tutorial. The tutorial
// (GuideMgr) plugs in here: until it exists there is no step in progress and
// every step counts as complete, so the camera is free and the main screen's
// buttons and dock arrows show as they do for a player past the tutorial.
#include <optional>

#include "game/guide/GuideType.h"

struct GuideQuery {
    // The step in progress (GuideMgr.CurGuide), none when no step runs.
    static std::optional<GuideType> CurrentStep() { return std::nullopt; }
    static bool HasCurrentStep() { return CurrentStep().has_value(); }
    // GuideMgr.IsAllComplete.
    static bool IsAllComplete() { return true; }
    // The step's saved state is Complete (GuideMgr.GetGuideItem(type).IsComplete()).
    static bool IsComplete(GuideType) { return true; }
    // GuideMgr.TryToCompleteGuide: the player did what the step asks for elsewhere in the game.
    static void TryToCompleteGuide(GuideType) {}
    // GuideMgr.InGuideCanClickBtn: a guarded button ignores its press while the
    // step of its type runs and its pointing hand is not up yet (no hand here).
    static bool InGuideCanClickBtn(GuideType type) { return CurrentStep() != type; }
};
