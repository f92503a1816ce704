/*
 * Makes digests and random names as hexadecimal text, two digits to a byte, so 32 bytes give 64
 * digits and 16 give 32.
 */
#include "server/Digest.h"

#include <cstddef>

#include "base/Crypto.h"

namespace server {

namespace {

constexpr std::size_t TOKEN_BYTES = 32;
constexpr std::size_t ID_BYTES = 16;

}  // namespace

std::string Sha256Hex(std::string_view text) {
    return base::Sha256Hex(base::ByteView(text));
}

std::string NewToken() {
    return base::HexDigits(base::RandomBytes(TOKEN_BYTES));
}

std::string NewId() {
    return base::HexDigits(base::RandomBytes(ID_BYTES));
}

}  // namespace server
