#include "base/Rijndael.h"

#include <algorithm>

namespace base {

namespace {

// Multiplication in GF(2^8) modulo x^8 + x^4 + x^3 + x + 1.
constexpr std::uint8_t Multiply(std::uint8_t a, std::uint8_t b) {
    std::uint8_t product = 0;
    while (b != 0) {
        if ((b & 1) != 0) {
            product = static_cast<std::uint8_t>(product ^ a);
        }
        const bool carry = (a & 0x80) != 0;
        a = static_cast<std::uint8_t>(a << 1);
        if (carry) {
            a = static_cast<std::uint8_t>(a ^ 0x1B);
        }
        b = static_cast<std::uint8_t>(b >> 1);
    }
    return product;
}

struct Boxes {
    std::array<std::uint8_t, 256> forward{};
    std::array<std::uint8_t, 256> inverse{};
};

// The substitution box: the multiplicative inverse followed by the affine map.
constexpr Boxes MakeBoxes() {
    Boxes boxes;
    for (int value = 0; value < 256; ++value) {
        std::uint8_t inverse = 0;
        for (int candidate = 1; candidate < 256 && value != 0; ++candidate) {
            if (Multiply(static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(candidate)) == 1) {
                inverse = static_cast<std::uint8_t>(candidate);
                break;
            }
        }
        std::uint8_t result = 0x63;
        for (int bit = 0; bit < 8; ++bit) {
            const int sum = ((inverse >> bit) ^ (inverse >> ((bit + 4) % 8)) ^ (inverse >> ((bit + 5) % 8)) ^
                             (inverse >> ((bit + 6) % 8)) ^ (inverse >> ((bit + 7) % 8))) &
                            1;
            result = static_cast<std::uint8_t>(result ^ (sum << bit));
        }
        boxes.forward[static_cast<std::size_t>(value)] = result;
        boxes.inverse[result] = static_cast<std::uint8_t>(value);
    }
    return boxes;
}

constexpr Boxes BOXES = MakeBoxes();

// How far each row of the state shifts, by block length: 4, 6 or 8 columns.
constexpr std::array<std::size_t, 4> Shifts(std::size_t columns) {
    return columns == 8 ? std::array<std::size_t, 4>{0, 1, 3, 4} : std::array<std::size_t, 4>{0, 1, 2, 3};
}

bool ValidLength(std::size_t bytes) {
    return bytes == 16 || bytes == 24 || bytes == 32;
}

void AddRoundKey(std::span<std::uint8_t> state, const std::uint8_t* key) {
    for (std::size_t i = 0; i < state.size(); ++i) {
        state[i] ^= key[i];
    }
}

// Where each byte of the state comes from when the rows shift, for 4, 6 or 8 columns. The state is stored
// column by column: byte (row r, column c) is at 4c + r.
using Permutation = std::array<std::uint8_t, 32>;

constexpr Permutation Shift(std::size_t columns, bool inverse) {
    const auto shifts = Shifts(columns);
    Permutation from{};
    for (std::size_t c = 0; c < columns; ++c) {
        for (std::size_t r = 0; r < 4; ++r) {
            const std::size_t source = inverse ? (c + columns - shifts[r]) % columns : (c + shifts[r]) % columns;
            from[4 * c + r] = static_cast<std::uint8_t>(4 * source + r);
        }
    }
    return from;
}

constexpr std::array<Permutation, 3> FORWARD_SHIFTS = {Shift(4, false), Shift(6, false), Shift(8, false)};
constexpr std::array<Permutation, 3> INVERSE_SHIFTS = {Shift(4, true), Shift(6, true), Shift(8, true)};

const Permutation& Shifting(std::size_t columns, bool inverse) {
    const std::size_t index = (columns - 4) / 2;
    return inverse ? INVERSE_SHIFTS[index] : FORWARD_SHIFTS[index];
}

// The byte substitution and the row shift in one pass: the two steps commute.
void SubstituteAndShift(std::span<std::uint8_t> state, const std::array<std::uint8_t, 256>& box,
                        const Permutation& from) {
    std::array<std::uint8_t, 32> shifted{};
    for (std::size_t i = 0; i < state.size(); ++i) {
        shifted[i] = box[state[from[i]]];
    }
    std::copy_n(shifted.begin(), state.size(), state.begin());
}

// Products with the column mixing's factors, worked out once: the mixing is most of a block's work.
using Products = std::array<std::uint8_t, 256>;

constexpr Products Times(std::uint8_t factor) {
    Products products{};
    for (int value = 0; value < 256; ++value) {
        products[static_cast<std::size_t>(value)] = Multiply(factor, static_cast<std::uint8_t>(value));
    }
    return products;
}

constexpr Products TIMES_1 = Times(1);
constexpr Products TIMES_2 = Times(2);
constexpr Products TIMES_3 = Times(3);
constexpr Products TIMES_9 = Times(9);
constexpr Products TIMES_11 = Times(11);
constexpr Products TIMES_13 = Times(13);
constexpr Products TIMES_14 = Times(14);

void MixColumns(std::span<std::uint8_t> state, bool inverse) {
    const Products& a = inverse ? TIMES_14 : TIMES_2;
    const Products& b = inverse ? TIMES_11 : TIMES_3;
    const Products& c = inverse ? TIMES_13 : TIMES_1;
    const Products& d = inverse ? TIMES_9 : TIMES_1;
    for (std::size_t column = 0; column < state.size(); column += 4) {
        const std::uint8_t s0 = state[column];
        const std::uint8_t s1 = state[column + 1];
        const std::uint8_t s2 = state[column + 2];
        const std::uint8_t s3 = state[column + 3];
        state[column] = a[s0] ^ b[s1] ^ c[s2] ^ d[s3];
        state[column + 1] = d[s0] ^ a[s1] ^ b[s2] ^ c[s3];
        state[column + 2] = c[s0] ^ d[s1] ^ a[s2] ^ b[s3];
        state[column + 3] = b[s0] ^ c[s1] ^ d[s2] ^ a[s3];
    }
}

// One forward round but for its key, as four word lookups a column: the substitution of each byte, the row
// shift and the column mixing together. Table k holds, for a byte of row k, its products with the mixing's
// factors for the four rows of the column, row 0 in the lowest byte.
using Words = std::array<std::uint32_t, 256>;

constexpr Words RoundWords(std::array<std::uint8_t, 4> factors) {
    Words words{};
    for (int value = 0; value < 256; ++value) {
        const std::uint8_t substituted = BOXES.forward[static_cast<std::size_t>(value)];
        std::uint32_t word = 0;
        for (std::size_t row = 0; row < 4; ++row) {
            word |= static_cast<std::uint32_t>(Multiply(factors[row], substituted)) << (8 * row);
        }
        words[static_cast<std::size_t>(value)] = word;
    }
    return words;
}

constexpr std::array<Words, 4> ROUND_WORDS = {RoundWords({2, 1, 1, 3}), RoundWords({3, 2, 1, 1}),
                                              RoundWords({1, 3, 2, 1}), RoundWords({1, 1, 3, 2})};

void MixedRound(std::span<std::uint8_t> state, const Permutation& from, const std::uint8_t* key) {
    std::array<std::uint8_t, 32> mixed{};
    for (std::size_t column = 0; column < state.size(); column += 4) {
        const std::uint32_t word = ROUND_WORDS[0][state[from[column]]] ^ ROUND_WORDS[1][state[from[column + 1]]] ^
                                   ROUND_WORDS[2][state[from[column + 2]]] ^ ROUND_WORDS[3][state[from[column + 3]]];
        for (std::size_t row = 0; row < 4; ++row) {
            mixed[column + row] = static_cast<std::uint8_t>(word >> (8 * row)) ^ key[column + row];
        }
    }
    std::copy_n(mixed.begin(), state.size(), state.begin());
}

}  // namespace

std::optional<Rijndael> Rijndael::Create(std::span<const std::uint8_t> key, std::size_t blockBytes) {
    if (!ValidLength(key.size()) || !ValidLength(blockBytes)) {
        return std::nullopt;
    }
    return Rijndael(key, blockBytes / 4);
}

Rijndael::Rijndael(std::span<const std::uint8_t> key, std::size_t columns)
    : columns(columns), rounds(std::max(columns, key.size() / 4) + 6) {
    // The key schedule, word by word: Nb * (Nr + 1) words of four bytes.
    const std::size_t keyWords = key.size() / 4;
    const std::size_t words = columns * (rounds + 1);
    roundKeys.assign(key.begin(), key.end());
    roundKeys.resize(words * 4);
    std::uint8_t constant = 1;
    for (std::size_t i = keyWords; i < words; ++i) {
        std::array<std::uint8_t, 4> word{roundKeys[4 * (i - 1)], roundKeys[4 * (i - 1) + 1], roundKeys[4 * (i - 1) + 2],
                                         roundKeys[4 * (i - 1) + 3]};
        if (i % keyWords == 0) {
            std::rotate(word.begin(), word.begin() + 1, word.end());
            for (std::uint8_t& byte : word) {
                byte = BOXES.forward[byte];
            }
            word[0] ^= constant;
            constant = Multiply(constant, 2);
        } else if (keyWords > 6 && i % keyWords == 4) {
            for (std::uint8_t& byte : word) {
                byte = BOXES.forward[byte];
            }
        }
        for (std::size_t b = 0; b < 4; ++b) {
            roundKeys[4 * i + b] = roundKeys[4 * (i - keyWords) + b] ^ word[b];
        }
    }
}

void Rijndael::EncryptBlock(std::span<std::uint8_t> block) const {
    const std::size_t size = BlockBytes();
    AddRoundKey(block, roundKeys.data());
    const Permutation& from = Shifting(columns, false);
    for (std::size_t round = 1; round < rounds; ++round) {
        MixedRound(block, from, roundKeys.data() + round * size);
    }
    SubstituteAndShift(block, BOXES.forward, from);
    AddRoundKey(block, roundKeys.data() + rounds * size);
}

void Rijndael::DecryptBlock(std::span<std::uint8_t> block) const {
    const std::size_t size = BlockBytes();
    AddRoundKey(block, roundKeys.data() + rounds * size);
    for (std::size_t round = rounds; round-- > 0;) {
        SubstituteAndShift(block, BOXES.inverse, Shifting(columns, true));
        AddRoundKey(block, roundKeys.data() + round * size);
        if (round != 0) {
            MixColumns(block, true);
        }
    }
}

std::vector<std::uint8_t> EncryptCbc(const Rijndael& cipher, std::span<const std::uint8_t> vector,
                                     std::span<const std::uint8_t> plain) {
    const std::size_t size = cipher.BlockBytes();
    const std::size_t padding = size - plain.size() % size;
    std::vector<std::uint8_t> data(plain.begin(), plain.end());
    data.insert(data.end(), padding, static_cast<std::uint8_t>(padding));
    std::vector<std::uint8_t> chain(vector.begin(), vector.end());
    chain.resize(size);
    for (std::size_t offset = 0; offset < data.size(); offset += size) {
        const std::span<std::uint8_t> block(data.data() + offset, size);
        for (std::size_t i = 0; i < size; ++i) {
            block[i] ^= chain[i];
        }
        cipher.EncryptBlock(block);
        std::copy(block.begin(), block.end(), chain.begin());
    }
    return data;
}

std::optional<std::vector<std::uint8_t>> DecryptCbc(const Rijndael& cipher, std::span<const std::uint8_t> vector,
                                                    std::span<const std::uint8_t> data) {
    const std::size_t size = cipher.BlockBytes();
    if (vector.size() != size || data.empty() || data.size() % size != 0) {
        return std::nullopt;
    }
    std::vector<std::uint8_t> plain(data.begin(), data.end());
    std::vector<std::uint8_t> chain(vector.begin(), vector.end());
    std::vector<std::uint8_t> next(size);
    for (std::size_t offset = 0; offset < plain.size(); offset += size) {
        const std::span<std::uint8_t> block(plain.data() + offset, size);
        std::copy(block.begin(), block.end(), next.begin());
        cipher.DecryptBlock(block);
        for (std::size_t i = 0; i < size; ++i) {
            block[i] ^= chain[i];
        }
        chain.swap(next);
    }
    const std::uint8_t padding = plain.back();
    if (padding == 0 || padding > size ||
        !std::all_of(plain.end() - padding, plain.end(), [padding](std::uint8_t byte) { return byte == padding; })) {
        return std::nullopt;
    }
    plain.resize(plain.size() - padding);
    return plain;
}

}  // namespace base
