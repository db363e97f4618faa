/*
 * Flies a clickable reward bubble around its area and picks the reward it offers. Show restarts
 * the flight through Reset, chooses the type and activates the area; the first tween leads to
 * RepeMove, which crosses the area and schedules the next crossing through NextCrossing. Once the
 * time is up, Tick sends the bubble out with RecycleMove, which ends in Hide, while a click hides
 * it at once and opens the offer. The two tweens and coDelay share one bubble, so StopAnim has to
 * end all of them before another movement starts.
 */
#include "game/ui/FlyRewardProxy.h"

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/tween/Tweens.h"
#include "game/core/CoDelegator.h"
#include "game/core/Send.h"
#include "game/economy/BoostMgr.h"
#include "game/economy/FactoryMgr.h"
#include "game/economy/UpgradeMgr.h"
#include "game/ui/WindowMgr.h"

FlyRewardProxy::FlyRewardProxy(BaseWindow* window, std::string path) : ControlPanel(window, std::move(path)) {
    // All positions get the same shift, so repePos can still be compared with the entries of
    // posList in RandomPos.
    spawnPos = spawnPos + offsetPos;
    repePos = repePos + offsetPos;
    for (engine::Vector3& p : posList) p = p + offsetPos;
}

void FlyRewardProxy::InitCtrl() {
    SetBubblePos(spawnPos);
}

void FlyRewardProxy::OnOpen() {
    if (engine::GameObject* area = gameObject()) area->SetActive(true);
    if (btnReward) btnReward->onClick.AddListener([this] { OnRewardClick(); }, this);
    m_subs.Add(Send::RegisterMsg<SendType::ShowFlyReward, &FlyRewardProxy::Show>(this));
}

// StopAnim is not called here, so closing the panel hides the area without cancelling a flight
// under way.
void FlyRewardProxy::OnClose() {
    if (engine::GameObject* area = gameObject()) area->SetActive(false);
    if (btnReward) btnReward->onClick.RemoveListeners(this);
    m_subs.Clear();
}

engine::GameObject* FlyRewardProxy::Bubble() const {
    return btnReward ? btnReward->gameObject() : nullptr;
}

bool FlyRewardProxy::AreaActive() const {
    const engine::GameObject* area = gameObject();
    return area && area->activeSelf();
}

engine::Vector3 FlyRewardProxy::BubblePos() const {
    const engine::GameObject* bubble = Bubble();
    if (!bubble) return {};
    const engine::Vector3 local = bubble->transform().localPosition();
    // Reverses the scaling of SetBubblePos, but z comes from Z_POS because the local z is written
    // as 0.
    return {local.x / kUnit, local.y / kUnit, Z_POS};
}

void FlyRewardProxy::SetBubblePos(engine::Vector3 pos) {
    if (engine::GameObject* bubble = Bubble())
        bubble->transform().SetLocalPosition({pos.x * kUnit, pos.y * kUnit, 0});
}

std::vector<engine::Vector3> FlyRewardProxy::ToLocal(const std::vector<engine::Vector3>& points) const {
    std::vector<engine::Vector3> local;
    local.reserve(points.size());
    for (const engine::Vector3& p : points) local.push_back({p.x * kUnit, p.y * kUnit, 0});
    return local;
}

void FlyRewardProxy::Tick() {
    engine::GameObject* area = gameObject();
    if (!area) return;
    if (BoostMgr::Instance().IsShowFly && !area->activeSelf()) {
        // Hidden with the main window in mid-flight: carry on where it was.
        if (moveTW.IsActive() && repeTW.IsActive())
            area->SetActive(true);
        else
            Show();
    }
    if (area->activeSelf() && !isRecycle &&
        engine::Time::time() - static_cast<double>(startTime) >= REWARD_DISAPPEAR_TIME) {
        // Latched so that the return starts once; otherwise later ticks would stop and restart it
        // until the bubble got out. Reset clears it.
        isRecycle = true;
        // Also cancels the waiting NextCrossing, which would otherwise start a new crossing during
        // the return.
        StopAnim();
        RecycleMove();
    }
}

void FlyRewardProxy::Show() {
    Reset();
    const FactoryMgr& factories = FactoryMgr::Instance();
    const double income = factories.FactorysPerSecondIncome();
    // The negated test also catches NaN. Reset has already run, but the reward and its type stay
    // as they were and the area is not activated.
    if (!(income > 0)) return;
    // Coin is always on offer, so the list is never empty; with the boost open and auto collect
    // off it holds Coin and AutoCollect, and the index drawn is 0 or 1.
    std::vector<FlyRewardType> candidates{FlyRewardType::Coin};
    if (!factories.BoostOpen) candidates.push_back(FlyRewardType::Boost);
    if (!factories.AutoCollect) candidates.push_back(FlyRewardType::AutoCollect);
    curRewardType =
        candidates[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(candidates.size())))];
    const char* look = "Bonus_3";
    switch (curRewardType) {
        case FlyRewardType::Coin:
            // An income of 10 with a FreeCash profit of 0.5 gives 10 * 300 * 1.5 = 4500.
            reward = income * 300.0 *
                     (1.0 + static_cast<double>(UpgradeMgr::Instance().GetProfit(ProfitType::FreeCash,
                                                                                 factories.CurFactoryID())));
            look = "Bonus_3";
            break;
        case FlyRewardType::Boost:
            look = "Bonus_2";  // the cash amount of an earlier bubble is kept, unused
            break;
        default:
            reward = 0;
            look = "Bonus_1";
            break;
    }
    // Models are matched by object name, so one renamed in the template would stay hidden.
    for (engine::GameObject* model : {bonus1.get(), bonus2.get(), bonus3.get()})
        if (model) model->SetActive(model->name == look);
    if (engine::GameObject* area = gameObject()) area->SetActive(true);
}

void FlyRewardProxy::Hide() {
    Send::SendMsg<SendType::HideFlyReward>();
    StopAnim();
    if (engine::GameObject* area = gameObject()) area->SetActive(false);
}

void FlyRewardProxy::Recycle() {
    StopAnim();
    RecycleMove();
}

void FlyRewardProxy::StopAnim() {
    moveTW.Kill();
    repeTW.Kill();
    if (coDelay) {
        CoDelegator::StopCoroutineEx(coDelay);
        coDelay = {};
    }
}

void FlyRewardProxy::OnRewardClick() {
    // Leaves reward and curRewardType untouched, so they still describe this bubble when the
    // dialog opens.
    Hide();
    // The offer dialog takes the reward and its type when it comes.
    WindowMgr::Instance().OpenWindow("FlyRewardWindow");
}

void FlyRewardProxy::RandomPos() {
    // A single point could never differ from itself and the loop below would not end; for the same
    // reason posList needs at least two different points.
    if (posList.size() < 2) return;
    engine::Vector3 next = repePos;
    while (next == repePos)
        next = posList[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(posList.size())))];
    repePos = next;
}

void FlyRewardProxy::Reset() {
    StopAnim();
    RandomPos();
    isRecycle = false;
    SetBubblePos(spawnPos);
    startTime = static_cast<float>(engine::Time::time());
    // RepeMove flips this before use, so the first crossing after Reset flies with -1.
    dir = 1;
    engine::GameObject* bubble = Bubble();
    if (!bubble) return;
    moveTW = engine::Tweens::LocalMove(bubble, {repePos.x * kUnit, repePos.y * kUnit, 0}, 2.0f)
                 .SetEase(engine::Ease::InOutQuad)
                 .OnComplete([this] {
                     moveTW = {};
                     RepeMove();
                 });
}

// Builds five points: the start with y scaled by 1.2, three steps of a fifth of the distance each,
// and the end. From x 0 to 10 at y 1 the x values are 0, 2, 4, 6 and 10, and the middle points
// swing above, below and above y 1.2 by 0.05 to 0.15.
std::vector<engine::Vector3> FlyRewardProxy::GetMovePath(engine::Vector3 start, engine::Vector3 end) const {
    std::vector<engine::Vector3> path;
    path.reserve(5);
    const float y = start.y * 1.2f;
    path.push_back({start.x, y, start.z});
    float x = start.x;
    for (int i = 1; i <= 3; ++i) {
        x += (end.x - start.x) / 5;
        const float wobble =
            (i % 2 == 1) ? engine::Random::Range(0.05f, 0.15f) : -engine::Random::Range(0.05f, 0.15f);
        path.push_back({x, y + wobble, Z_POS});
    }
    path.push_back(end);
    return path;
}

void FlyRewardProxy::RepeMove() {
    engine::GameObject* bubble = Bubble();
    if (!bubble) return;
    RandomPos();
    dir = -dir;
    // The sign of dir mirrors the target on alternate crossings: a point at x 4 is flown to at -4
    // when dir is -1.
    const engine::Vector3 end{repePos.x * static_cast<float>(dir), repePos.y, repePos.z};
    repeTW = engine::Tweens::LocalPath(bubble, ToLocal(GetMovePath(BubblePos(), end)), ANIM_TIME, 10)
                 .SetEase(engine::Ease::InOutQuad)
                 .OnComplete([this] { repeTW = {}; });
    coDelay = CoDelegator::Coroutine(NextCrossing(), "FlyRewardProxy.NextCrossing");
}

engine::Routine FlyRewardProxy::NextCrossing() {
    // The wait starts together with the crossing tween, so it covers the flight and then the
    // pause.
    co_yield engine::WaitSeconds{ANIM_TIME + WAIT_TIME};
    // Must come before RepeMove, which stores the next routine here; clearing it afterwards would
    // lose that handle and StopAnim could not stop the routine.
    coDelay = {};
    RepeMove();
}

void FlyRewardProxy::RecycleMove() {
    engine::GameObject* bubble = Bubble();
    if (!bubble) return;
    // dir is kept, so the bubble leaves on the side it last flew to: with spawnPos.x 8 and dir -1
    // it ends at -8.
    const engine::Vector3 end{spawnPos.x * static_cast<float>(dir), spawnPos.y, spawnPos.z};
    repeTW = engine::Tweens::LocalPath(bubble, ToLocal(GetMovePath(BubblePos(), end)), 2.0f, 10)
                 .SetEase(engine::Ease::InOutQuad)
                 .OnComplete([this] {
                     // Emptied before Hide, whose StopAnim would otherwise kill the tween that is
                     // running this callback.
                     repeTW = {};
                     Hide();
                 });
}
