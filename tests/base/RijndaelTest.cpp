// The table-driven cipher held to a byte-wise Rijndael written step by step as the cipher is defined: on random
// keys and blocks for every block and key length, and over whole chained texts.
#include <random>

#include <gtest/gtest.h>

#include "base/Rijndael.h"

namespace base {
namespace {

using Data = std::vector<std::uint8_t>;

// Doubles a value in the cipher's field of 256 elements: a bit shifted out at the top is folded
// back with 0x1B. So 0x57 gives 0xAE, and 0xAE gives 0x5C ^ 0x1B = 0x47.
std::uint8_t Times2(std::uint8_t a) {
    return static_cast<std::uint8_t>((a << 1) ^ ((a & 0x80) != 0 ? 0x1B : 0));
}

// Multiplies by shifting and adding, where adding is exclusive or: a doubles for each bit of b and
// is taken in where the bit is set. 0x57 times 3 is 0x57 ^ 0xAE = 0xF9.
std::uint8_t Product(std::uint8_t a, std::uint8_t b) {
    std::uint8_t product = 0;
    for (; b != 0; b >>= 1, a = Times2(a)) {
        if ((b & 1) != 0) product ^= a;
    }
    return product;
}

// The longer of block and key sets the number of rounds: 10, 12 or 14 for 16, 24 or 32 bytes. The
// initialiser of rounds reads columns, so columns must stay declared first, and the boxes must be
// made before the key is expanded, which substitutes through them.
class ReferenceRijndael {
public:
    ReferenceRijndael(const Data& key, std::size_t blockBytes)
        : columns(blockBytes / 4), rounds(std::max(columns, key.size() / 4) + 6) {
        MakeBoxes();
        ExpandKey(key);
    }

    Data Encrypt(Data block) const {
        AddRoundKey(block, 0);
        for (std::size_t round = 1; round <= rounds; ++round) {
            for (auto& byte : block) byte = box[byte];
            ShiftRows(block, false);
            // The last round leaves the columns unmixed, and Decrypt matches this by not unmixing
            // after its last key.
            if (round != rounds) MixColumns(block, {2, 3, 1, 1});
            AddRoundKey(block, round);
        }
        return block;
    }

    Data Decrypt(Data block) const {
        AddRoundKey(block, rounds);
        // The condition decrements before the body runs, so with 10 rounds the body sees 9 down to
        // 0. Key 10 was already added above, and key 0 is the one Encrypt adds before its first
        // round.
        for (std::size_t round = rounds; round-- > 0;) {
            ShiftRows(block, true);
            for (auto& byte : block) byte = inverseBox[byte];
            AddRoundKey(block, round);
            if (round != 0) MixColumns(block, {14, 11, 13, 9});
        }
        return block;
    }

private:
    void MakeBoxes() {
        for (int value = 0; value < 256; ++value) {
            std::uint8_t inverse = 0;
            // Finds the multiplicative inverse by trying all candidates. Zero has none and keeps
            // 0, which makes box[0] 0x63.
            for (int candidate = 1; value != 0 && candidate < 256; ++candidate) {
                if (Product(static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(candidate)) == 1) {
                    inverse = static_cast<std::uint8_t>(candidate);
                }
            }
            std::uint8_t result = 0x63;
            for (int bit = 0; bit < 8; ++bit) {
                int sum = 0;
                // Each result bit sums five bits of the inverse, counted round the byte. For value
                // 1 the inverse is 1, which sets bits 0 to 4, so the result is 0x63 ^ 0x1F = 0x7C.
                for (int offset : {0, 4, 5, 6, 7}) sum ^= (inverse >> ((bit + offset) % 8)) & 1;
                result = static_cast<std::uint8_t>(result ^ (sum << bit));
            }
            box[static_cast<std::size_t>(value)] = result;
            inverseBox[result] = static_cast<std::uint8_t>(value);
        }
    }

    // The schedule starts as the key itself and grows by one four-byte word at a time until it
    // holds a block-sized key for each round and one more. A 16-byte block and key need 4 * 11 =
    // 44 words.
    void ExpandKey(const Data& key) {
        const std::size_t keyWords = key.size() / 4;
        schedule = key;
        std::uint8_t constant = 1;
        for (std::size_t i = keyWords; i < columns * (rounds + 1); ++i) {
            // A copy, since the word is changed below while the schedule must keep the original.
            Data word(schedule.end() - 4, schedule.end());
            if (i % keyWords == 0) {
                std::rotate(word.begin(), word.begin() + 1, word.end());
                for (auto& byte : word) byte = box[byte];
                word[0] ^= constant;
                // The constant can pass 0x80 and then goes on with 0x1B: a 32-byte block with a
                // 16-byte key takes 29 of them.
                constant = Times2(constant);
            } else if (keyWords > 6 && i % keyWords == 4) {
                // Reached with 32-byte keys alone, where keyWords is 8: the word in the middle of
                // each group is substituted too, without rotation or constant.
                for (auto& byte : word) byte = box[byte];
            }
            for (std::size_t b = 0; b < 4; ++b) schedule.push_back(schedule[4 * (i - keyWords) + b] ^ word[b]);
        }
    }

    void AddRoundKey(Data& block, std::size_t round) const {
        for (std::size_t i = 0; i < block.size(); ++i) block[i] ^= schedule[round * block.size() + i];
    }

    // Row r moves left by its offset (right when inverse); byte (row r, column c) is at 4c + r.
    void ShiftRows(Data& block, bool inverse) const {
        // Blocks of eight columns shift their last two rows by 3 and 4 instead of 2 and 3.
        const std::size_t offsets[4] = {0, 1, columns == 8 ? 3u : 2u, columns == 8 ? 4u : 3u};
        const Data before = block;
        for (std::size_t c = 0; c < columns; ++c) {
            for (std::size_t r = 0; r < 4; ++r) {
                // Adding columns before subtracting keeps the unsigned value from wrapping: column
                // 0, offset 1 of 4 columns gives 3.
                const std::size_t from = inverse ? (c + columns - offsets[r]) % columns : (c + offsets[r]) % columns;
                block[4 * c + r] = before[4 * from + r];
            }
        }
    }

    // Each column times the circulant matrix whose first row is the factors.
    static void MixColumns(Data& block, std::array<std::uint8_t, 4> factors) {
        for (std::size_t c = 0; c < block.size(); c += 4) {
            // The column is copied because each of its four new bytes depends on all the old ones.
            const Data column(block.begin() + static_cast<std::ptrdiff_t>(c),
                              block.begin() + static_cast<std::ptrdiff_t>(c + 4));
            for (std::size_t r = 0; r < 4; ++r) {
                std::uint8_t sum = 0;
                // The index turns the factors one place to the right per row: 2, 3, 1, 1 becomes
                // 1, 2, 3, 1 for row 1.
                for (std::size_t k = 0; k < 4; ++k) sum ^= Product(factors[(k + 4 - r) % 4], column[k]);
                block[c + r] = sum;
            }
        }
    }

    std::size_t columns;
    std::size_t rounds;
    std::array<std::uint8_t, 256> box{};
    std::array<std::uint8_t, 256> inverseBox{};
    Data schedule;
};

Data Random(std::mt19937& random, std::size_t count) {
    Data bytes(count);
    for (auto& byte : bytes) byte = static_cast<std::uint8_t>(random());
    return bytes;
}

// Chaining and padding done by hand over the reference's blocks.
Data ReferenceCbc(const ReferenceRijndael& cipher, Data chain, Data plain) {
    const std::size_t size = chain.size();
    // Padding is always added, each byte holding the count: with 16-byte blocks, 20 bytes of text
    // get 12 bytes of value 12, and 32 bytes get a whole block of 16s. An empty text therefore
    // still gives one block.
    plain.insert(plain.end(), size - plain.size() % size, static_cast<std::uint8_t>(size - plain.size() % size));
    Data out;
    for (std::size_t offset = 0; offset < plain.size(); offset += size) {
        for (std::size_t i = 0; i < size; ++i) chain[i] ^= plain[offset + i];
        chain = cipher.Encrypt(chain);
        out.insert(out.end(), chain.begin(), chain.end());
    }
    return out;
}

TEST(Rijndael, AgreesWithAByteWiseReferenceForEveryBlockAndKeyLength) {
    // The seed is fixed, so a failing trial comes back with the same keys and texts on the next
    // run.
    std::mt19937 random(20261229);
    for (const std::size_t blockBytes : {16, 24, 32}) {
        for (const std::size_t keyBytes : {16, 24, 32}) {
            for (int trial = 0; trial < 6; ++trial) {
                SCOPED_TRACE(testing::Message() << blockBytes << "-byte block, " << keyBytes << "-byte key");
                const Data key = Random(random, keyBytes);
                const ReferenceRijndael reference(key, blockBytes);
                const auto cipher = Rijndael::Create(key, blockBytes);
                ASSERT_TRUE(cipher);

                const Data plain = Random(random, blockBytes);
                Data block = plain;
                cipher->EncryptBlock(block);
                EXPECT_EQ(block, reference.Encrypt(plain));
                cipher->DecryptBlock(block);
                EXPECT_EQ(block, plain);
                // A random block, not one that was just encrypted, so decryption is compared with
                // the reference by itself and not merely as the undoing of EncryptBlock.
                block = Random(random, blockBytes);
                const Data expected = reference.Decrypt(block);
                cipher->DecryptBlock(block);
                EXPECT_EQ(block, expected);

                const Data vector = Random(random, blockBytes);
                // Lengths run from 0 to one byte short of five blocks, so partly filled last
                // blocks occur.
                const Data text = Random(random, random() % (5 * blockBytes));
                const Data chained = EncryptCbc(*cipher, vector, text);
                EXPECT_EQ(chained, ReferenceCbc(reference, vector, text));
                EXPECT_EQ(DecryptCbc(*cipher, vector, chained), text);
            }
        }
    }
}

}  // namespace
}  // namespace base
