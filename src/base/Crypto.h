// Digests, key derivation, random bytes and Base64, from OpenSSL.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace base {

std::vector<std::uint8_t> Bytes(std::string_view text);
std::string Text(std::span<const std::uint8_t> bytes);
// The text's bytes where they lie, for what only reads them.
std::span<const std::uint8_t> ByteView(std::string_view text);

// Standard alphabet with "=" padding and no line breaks; decoding refuses anything else.
std::string EncodeBase64(std::span<const std::uint8_t> bytes);
std::optional<std::vector<std::uint8_t>> DecodeBase64(std::string_view text);

// PBKDF2 with HMAC-SHA1; nothing when OpenSSL refuses the parameters.
std::optional<std::vector<std::uint8_t>> DeriveKeySha1(std::string_view passPhrase, std::span<const std::uint8_t> salt,
                                                       int iterations, std::size_t length);

// Bytes from the system's cryptographic random generator.
std::vector<std::uint8_t> RandomBytes(std::size_t count);

// Two lower-case hexadecimal digits a byte.
std::string HexDigits(std::span<const std::uint8_t> bytes);
// The value of one hexadecimal digit of either case; -1 for any other character.
int HexDigitValue(char c);

// The MD5 digest as 32 upper-case hexadecimal digits. Both digests throw std::runtime_error when the library
// cannot make them.
std::string Md5Hex(std::span<const std::uint8_t> bytes);
// The SHA-256 digest as 64 lower-case hexadecimal digits.
std::string Sha256Hex(std::span<const std::uint8_t> bytes);

// SHA-256 over bytes given piece by piece, for files too large to hold at once.
class Sha256 {
public:
    Sha256();
    ~Sha256();
    Sha256(const Sha256&) = delete;
    Sha256& operator=(const Sha256&) = delete;

    void Add(std::span<const std::uint8_t> bytes);
    // The 32-byte digest of everything added; the object takes no more bytes afterwards.
    std::vector<std::uint8_t> Finish();

private:
    void* context;
};

}  // namespace base
