#pragma once
// FlyRewardProxy: the reward bubble that drifts across the top of the main
// screen ("Root/FlyReward"). When the boost manager says one is due, the
// bubble flies in, crosses from side to side (4 s flights, 3 s pauses) and
// leaves after 30 s; a tap hides it and opens the offer dialog.
//
// Positions are in bubble units local to the area: one unit is 110 canvas
// units, x to the right of the area's centre, y up. The area sits under the
// top strip, so the bubble crosses the upper part of the screen and enters
// and leaves beyond the side edges (x ±4 is 440 canvas units from the centre
// of a 720-wide canvas).
#include <vector>

#include "engine/core/Routine.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "game/core/Subscription.h"
#include "game/ui/Control.h"
#include "game/ui/FlyRewardType.h"

class FlyRewardProxy : public ControlPanel {
public:
    FlyRewardProxy(BaseWindow* window, std::string path);

    static constexpr float ANIM_TIME = 4.0f;
    static constexpr float WAIT_TIME = 3.0f;
    static constexpr float Z_POS = 99;
    static constexpr float REWARD_DISAPPEAR_TIME = 30.0f;
    // Canvas units per bubble unit.
    static constexpr float kUnit = 110;

    Control<engine::Button> btnReward{this, "Button"};
    // One look per reward, named "Bonus_1" (automatic collection), "Bonus_2" (boost), "Bonus_3" (cash).
    Control<engine::GameObject> rewardModels{this, "Button/fly"};
    Control<engine::GameObject> bonus1{this, "Button/fly/Bonus_1"};
    Control<engine::GameObject> bonus2{this, "Button/fly/Bonus_2"};
    Control<engine::GameObject> bonus3{this, "Button/fly/Bonus_3"};

    engine::Vector3 spawnPos{4, 0, Z_POS};
    engine::Vector3 repePos{2, 3, Z_POS};
    engine::Vector3 offsetPos{0, -1, 0};
    std::vector<engine::Vector3> posList{{2, 3, Z_POS}, {0, 0, 100}, {2, -3, Z_POS}};
    int dir = 1;
    float startTime = 0;
    // Leaving, or gone: no bubble has come yet, so the lifetime check waits for the first.
    bool isRecycle = true;
    engine::Tween moveTW;
    engine::Tween repeTW;
    engine::RoutineHandle coDelay;
    double reward = 0;
    FlyRewardType curRewardType = FlyRewardType::Coin;

    void InitCtrl();
    void OnOpen();
    void OnClose();
    // Every frame while the main window is active.
    void Tick();

    // A new bubble: the entry flight, and the reward chosen (nothing shown without income).
    void Show();
    // Announces HideFlyReward, stops every movement and hides the area.
    void Hide();
    void Recycle();
    void StopAnim();
    void OnRewardClick();

    // The 5-point crossing path from `start` to `end`, y raised by a fifth and wobbling.
    std::vector<engine::Vector3> GetMovePath(engine::Vector3 start, engine::Vector3 end) const;
    // The bubble's position in bubble units.
    engine::Vector3 BubblePos() const;
    engine::GameObject* Bubble() const;
    bool AreaActive() const;

private:
    void Reset();
    void RandomPos();
    void RepeMove();
    void RecycleMove();
    engine::Routine NextCrossing();
    void SetBubblePos(engine::Vector3 pos);
    std::vector<engine::Vector3> ToLocal(const std::vector<engine::Vector3>& points) const;

    Subscriptions m_subs;
};
