/*
 * Turns text into a self-contained encrypted string and back, given the pass phrase. Encryption
 * puts the salt and the vector in front of the ciphertext, and decryption cuts the pieces off by
 * the same fixed lengths, so sizes, order and iteration count must match on both sides or stored
 * texts become unreadable. DecryptRijndael tells kinds of failure apart; Decipher folds them into
 * an empty result.
 */
#include "core/crypto/Encrypter.h"

#include <span>

#include "base/Crypto.h"
#include "base/Log.h"
#include "base/Rijndael.h"

namespace core {

namespace {

constexpr std::size_t KEY_BYTES = 32;
constexpr std::size_t BLOCK_BYTES = 32;
// Below this a salt is refused by the key derivation.
constexpr std::size_t SHORTEST_SALT = 8;

base::Rijndael Cipher(std::span<const std::uint8_t> key) {
    auto cipher = base::Rijndael::Create(key, BLOCK_BYTES);
    if (!cipher) {
        throw CipherError("the cipher refuses the key");
    }
    return *cipher;
}

}  // namespace

// Serves for both the salt and the vector, so its 32 bytes must equal SALT_BYTES and VECTOR_BYTES,
// by which decryption cuts.
std::vector<std::uint8_t> Encrypter::Generate256BitsOfRandomEntropy() {
    return base::RandomBytes(32);
}

std::string Encrypter::EncryptRijndael(std::string_view plainText, std::string_view passPhrase) {
    // Both are drawn anew on each call, so encrypting the same text twice gives different results.
    const auto salt = Generate256BitsOfRandomEntropy();
    const auto vector = Generate256BitsOfRandomEntropy();
    const auto key = base::DeriveKeySha1(passPhrase, salt, ITERATIONS, KEY_BYTES);
    if (!key) {
        throw CipherError("the key cannot be derived");
    }
    const auto ciphertext = base::EncryptCbc(Cipher(*key), vector, base::ByteView(plainText));
    std::vector<std::uint8_t> stored;
    stored.reserve(salt.size() + vector.size() + ciphertext.size());
    stored.insert(stored.end(), salt.begin(), salt.end());
    stored.insert(stored.end(), vector.begin(), vector.end());
    stored.insert(stored.end(), ciphertext.begin(), ciphertext.end());
    return base::EncodeBase64(stored);
}

std::optional<std::string> Encrypter::DecryptRijndael(std::string_view cipherText, std::string_view passPhrase) {
    const auto data = base::DecodeBase64(cipherText);
    if (!data) {
        throw CipherError("the stored text is not Base64");
    }
    const std::span<const std::uint8_t> bytes(*data);
    // The length is clamped because taking more bytes than a span holds is undefined; short data
    // simply yields a short salt.
    const auto salt = bytes.first(std::min(bytes.size(), SALT_BYTES));
    const auto key =
        salt.size() >= SHORTEST_SALT ? base::DeriveKeySha1(passPhrase, salt, ITERATIONS, KEY_BYTES) : std::nullopt;
    if (!key) {
        base::Log::Error("The key of a save file cannot be derived: its salt is too short");
        return std::nullopt;
    }
    const auto vector = bytes.subspan(salt.size(), std::min(bytes.size() - salt.size(), VECTOR_BYTES));
    const auto ciphertext = bytes.subspan(salt.size() + vector.size());
    // With 40 bytes of data the salt takes 32, the vector gets 8 and nothing is left for the
    // ciphertext, so this throws.
    if (vector.size() != VECTOR_BYTES || ciphertext.empty()) {
        throw CipherError("the stored text is too short");
    }
    const auto plain = base::DecryptCbc(Cipher(*key), vector, ciphertext);
    if (!plain) {
        throw CipherError("the stored text does not decipher: damaged, or of another pass phrase");
    }
    return base::Text(*plain);
}

std::optional<std::string> Encrypter::Decipher(std::string_view fileContent, std::string_view passPhrase) {
    try {
        auto plain = DecryptRijndael(fileContent, passPhrase);
        // An encrypted empty text is reported like a failure.
        return plain && !plain->empty() ? plain : std::nullopt;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// Performs the full decryption and drops the text; a caller that needs the text as well can call
// Decipher once instead.
bool Encrypter::IsEncryptedFileContent(std::string_view fileContent, std::string_view passPhrase) {
    return Decipher(fileContent, passPhrase).has_value();
}

}  // namespace core
