#pragma once
// Shared by the fuzz targets (libFuzzer entry points, one executable each).
//
//   QuietLog()   the game's log keeps nothing on stderr and in memory between
//                inputs: a damaged input is logged many times, and the fuzzer's
//                own output must stay readable
//   Check(c, m)  a property that must hold: aborts with `m`, so the fuzzer
//                records the input as a crash
#include <cstdio>
#include <cstdlib>

#include "engine/core/Log.h"

namespace fuzz {

inline void QuietLog() {
    // One above the highest level: nothing is echoed.
    engine::Log::SetEchoLevel(static_cast<engine::LogLevel>(static_cast<int>(engine::LogLevel::Error) + 1));
    engine::Log::Clear();
}

inline void Check(bool condition, const char* message) {
    if (condition) return;
    std::fprintf(stderr, "fuzz property failed: %s\n", message);
    std::abort();
}

}  // namespace fuzz
