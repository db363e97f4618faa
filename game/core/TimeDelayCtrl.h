#pragma once
// Pooled delayed calls: AddDelay hands out a proxy that fires its callback
// after some seconds of game time and then becomes idle for reuse.
#include <functional>
#include <memory>
#include <vector>

#include "game/core/SingletonMonoBehavior.h"

class TimeDelayProxy {
public:
    float curTime = 0;
    float maxTime = 0;
    std::function<void()> action;
    bool changeWorldStop = false;
    // The frame the call was made in: its time starts with the next frame, so
    // a call made before or after the scheduler's tick in a frame waits as long.
    long long startFrame = -1;

    void SetData(float _time, std::function<void()> _action, bool _changeWorldStop);
    void m_Update(float deltaTime);
    void Stop();
    void ChangeWorldStop();
    bool IsIdle() const { return !action; }
};

class TimeDelayCtrl : public SingletonMonoBehavior<TimeDelayCtrl> {
public:
    static const char* TypeName() { return "TimeDelayCtrl"; }

    // The proxy stays valid after it fires and is handed to a later caller:
    // do not stop a proxy after its own callback ran.
    TimeDelayProxy* AddDelay(float time, std::function<void()> action, bool changeWorldStop = false);
    void StopDelay(TimeDelayProxy* delay);
    // The factory view is being cleared: drop every pending call marked changeWorldStop.
    void ChangeWorldAllStop();

    void Update() override;
    size_t Count() const { return delayList.size(); }

private:
    TimeDelayProxy* GetDelay();
    std::vector<std::unique_ptr<TimeDelayProxy>> delayList;
};

// A gate that opens every `interval` seconds; the owner clears CanCheck after its periodic work.
class TimeIntervalProxy {
public:
    TimeIntervalProxy(float _interval, bool startCheck) : interval(_interval), CanCheck(startCheck) {}
    void m_Update(float deltaTime);

    float interval = 0;
    float timer = 0;
    bool CanCheck = false;
};
