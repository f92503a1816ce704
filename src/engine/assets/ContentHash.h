// The 128-bit key of a content package: a digest of its bytes, or a key made from a version number alone. The
// package cache keeps each copy of a package under one, and the manifest names the digest each package must have.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>

namespace engine {

class ContentHash {
public:
    static constexpr std::size_t SIZE = 16;

    ContentHash() = default;
    explicit ContentHash(const std::array<std::uint8_t, SIZE>& bytes) : bytes(bytes) {}

    // 32 hexadecimal digits, either case; nothing for anything else.
    static std::optional<ContentHash> FromHex(std::string_view hex);
    // The key of a copy cached by version: the version in the last four bytes, the rest zero.
    static ContentHash FromVersion(std::uint32_t version);
    // The first half of the SHA-256 of the bytes.
    static ContentHash Of(std::string_view bytes);
    // The same over a file, read in pieces; nothing when it cannot be read or the stop was requested.
    static std::optional<ContentHash> OfFile(const std::filesystem::path& file, std::stop_token stop = {});

    // Lower-case hexadecimal.
    std::string Hex() const;
    bool IsZero() const;

    friend bool operator==(const ContentHash&, const ContentHash&) = default;

private:
    std::array<std::uint8_t, SIZE> bytes{};
};

}  // namespace engine
