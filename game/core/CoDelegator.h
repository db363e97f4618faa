#pragma once
// The routine runner every cooperative routine of the game runs on. It lives
// on the start-up object for the whole process.
#include <string>
#include <string_view>

#include "engine/core/Routine.h"
#include "game/core/SingletonMonoBehavior.h"

class CoDelegator : public SingletonMonoBehavior<CoDelegator> {
public:
    static const char* TypeName() { return "CoDelegator"; }

    // Starts `routine` (its first step runs at once); `name` allows stopping it by name.
    static engine::RoutineHandle Coroutine(engine::Routine routine, std::string name = {});
    static bool StopCoroutineEx(engine::RoutineHandle handle);
    static int StopCoroutineEx(std::string_view name);
    static bool IsRunning(engine::RoutineHandle handle);

    void OnDestroy() override;
};
