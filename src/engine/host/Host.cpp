/*
 * Derives bounded random numbers from the 64-bit Random() that each host supplies.
 */
#include "engine/host/Host.h"

namespace engine {

double Host::RandomUnit() {
    constexpr int MANTISSA_BITS = 53;
    return static_cast<double>(Random() >> (64 - MANTISSA_BITS)) * 0x1.0p-53;
}

int Host::RandomRange(int low, int high) {
    if (high <= low) {
        return low;
    }
    // Widened first because high minus low can exceed an int.
    const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(high) - low);
    return static_cast<int>(low + static_cast<std::int64_t>(Random() % span));
}

}  // namespace engine
