/*
 * Makes the 16-byte keys of packages from three origins: hexadecimal text, a version number, or a
 * SHA-256 over bytes in memory or a file. Both digest routes end in FromDigest, so the same
 * content gives the same key whichever way it was read.
 */
#include "engine/assets/ContentHash.h"

#include <algorithm>
#include <fstream>
#include <vector>

#include "base/Crypto.h"

namespace engine {

namespace {

// One mebibyte, which bounds both the memory used for a file and the work done between two checks
// for a stop.
constexpr std::size_t READ_PIECE = 1 << 20;

// Keeps the first 16 of the 32 digest bytes.
ContentHash FromDigest(const std::vector<std::uint8_t>& digest) {
    std::array<std::uint8_t, ContentHash::SIZE> bytes{};
    std::copy_n(digest.begin(), std::min(digest.size(), bytes.size()), bytes.begin());
    return ContentHash(bytes);
}

}  // namespace

std::optional<ContentHash> ContentHash::FromHex(std::string_view hex) {
    if (hex.size() != SIZE * 2) {
        return std::nullopt;
    }
    std::array<std::uint8_t, SIZE> bytes{};
    for (std::size_t i = 0; i < SIZE; ++i) {
        const int high = base::HexDigitValue(hex[2 * i]);
        const int low = base::HexDigitValue(hex[2 * i + 1]);
        if (high < 0 || low < 0) {
            return std::nullopt;
        }
        // Two digits make one byte: "1f" is 1 * 16 + 15 = 31.
        bytes[i] = static_cast<std::uint8_t>(high * 16 + low);
    }
    return ContentHash(bytes);
}

ContentHash ContentHash::FromVersion(std::uint32_t version) {
    std::array<std::uint8_t, SIZE> bytes{};
    for (std::size_t i = 0; i < 4; ++i) {
        // The lowest byte goes last, so version 258 (0x0102) puts 2 in byte 15 and 1 in byte 14,
        // and its hexadecimal form ends in "0102".
        bytes[SIZE - 1 - i] = static_cast<std::uint8_t>(version >> (8 * i));
    }
    return ContentHash(bytes);
}

ContentHash ContentHash::Of(std::string_view bytes) {
    base::Sha256 digest;
    digest.Add(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
    return FromDigest(digest.Finish());
}

std::optional<ContentHash> ContentHash::OfFile(const std::filesystem::path& file, std::stop_token stop) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    base::Sha256 digest;
    std::vector<char> piece(READ_PIECE);
    while (in) {
        if (stop.stop_requested()) {
            return std::nullopt;
        }
        in.read(piece.data(), static_cast<std::streamsize>(piece.size()));
        const auto count = static_cast<std::size_t>(in.gcount());
        // The last read usually comes up short and fails the stream, yet its bytes count, so they
        // are added before the loop tests the stream again.
        digest.Add(std::span(reinterpret_cast<const std::uint8_t*>(piece.data()), count));
    }
    // Reaching the end also ends the loop; only bad() tells a real read error from it, and a
    // digest of half a file must not pass for the whole.
    if (in.bad()) {
        return std::nullopt;
    }
    return FromDigest(digest.Finish());
}

std::string ContentHash::Hex() const {
    return base::HexDigits(bytes);
}

bool ContentHash::IsZero() const {
    return std::all_of(bytes.begin(), bytes.end(), [](std::uint8_t byte) { return byte == 0; });
}

}  // namespace engine
