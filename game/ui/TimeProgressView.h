#pragma once
// TimeProgressView: one row of the main screen's timer column, the time left
// of one timed reward (automatic collection, speed boost, helicopter, train).
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/Control.h"
#include "game/ui/FlyRewardType.h"

class TimeProgressView : public ControlPanel {
public:
    TimeProgressView(ControlPanel* column, const char* child, FlyRewardType type)
        : ControlPanel(column, child), FLyType(type) {}

    FlyRewardType FLyType;
    bool IsShow = false;
    Control<engine::Image> imgIcon{this, "Icon"};
    Control<engine::Text> txtTime{this, "Text"};

    engine::GameObject* ItemGO() const { return gameObject(); }
    // Shows or hides the row with its time, and asks the left panel to lay out again.
    void Show(bool value);
    // The time left, "mm:ss" (hours when there are any).
    void Refresh();
    // Whole seconds left of this row's reward.
    int SecondsLeft() const;
};
