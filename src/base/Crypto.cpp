/*
 * Wraps OpenSSL's EVP calls in functions that take and return standard containers, and turns their
 * status codes into an empty optional or an exception. Malformed Base64 and refused derivation
 * parameters come back as nothing, while a missing digest or a failed random generator throws. The
 * one-shot digests share DigestHex and differ in algorithm and letter case. Sha256 instead keeps
 * an OpenSSL context from its constructor to its destructor: Add feeds it piece by piece, then
 * Finish is called once.
 */
#include "base/Crypto.h"

#include <array>
#include <stdexcept>

#include <openssl/evp.h>
#include <openssl/rand.h>

namespace base {

// The span borrows the text's memory, so the text has to outlive it and must not be reallocated
// while the span is in use.
std::span<const std::uint8_t> ByteView(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

std::vector<std::uint8_t> Bytes(std::string_view text) {
    const auto bytes = ByteView(text);
    return {bytes.begin(), bytes.end()};
}

std::string Text(std::span<const std::uint8_t> bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

std::string EncodeBase64(std::span<const std::uint8_t> bytes) {
    // Three bytes become four characters and a started group is filled up to four: 4 bytes need 4
    // * ((4 + 2) / 3) = 8. EVP_EncodeBlock also writes a closing zero, which lands on the string's
    // own terminator.
    std::string encoded(4 * ((bytes.size() + 2) / 3), '\0');
    const int written =
        EVP_EncodeBlock(reinterpret_cast<unsigned char*>(encoded.data()), bytes.data(), static_cast<int>(bytes.size()));
    encoded.resize(static_cast<std::size_t>(written));
    return encoded;
}

namespace {

// Built at compile time. '=' is left out, so a padding sign anywhere but in the last places fails
// the check in DecodeBase64.
constexpr std::array<bool, 256> BASE64_CHARACTERS = [] {
    std::array<bool, 256> characters{};
    for (const char c : std::string_view("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/")) {
        characters[static_cast<unsigned char>(c)] = true;
    }
    return characters;
}();

// One lookup and no branch a character: the stored texts are long and their characters random.
bool AllBase64Characters(std::string_view text) {
    bool all = true;
    for (const char c : text) {
        // The cast keeps a character above 127, negative where char is signed, from indexing
        // before the table.
        all &= BASE64_CHARACTERS[static_cast<unsigned char>(c)];
    }
    return all;
}

}  // namespace

std::optional<std::vector<std::uint8_t>> DecodeBase64(std::string_view text) {
    if (text.size() % 4 != 0) {
        return std::nullopt;
    }
    const std::size_t padding = text.ends_with("==") ? 2 : text.ends_with('=') ? 1 : 0;
    // EVP_DecodeBlock skips blanks at the ends of its input, so the alphabet is checked first to
    // have them refused.
    if (!AllBase64Characters(text.substr(0, text.size() - padding))) {
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes(text.size() / 4 * 3);
    const int written = EVP_DecodeBlock(bytes.data(), reinterpret_cast<const unsigned char*>(text.data()),
                                        static_cast<int>(text.size()));
    if (written < 0) {
        return std::nullopt;
    }
    // OpenSSL counts padding as zero bytes in its result: "QQ==" gives written = 3, and 3 - 2
    // leaves the one real byte.
    bytes.resize(static_cast<std::size_t>(written) - padding);
    return bytes;
}

std::optional<std::vector<std::uint8_t>> DeriveKeySha1(std::string_view passPhrase, std::span<const std::uint8_t> salt,
                                                       int iterations, std::size_t length) {
    std::vector<std::uint8_t> key(length);
    if (PKCS5_PBKDF2_HMAC_SHA1(passPhrase.data(), static_cast<int>(passPhrase.size()), salt.data(),
                               static_cast<int>(salt.size()), iterations, static_cast<int>(length), key.data()) != 1) {
        return std::nullopt;
    }
    return key;
}

std::vector<std::uint8_t> RandomBytes(std::size_t count) {
    std::vector<std::uint8_t> bytes(count);
    if (RAND_bytes(bytes.data(), static_cast<int>(count)) != 1) {
        // Throwing keeps the zero-filled buffer from being taken for random bytes.
        throw std::runtime_error("the system's random generator failed");
    }
    return bytes;
}

namespace {

constexpr std::string_view LOWER_DIGITS = "0123456789abcdef";
constexpr std::string_view UPPER_DIGITS = "0123456789ABCDEF";

std::string Hex(std::span<const std::uint8_t> bytes, std::string_view digits) {
    std::string hex;
    hex.reserve(bytes.size() * 2);
    for (const std::uint8_t byte : bytes) {
        // The high half comes first: 0x4F gives '4', then 'F' or 'f' depending on the digits
        // passed.
        hex += digits[byte >> 4];
        hex += digits[byte & 0x0F];
    }
    return hex;
}

std::string DigestHex(std::span<const std::uint8_t> bytes, const EVP_MD* kind, std::string_view digits) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    // A library without the digest (a restricted build) fails here; an empty text would read as a fingerprint.
    if (kind == nullptr || EVP_Digest(bytes.data(), bytes.size(), digest, &length, kind, nullptr) != 1) {
        throw std::runtime_error("the digest is not available");
    }
    return Hex({digest, length}, digits);
}

}  // namespace

std::string HexDigits(std::span<const std::uint8_t> bytes) {
    return Hex(bytes, LOWER_DIGITS);
}

int HexDigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string Md5Hex(std::span<const std::uint8_t> bytes) {
    return DigestHex(bytes, EVP_md5(), UPPER_DIGITS);
}

std::string Sha256Hex(std::span<const std::uint8_t> bytes) {
    return DigestHex(bytes, EVP_sha256(), LOWER_DIGITS);
}

Sha256::Sha256() : context(EVP_MD_CTX_new()) {
    // The destructor does not run for an object whose constructor throws, so the context is freed
    // here first. EVP_MD_CTX_free accepts null, which covers a failed allocation.
    if (context == nullptr || EVP_DigestInit_ex(static_cast<EVP_MD_CTX*>(context), EVP_sha256(), nullptr) != 1) {
        EVP_MD_CTX_free(static_cast<EVP_MD_CTX*>(context));
        throw std::runtime_error("SHA-256 is not available");
    }
}

Sha256::~Sha256() {
    EVP_MD_CTX_free(static_cast<EVP_MD_CTX*>(context));
}

void Sha256::Add(std::span<const std::uint8_t> bytes) {
    EVP_DigestUpdate(static_cast<EVP_MD_CTX*>(context), bytes.data(), bytes.size());
}

std::vector<std::uint8_t> Sha256::Finish() {
    // The buffer has room for OpenSSL's largest digest and is cut to the 32 bytes SHA-256 reports.
    std::vector<std::uint8_t> digest(EVP_MAX_MD_SIZE);
    unsigned int length = 0;
    EVP_DigestFinal_ex(static_cast<EVP_MD_CTX*>(context), digest.data(), &length);
    digest.resize(length);
    return digest;
}

}  // namespace base
