/*
 * Arms, advances and fires pooled callbacks: AddDelay fills the first idle proxy or a new one, and
 * Update ticks them all. An empty action alone marks a proxy as idle, for firing, stopping and
 * reuse alike. The interval gate stands outside the pool and needs its own m_Update calls.
 */
#include "game/core/TimeDelayCtrl.h"

#include "engine/core/Time.h"

void TimeDelayProxy::SetData(float _time, std::function<void()> _action, bool _changeWorldStop) {
    action = std::move(_action);
    maxTime = _time;
    curTime = 0;
    changeWorldStop = _changeWorldStop;
    startFrame = engine::Time::frameCount();
}

void TimeDelayProxy::m_Update(float deltaTime) {
    if (!action || engine::Time::frameCount() == startFrame) return;
    curTime += deltaTime;
    if (curTime >= maxTime) {
        // Idle before the call, so a callback that adds a delay may reuse this proxy.
        auto call = std::move(action);
        // A moved-from std::function has no guaranteed content, so this line is what makes IsIdle
        // true.
        action = nullptr;
        curTime = 0;
        call();
    }
}

void TimeDelayProxy::Stop() {
    action = nullptr;
    curTime = 0;
}

void TimeDelayProxy::ChangeWorldStop() {
    if (action && changeWorldStop) Stop();
}

TimeDelayProxy* TimeDelayCtrl::GetDelay() {
    for (auto& proxy : delayList)
        if (proxy->IsIdle()) return proxy.get();
    // Each proxy is its own heap object, so pointers already handed out survive growth of the
    // vector.
    delayList.push_back(std::make_unique<TimeDelayProxy>());
    return delayList.back().get();
}

TimeDelayProxy* TimeDelayCtrl::AddDelay(float time, std::function<void()> action, bool changeWorldStop) {
    TimeDelayProxy* proxy = GetDelay();
    proxy->SetData(time, std::move(action), changeWorldStop);
    return proxy;
}

void TimeDelayCtrl::StopDelay(TimeDelayProxy* delay) {
    if (delay) delay->Stop();
}

void TimeDelayCtrl::ChangeWorldAllStop() {
    for (auto& proxy : delayList) proxy->ChangeWorldStop();
}

void TimeDelayCtrl::Update() {
    const float dt = engine::Time::deltaTime();
    // Index loop: a callback may add delays and grow the list.
    for (size_t i = 0; i < delayList.size(); ++i) delayList[i]->m_Update(dt);
}

void TimeIntervalProxy::m_Update(float deltaTime) {
    if (CanCheck) return;
    timer += deltaTime;
    if (timer >= interval) {
        // Time past the interval is dropped: with 1 s and 0.4 s frames the gate opens at 1.2 s.
        timer = 0;
        CanCheck = true;
    }
}
