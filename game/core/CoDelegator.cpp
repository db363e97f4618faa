/*
 * Forwards starting, stopping and querying routines to the engine's main runner, naming this
 * singleton as the owner of those it starts.
 */
#include "game/core/CoDelegator.h"

engine::RoutineHandle CoDelegator::Coroutine(engine::Routine routine, std::string name) {
    return engine::RoutineRunner::Main().Start(std::move(routine), std::move(name), Instance());
}

bool CoDelegator::StopCoroutineEx(engine::RoutineHandle handle) {
    return engine::RoutineRunner::Main().Stop(handle);
}

int CoDelegator::StopCoroutineEx(std::string_view name) {
    return engine::RoutineRunner::Main().Stop(name);
}

bool CoDelegator::IsRunning(engine::RoutineHandle handle) {
    return engine::RoutineRunner::Main().IsRunning(handle);
}

// Coroutine passes Instance() as the owner, so stopping by owner needs no list of handles here.
void CoDelegator::OnDestroy() {
    engine::RoutineRunner::Main().StopOwner(this);
}
