// The cipher of the local save files: Rijndael with a 256-bit block and key, CBC mode and PKCS#7 padding, the
// key derived from the pass phrase with PBKDF2-HMAC-SHA1 (14 iterations) over a fresh salt. The stored text is
// Base64 of the salt, the vector and the ciphertext. Each file's owner reads and writes the file itself.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace core {

// A stored text that cannot be deciphered: not Base64, misshapen, or of another pass phrase.
class CipherError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Encrypter {
public:
    static constexpr std::size_t SALT_BYTES = 32;
    static constexpr std::size_t VECTOR_BYTES = 32;
    static constexpr int ITERATIONS = 14;

    static std::string EncryptRijndael(std::string_view plainText, std::string_view passPhrase);
    // The plaintext; nothing, with the error logged, when the key cannot be derived (fewer than 8 bytes of
    // data); throws CipherError for anything else that cannot be deciphered.
    static std::optional<std::string> DecryptRijndael(std::string_view cipherText, std::string_view passPhrase);
    // The non-empty text the stored one deciphers to; nothing on any failure, so that a caller can read a text
    // that does not decipher as it stands.
    static std::optional<std::string> Decipher(std::string_view fileContent, std::string_view passPhrase);
    // The text deciphers to a non-empty text; false on any failure.
    static bool IsEncryptedFileContent(std::string_view fileContent, std::string_view passPhrase);
    static std::vector<std::uint8_t> Generate256BitsOfRandomEntropy();
};

}  // namespace core
