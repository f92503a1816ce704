#include "base/Rijndael.h"

#include <algorithm>
#include <type_traits>
#include <utility>

namespace base {

namespace {

using Bytes256 = std::array<std::uint8_t, 256>;
using Table = std::array<std::uint32_t, 256>;
using State = std::array<std::uint32_t, 8>;

// Multiplication in GF(2^8) modulo x^8 + x^4 + x^3 + x + 1, bit by bit: only the tables and the key schedule use it.
constexpr std::uint8_t Multiply(std::uint8_t a, std::uint8_t b) {
    std::uint8_t product = 0;
    for (; b != 0; b = static_cast<std::uint8_t>(b >> 1)) {
        if ((b & 1) != 0) {
            product = static_cast<std::uint8_t>(product ^ a);
        }
        a = static_cast<std::uint8_t>((a << 1) ^ ((a & 0x80) != 0 ? 0x1B : 0));
    }
    return product;
}

struct Boxes {
    Bytes256 forward{};
    Bytes256 inverse{};
};

// The substitution box: the multiplicative inverse followed by the affine map. The inverses come from the powers
// of the generator 3, which visit every non-zero element once: the inverse of 3^i is 3^(255 - i).
constexpr Boxes MakeBoxes() {
    Bytes256 power{};
    Bytes256 logarithm{};
    std::uint8_t element = 1;
    for (int exponent = 0; exponent < 255; ++exponent) {
        power[static_cast<std::size_t>(exponent)] = element;
        logarithm[element] = static_cast<std::uint8_t>(exponent);
        element = Multiply(element, 3);
    }
    Boxes boxes;
    for (int value = 0; value < 256; ++value) {
        const std::uint8_t inverse = value == 0 ? 0 : power[(255 - logarithm[static_cast<std::size_t>(value)]) % 255];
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

// A full round but for its key, as four word lookups a column: table k gives, for a byte of row k, its
// substitution times the column mixing's factors for the four rows of the column, row 0 in the lowest byte.
// `mixing` is the mixing matrix's first column.
constexpr std::array<Table, 4> RoundTables(std::array<std::uint8_t, 4> mixing, const Bytes256& box) {
    std::array<Table, 4> tables{};
    for (std::size_t row = 0; row < 4; ++row) {
        for (std::size_t value = 0; value < 256; ++value) {
            std::uint32_t word = 0;
            for (std::size_t to = 0; to < 4; ++to) {
                word |= static_cast<std::uint32_t>(Multiply(mixing[(to + 4 - row) % 4], box[value])) << (8 * to);
            }
            tables[row][value] = word;
        }
    }
    return tables;
}

constexpr std::array<Table, 4> FORWARD_TABLES = RoundTables({2, 1, 1, 3}, BOXES.forward);
constexpr std::array<Table, 4> INVERSE_TABLES = RoundTables({14, 9, 13, 11}, BOXES.inverse);

constexpr std::uint32_t ByteOf(std::uint32_t word, std::size_t row) {
    return (word >> (8 * row)) & 0xFF;
}

// The inverse column mixing of one word: the inverse tables undo the substitution the forward box makes.
constexpr std::uint32_t InverseMix(std::uint32_t word) {
    std::uint32_t mixed = 0;
    for (std::size_t row = 0; row < 4; ++row) {
        mixed ^= INVERSE_TABLES[row][BOXES.forward[ByteOf(word, row)]];
    }
    return mixed;
}

std::uint32_t Substitute(std::uint32_t word) {
    std::uint32_t result = 0;
    for (std::size_t row = 0; row < 4; ++row) {
        result |= static_cast<std::uint32_t>(BOXES.forward[ByteOf(word, row)]) << (8 * row);
    }
    return result;
}

std::uint32_t LoadWord(const std::uint8_t* bytes) {
    return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
           static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

void StoreWord(std::uint32_t word, std::uint8_t* bytes) {
    bytes[0] = static_cast<std::uint8_t>(word);
    bytes[1] = static_cast<std::uint8_t>(word >> 8);
    bytes[2] = static_cast<std::uint8_t>(word >> 16);
    bytes[3] = static_cast<std::uint8_t>(word >> 24);
}

// For each row, the column each output column takes that row's byte from when the rows shift: row r moves left
// by 0, 1, 2, 3 places with 4 or 6 columns and by 0, 1, 3, 4 with 8, and back right when deciphering.
template <std::size_t COLUMNS>
constexpr std::array<std::array<std::size_t, COLUMNS>, 4> Sources(bool inverse) {
    constexpr std::array<std::size_t, 4> shifts =
        COLUMNS == 8 ? std::array<std::size_t, 4>{0, 1, 3, 4} : std::array<std::size_t, 4>{0, 1, 2, 3};
    std::array<std::array<std::size_t, COLUMNS>, 4> sources{};
    for (std::size_t row = 0; row < 4; ++row) {
        for (std::size_t column = 0; column < COLUMNS; ++column) {
            sources[row][column] =
                inverse ? (column + COLUMNS - shifts[row]) % COLUMNS : (column + shifts[row]) % COLUMNS;
        }
    }
    return sources;
}

// One column of a full round: four lookups, the shifted rows' bytes taken from their source columns.
template <std::size_t COLUMNS, bool INVERSE, std::size_t COLUMN>
std::uint32_t MixedColumn(const State& state) {
    static constexpr auto FROM = Sources<COLUMNS>(INVERSE);
    const auto& tables = INVERSE ? INVERSE_TABLES : FORWARD_TABLES;
    return tables[0][ByteOf(state[COLUMN], 0)] ^ tables[1][ByteOf(state[FROM[1][COLUMN]], 1)] ^
           tables[2][ByteOf(state[FROM[2][COLUMN]], 2)] ^ tables[3][ByteOf(state[FROM[3][COLUMN]], 3)];
}

// One column of the last round, which has no mixing: the substituted bytes of the shifted rows.
template <std::size_t COLUMNS, bool INVERSE, std::size_t COLUMN>
std::uint32_t LastColumn(const State& state) {
    static constexpr auto FROM = Sources<COLUMNS>(INVERSE);
    const auto& box = INVERSE ? BOXES.inverse : BOXES.forward;
    std::uint32_t word = 0;
    for (std::size_t row = 0; row < 4; ++row) {
        word |= static_cast<std::uint32_t>(box[ByteOf(state[FROM[row][COLUMN]], row)]) << (8 * row);
    }
    return word;
}

// Enciphers or deciphers one state: the initial key, the full rounds through the tables, and the last round's
// substitution and shift; the decryption schedule lets both directions share this shape. The columns are
// spelt out at compile time, so that the state stays in registers.
template <std::size_t COLUMNS, bool INVERSE, std::size_t... COLUMN>
State Rounds(State state, const std::uint32_t* key, std::size_t rounds, std::index_sequence<COLUMN...>) {
    ((state[COLUMN] ^= key[COLUMN]), ...);
    for (std::size_t round = 1; round < rounds; ++round) {
        key += COLUMNS;
        const State before = state;
        ((state[COLUMN] = MixedColumn<COLUMNS, INVERSE, COLUMN>(before) ^ key[COLUMN]), ...);
    }
    key += COLUMNS;
    const State before = state;
    ((state[COLUMN] = LastColumn<COLUMNS, INVERSE, COLUMN>(before) ^ key[COLUMN]), ...);
    return state;
}

// The state is taken and given by value: a local one cannot alias the keys, so it stays in registers.
template <std::size_t COLUMNS, bool INVERSE>
State Rounds(const State& state, const std::uint32_t* key, std::size_t rounds) {
    return Rounds<COLUMNS, INVERSE>(state, key, rounds, std::make_index_sequence<COLUMNS>());
}

template <std::size_t COLUMNS>
State Load(const std::uint8_t* bytes) {
    State state{};
    for (std::size_t column = 0; column < COLUMNS; ++column) {
        state[column] = LoadWord(bytes + 4 * column);
    }
    return state;
}

template <std::size_t COLUMNS>
void Store(const State& state, std::uint8_t* bytes) {
    for (std::size_t column = 0; column < COLUMNS; ++column) {
        StoreWord(state[column], bytes + 4 * column);
    }
}

template <std::size_t COLUMNS, bool INVERSE>
void OneBlock(std::span<std::uint8_t> block, const std::uint32_t* keys, std::size_t rounds) {
    Store<COLUMNS>(Rounds<COLUMNS, INVERSE>(Load<COLUMNS>(block.data()), keys, rounds), block.data());
}

State Vector(std::span<const std::uint8_t> vector, std::size_t blockBytes) {
    std::array<std::uint8_t, 32> bytes{};
    std::copy_n(vector.begin(), std::min(vector.size(), blockBytes), bytes.begin());
    return Load<8>(bytes.data());
}

template <std::size_t COLUMNS>
void EncryptBlocks(std::span<std::uint8_t> blocks, State chain, const std::uint32_t* keys, std::size_t rounds) {
    for (std::size_t offset = 0; offset + 4 * COLUMNS <= blocks.size(); offset += 4 * COLUMNS) {
        State state = Load<COLUMNS>(blocks.data() + offset);
        for (std::size_t column = 0; column < COLUMNS; ++column) {
            state[column] ^= chain[column];
        }
        state = Rounds<COLUMNS, false>(state, keys, rounds);
        Store<COLUMNS>(state, blocks.data() + offset);
        chain = state;
    }
}

template <std::size_t COLUMNS>
void DecryptBlocks(std::span<std::uint8_t> blocks, State chain, const std::uint32_t* keys, std::size_t rounds) {
    for (std::size_t offset = 0; offset + 4 * COLUMNS <= blocks.size(); offset += 4 * COLUMNS) {
        const State cipher = Load<COLUMNS>(blocks.data() + offset);
        State state = Rounds<COLUMNS, true>(cipher, keys, rounds);
        for (std::size_t column = 0; column < COLUMNS; ++column) {
            state[column] ^= chain[column];
        }
        Store<COLUMNS>(state, blocks.data() + offset);
        chain = cipher;
    }
}

// Runs the work with the column count as a constant, so that each block length gets its own unrolled rounds.
template <typename Work>
void WithColumns(std::size_t columns, Work&& work) {
    switch (columns) {
        case 4: work(std::integral_constant<std::size_t, 4>()); break;
        case 6: work(std::integral_constant<std::size_t, 6>()); break;
        default: work(std::integral_constant<std::size_t, 8>()); break;
    }
}

bool ValidLength(std::size_t bytes) {
    return bytes == 16 || bytes == 24 || bytes == 32;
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
    // Create admits only keys of 16, 24 or 32 bytes, so keyWords is never 0.
    const std::size_t keyWords = key.size() / 4;
    const std::size_t words = columns * (rounds + 1);
    for (std::size_t i = 0; i < keyWords; ++i) {
        encryptKeys[i] = LoadWord(key.data() + 4 * i);
    }
    std::uint8_t constant = 1;
    for (std::size_t i = keyWords; i < words; ++i) {
        std::uint32_t word = encryptKeys[i - 1];
        if (i % keyWords == 0) {  // NOLINT(clang-analyzer-core.DivideZero)
            // The word's bytes rotate one place towards row 0, then substitute; the round constant is in row 0.
            word = Substitute(word >> 8 | word << 24) ^ constant;
            constant = Multiply(constant, 2);
        } else if (keyWords > 6 && i % keyWords == 4) {
            word = Substitute(word);
        }
        encryptKeys[i] = encryptKeys[i - keyWords] ^ word;
    }
    for (std::size_t round = 0; round <= rounds; ++round) {
        const std::size_t from = (rounds - round) * columns;
        for (std::size_t column = 0; column < columns; ++column) {
            const std::uint32_t word = encryptKeys[from + column];
            decryptKeys[round * columns + column] = round == 0 || round == rounds ? word : InverseMix(word);
        }
    }
}

void Rijndael::EncryptBlock(std::span<std::uint8_t> block) const {
    WithColumns(columns,
                [&](auto count) { OneBlock<decltype(count)::value, false>(block, encryptKeys.data(), rounds); });
}

void Rijndael::DecryptBlock(std::span<std::uint8_t> block) const {
    WithColumns(columns,
                [&](auto count) { OneBlock<decltype(count)::value, true>(block, decryptKeys.data(), rounds); });
}

void Rijndael::EncryptChained(std::span<std::uint8_t> blocks, std::span<const std::uint8_t> vector) const {
    const State chain = Vector(vector, BlockBytes());
    WithColumns(columns,
                [&](auto count) { EncryptBlocks<decltype(count)::value>(blocks, chain, encryptKeys.data(), rounds); });
}

void Rijndael::DecryptChained(std::span<std::uint8_t> blocks, std::span<const std::uint8_t> vector) const {
    const State chain = Vector(vector, BlockBytes());
    WithColumns(columns,
                [&](auto count) { DecryptBlocks<decltype(count)::value>(blocks, chain, decryptKeys.data(), rounds); });
}

std::vector<std::uint8_t> EncryptCbc(const Rijndael& cipher, std::span<const std::uint8_t> vector,
                                     std::span<const std::uint8_t> plain) {
    const std::size_t size = cipher.BlockBytes();
    const std::size_t padding = size - plain.size() % size;
    std::vector<std::uint8_t> data(plain.size() + padding, static_cast<std::uint8_t>(padding));
    std::copy(plain.begin(), plain.end(), data.begin());
    cipher.EncryptChained(data, vector);
    return data;
}

std::optional<std::vector<std::uint8_t>> DecryptCbc(const Rijndael& cipher, std::span<const std::uint8_t> vector,
                                                    std::span<const std::uint8_t> data) {
    const std::size_t size = cipher.BlockBytes();
    if (vector.size() != size || data.empty() || data.size() % size != 0) {
        return std::nullopt;
    }
    std::vector<std::uint8_t> plain(data.begin(), data.end());
    cipher.DecryptChained(plain, vector);
    const std::uint8_t padding = plain.back();
    if (padding == 0 || padding > size ||
        !std::all_of(plain.end() - padding, plain.end(), [padding](std::uint8_t byte) { return byte == padding; })) {
        return std::nullopt;
    }
    plain.resize(plain.size() - padding);
    return plain;
}

}  // namespace base
