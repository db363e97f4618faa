#include "game/economy/EconomyMath.h"

#include <cfenv>
#include <cmath>
#include <limits>
#include <set>
#include <string>

#include "engine/core/Log.h"

namespace {
std::set<std::string>& Reported() {
    static std::set<std::string> places;
    return places;
}
}  // namespace

double EconomyMath::RoundHalfEven(double value) {
    if (!std::isfinite(value)) return value;
    // nearbyint follows the current rounding mode; the game never changes it
    // from round-to-nearest-even, but make sure of it for this one call.
    const int mode = std::fegetround();
    if (mode != FE_TONEAREST) std::fesetround(FE_TONEAREST);
    const double rounded = std::nearbyint(value);
    if (mode != FE_TONEAREST) std::fesetround(mode);
    return rounded == 0 ? 0.0 : rounded;  // no "-0" in saves
}

double EconomyMath::Finite(double value, std::string_view where) {
    if (std::isfinite(value)) return value;
    const double result = std::isnan(value) ? 0.0
                          : value > 0       ? std::numeric_limits<double>::max()
                                            : -std::numeric_limits<double>::max();
    if (Reported().insert(std::string(where)).second)
        engine::Log::Error(
            "amount out of range in " + std::string(where) + ": " +
            (std::isnan(value) ? std::string("NaN") : std::string(value > 0 ? "+inf" : "-inf")) +
            ", kept at " + std::to_string(result));
    return result;
}

double EconomyMath::WholeAmount(double value, std::string_view where) {
    return RoundHalfEven(Finite(value, where));
}

double EconomyMath::Pow10(int n) {
    // std::pow(10.0, n) is exact for the representable powers with glibc, but
    // say so explicitly: table-driven exponents stay within [-308, 308] or saturate.
    if (n > 308) return std::numeric_limits<double>::infinity();
    if (n < -323) return 0;
    return std::pow(10.0, n);
}

void EconomyMath::ResetReports() {
    Reported().clear();
}
