/*
 * Checks the block cipher, its CBC chaining, Base64, key derivation and the digests, partly
 * against published answers and partly by round trips. Hex turns expected values written as digits
 * into bytes, and Counting supplies predictable keys, vectors and texts, so the cipher tests give
 * the same result on each run. Damaged input is expected to come back as an empty result, not as
 * an exception.
 */
#include <gtest/gtest.h>

#include "base/Crypto.h"
#include "base/Rijndael.h"

namespace base {
namespace {

// Takes two digits per byte. The test i + 1 < size drops an odd last digit and needs no
// subtraction, so an empty text gives an empty vector. A pair that does not start with a hex digit
// makes std::stoi throw.
std::vector<std::uint8_t> Hex(std::string_view hex) {
    std::vector<std::uint8_t> bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        bytes.push_back(static_cast<std::uint8_t>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
    }
    return bytes;
}

// Byte i holds i, so values repeat after 255; the longest run asked for here is 100.
std::vector<std::uint8_t> Counting(std::size_t count) {
    std::vector<std::uint8_t> bytes(count);
    for (std::size_t i = 0; i < count; ++i) {
        bytes[i] = static_cast<std::uint8_t>(i);
    }
    return bytes;
}

TEST(Rijndael, WithA128BitBlockItIsAes) {
    // The published examples for 128-, 192- and 256-bit keys.
    const struct {
        std::size_t keyBytes;
        std::string_view cipher;
    } cases[] = {{16, "69c4e0d86a7b0430d8cdb78070b4c55a"},
                 {24, "dda97ca4864cdfe06eaf70a0ec0d7191"},
                 {32, "8ea2b7ca516745bfeafc49904b496089"}};
    for (const auto& test : cases) {
        // The second argument is the block size in bytes. The published examples use the key 00 01
        // 02 and so on, which is what Counting makes.
        auto cipher = Rijndael::Create(Counting(test.keyBytes), 16);
        ASSERT_TRUE(cipher);
        auto block = Hex("00112233445566778899aabbccddeeff");
        cipher->EncryptBlock(block);
        EXPECT_EQ(block, Hex(test.cipher));
        // Both directions work in place, so this undoes the ciphertext that was just compared.
        cipher->DecryptBlock(block);
        EXPECT_EQ(block, Hex("00112233445566778899aabbccddeeff"));
    }
}

TEST(Rijndael, AWideBlockRoundTripsAndChainsInCbc) {
    auto cipher = Rijndael::Create(Counting(32), 32);
    ASSERT_TRUE(cipher);
    // Each refusal changes one size and keeps the other at a value that works: first a 20-byte
    // key, then a 12-byte block.
    EXPECT_FALSE(Rijndael::Create(Counting(20), 32));
    EXPECT_FALSE(Rijndael::Create(Counting(32), 12));
    const auto vector = Counting(32);
    for (std::size_t length : {0, 1, 31, 32, 33, 100}) {
        const auto plain = Counting(length);
        const auto data = EncryptCbc(*cipher, vector, plain);
        // The lengths sit around the block edge: 31 bytes give 31 / 32 + 1 = 1 block, 32 give 2,
        // and 100 give 4, which is 128 bytes.
        EXPECT_EQ(data.size(), (length / 32 + 1) * 32) << "a whole block of padding when the text fills its blocks";
        EXPECT_EQ(DecryptCbc(*cipher, vector, data), plain);
    }
    // Two equal blocks of text encipher differently: each is chained to the one before.
    const std::vector<std::uint8_t> twice(64, 7);
    const auto data = EncryptCbc(*cipher, vector, twice);
    EXPECT_FALSE(std::equal(data.begin(), data.begin() + 32, data.begin() + 32));
}

TEST(Rijndael, DamagedOrMisshapenDataIsRefused) {
    auto cipher = Rijndael::Create(Counting(32), 32);
    const auto vector = Counting(32);
    const auto data = EncryptCbc(*cipher, vector, Bytes("{\"gems\":10}"));
    // In turn: 31 bytes are not a whole block, a 16-byte vector is shorter than the block, and
    // empty data has no block to hold the padding.
    EXPECT_FALSE(DecryptCbc(*cipher, vector, std::span(data).first(31)));
    EXPECT_FALSE(DecryptCbc(*cipher, std::span(vector).first(16), data));
    EXPECT_FALSE(DecryptCbc(*cipher, vector, {}));
    auto other = Rijndael::Create(Counting(16), 32);
    int accepted = 0;
    for (int trial = 1; trial <= 20; ++trial) {
        auto damaged = data;
        // The trial number is never 0, so the XOR always changes the byte. One changed byte
        // scrambles the whole decrypted block, yet its end may still look like padding by chance,
        // hence a small limit and not zero.
        damaged.back() ^= static_cast<std::uint8_t>(trial);
        accepted += DecryptCbc(*cipher, vector, damaged).has_value() ? 1 : 0;
    }
    EXPECT_LT(accepted, 3) << "a damaged last block almost never leaves a valid padding";
    // A wrong key can also hit a valid padding by chance, so this fails only if the original text
    // itself comes back.
    EXPECT_FALSE(DecryptCbc(*other, vector, EncryptCbc(*cipher, vector, Bytes("hello"))).has_value() &&
                 DecryptCbc(*other, vector, EncryptCbc(*cipher, vector, Bytes("hello"))) == Bytes("hello"));
}

TEST(Crypto, Base64IsStrict) {
    EXPECT_EQ(EncodeBase64(Bytes("Sunvara!")), "U3VudmFyYSE=");
    EXPECT_EQ(DecodeBase64("U3VudmFyYSE="), Bytes("Sunvara!"));
    EXPECT_EQ(DecodeBase64(""), std::vector<std::uint8_t>());
    // In order: missing padding, a space, characters outside the alphabet, padding in the middle,
    // nothing but padding, and a trailing line break.
    for (const char* bad : {"U3VudmFyYSE", "U3Vu dmFy", "{\"a\":1}", "U3=udmFy", "====", "U3VudmFyYSE=\n"}) {
        EXPECT_FALSE(DecodeBase64(bad)) << bad;
    }
}

TEST(Crypto, KeyDerivationAndDigestMatchTheirStandards) {
    // 20 bytes are exactly one SHA-1 output, so a single block is derived; the second line differs
    // only in its iteration count.
    EXPECT_EQ(DeriveKeySha1("password", Bytes("salt"), 1, 20), Hex("0c0420aeb2698345cf5eac70bf2d83c965ad8ee6"));
    EXPECT_EQ(DeriveKeySha1("password", Bytes("salt"), 2, 20), Hex("ea600e44311f192490414fa62d3027f05da0c066"));
    // MD5 digits come out in upper case and SHA-256 digits in lower case, which matters wherever
    // digests are compared as text.
    EXPECT_EQ(Md5Hex({}), "D41D8CD98F00B204E9800998ECF8427E");
    EXPECT_EQ(Md5Hex(Bytes("The quick brown fox jumps over the lazy dog")), "9E107D9D372BB6826BD81D3542A419D6");
    EXPECT_EQ(Sha256Hex(Bytes("abc")), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(HexDigits(Hex("00a5ff10")), "00a5ff10");
    EXPECT_EQ(HexDigits({}), "");
    EXPECT_NE(RandomBytes(32), RandomBytes(32));
}

}  // namespace
}  // namespace base
