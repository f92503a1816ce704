/*
 * Checks that Encrypter turns a text into Base64 and back under a pass phrase, and how it reports
 * input it cannot read. Tests take a stored text, damage it or build raw bytes of chosen lengths,
 * then compare the two ways of failing: a CipherError, or an empty optional for very short data.
 */
#include "base/Crypto.h"
#include "core/crypto/Encrypter.h"
#include "tests/core/CoreFixture.h"

namespace core::testing {
namespace {

using EncrypterTest = CoreTest;

constexpr std::string_view PHRASE = "Q2w3E4r5T6y7U8i9O0p1A2s3D4f5G6h7";

TEST_F(EncrypterTest, EachEncryptionIsFreshAndDecryptsToTheText) {
    const std::string text = R"({"progress": {"version": "1"}, "name": "Ilsa ☀"})";
    const std::string first = Encrypter::EncryptRijndael(text, PHRASE);
    const std::string second = Encrypter::EncryptRijndael(text, PHRASE);
    // Equal texts must give different results, so nothing may compare stored texts to see whether
    // the content changed.
    EXPECT_NE(first, second);
    EXPECT_EQ(Encrypter::DecryptRijndael(first, PHRASE), text);
    EXPECT_EQ(Encrypter::DecryptRijndael(second, PHRASE), text);
    EXPECT_TRUE(Encrypter::IsEncryptedFileContent(first, PHRASE));
    EXPECT_EQ(base::DecodeBase64(Encrypter::EncryptRijndael("", PHRASE))->size(), 96u)
        << "salt, vector and one block of padding";
    // An empty text deciphers to nothing that could be a document, so it does not count as
    // encrypted content despite its full 96 bytes.
    EXPECT_FALSE(Encrypter::IsEncryptedFileContent(Encrypter::EncryptRijndael("", PHRASE), PHRASE));
}

TEST_F(EncrypterTest, WhatCannotBeDecipheredThrowsAndShortDataGivesNothing) {
    const std::string stored = Encrypter::EncryptRijndael("{\"a\": 1}", PHRASE);
    std::string damaged = stored;
    // Four Base64 characters carry three bytes, so character 100 begins byte 75 of 96. Swapping to
    // the other of two valid letters guarantees a change while the text stays decodable.
    damaged[100] = damaged[100] == 'A' ? 'B' : 'A';
    for (const std::string& bad :
         {std::string(R"({"plain": "json"})"), damaged, base::EncodeBase64(std::vector<std::uint8_t>(40, 1)),
          base::EncodeBase64(std::vector<std::uint8_t>(64, 1)),
          base::EncodeBase64(std::vector<std::uint8_t>(64 + 20, 1))}) {
        EXPECT_THROW((void)Encrypter::DecryptRijndael(bad, PHRASE), CipherError) << bad;
        EXPECT_FALSE(Encrypter::IsEncryptedFileContent(bad, PHRASE));
    }
    // Another pass phrase fails its padding, or (rarely) gives bytes that are no document.
    try {
        const auto other = Encrypter::DecryptRijndael(stored, "Z9x8C7v6B5n4M3l2K1j0H9g8F7d6S5a4");
        EXPECT_NE(other, "{\"a\": 1}");
    } catch (const CipherError&) {
    }
    // Seven bytes give nullopt and a log line, while the 40 bytes above throw, so callers have to
    // handle both.
    EXPECT_EQ(Encrypter::DecryptRijndael(base::EncodeBase64(std::vector<std::uint8_t>(7, 1)), PHRASE), std::nullopt);
    EXPECT_TRUE(Logged("cannot be derived"));
}

}  // namespace
}  // namespace core::testing
