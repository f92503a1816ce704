#include "server/Digest.h"

#include <array>
#include <cstdint>
#include <span>

#include <openssl/sha.h>

#include "base/Crypto.h"

namespace server {

namespace {

constexpr std::size_t TOKEN_BYTES = 32;
constexpr std::size_t ID_BYTES = 16;

std::string Hex(std::span<const std::uint8_t> bytes) {
    constexpr std::string_view DIGITS = "0123456789abcdef";
    std::string text;
    text.reserve(bytes.size() * 2);
    for (const std::uint8_t byte : bytes) {
        text += DIGITS[byte >> 4];
        text += DIGITS[byte & 0x0F];
    }
    return text;
}

}  // namespace

std::string Sha256Hex(std::string_view text) {
    std::array<std::uint8_t, SHA256_DIGEST_LENGTH> digest{};
    SHA256(reinterpret_cast<const unsigned char*>(text.data()), text.size(), digest.data());
    return Hex(digest);
}

std::string NewToken() {
    return Hex(base::RandomBytes(TOKEN_BYTES));
}

std::string NewId() {
    return Hex(base::RandomBytes(ID_BYTES));
}

}  // namespace server
