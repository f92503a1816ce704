// The Rijndael block cipher with any of its block and key lengths (128, 192 or 256 bits each). With a 128-bit
// block it is AES; the game's save files use a 256-bit block, which no maintained library offers, hence this one.
// A round works on the state's 32-bit columns with four lookups a column in tables worked out at compile time.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace base {

class Rijndael {
public:
    // Null unless both lengths are 16, 24 or 32 bytes.
    static std::optional<Rijndael> Create(std::span<const std::uint8_t> key, std::size_t blockBytes);

    std::size_t BlockBytes() const { return columns * 4; }
    // One block in place; the span holds exactly BlockBytes() bytes.
    void EncryptBlock(std::span<std::uint8_t> block) const;
    void DecryptBlock(std::span<std::uint8_t> block) const;

    // CBC in place over the whole blocks of the span (a partial last one is left alone). The vector is one block:
    // a shorter one is filled out with zeros, a longer one cut.
    void EncryptChained(std::span<std::uint8_t> blocks, std::span<const std::uint8_t> vector) const;
    void DecryptChained(std::span<std::uint8_t> blocks, std::span<const std::uint8_t> vector) const;

private:
    // The most round-key words: 8 columns, 14 rounds and the initial key.
    static constexpr std::size_t MOST_KEY_WORDS = 8 * 15;
    using Schedule = std::array<std::uint32_t, MOST_KEY_WORDS>;

    Rijndael(std::span<const std::uint8_t> key, std::size_t columns);

    std::size_t columns;  // Nb: 32-bit columns of the state
    std::size_t rounds;   // Nr
    // Column words, row 0 in the lowest byte. The decryption's run from the last round to the first, with the
    // inverse column mixing applied to the middle ones, so that both directions take the same shape of round.
    Schedule encryptKeys{};
    Schedule decryptKeys{};
};

// CBC mode with PKCS#7 padding (1 to a whole block of bytes, each holding the padding length).
std::vector<std::uint8_t> EncryptCbc(const Rijndael& cipher, std::span<const std::uint8_t> vector,
                                     std::span<const std::uint8_t> plain);
// Nothing when the vector is not one block long, the data are not whole blocks, or the padding is wrong.
std::optional<std::vector<std::uint8_t>> DecryptCbc(const Rijndael& cipher, std::span<const std::uint8_t> vector,
                                                    std::span<const std::uint8_t> data);

}  // namespace base
