#include "tools/content/builder/Hash.h"

#include <fmt/format.h>

namespace content {

namespace {
constexpr std::uint64_t FNV_PRIME = 0x100000001b3ULL;
}

Hash& Hash::Add(std::string_view bytes) {
    // The length goes in first, so that ("ab", "c") and ("a", "bc") differ.
    for (std::size_t length = bytes.size(), i = 0; i < sizeof(length); ++i) {
        state = (state ^ ((length >> (8 * i)) & 0xFF)) * FNV_PRIME;
    }
    for (const char c : bytes) {
        state = (state ^ static_cast<unsigned char>(c)) * FNV_PRIME;
    }
    return *this;
}

std::string Hash::Hex() const {
    return fmt::format("{:016x}", state);
}

}  // namespace content
