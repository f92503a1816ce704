// The Rijndael block cipher with any of its block and key lengths (128, 192 or 256 bits each). With a 128-bit
// block it is AES; the game's save files use a 256-bit block, which no maintained library offers, hence this one.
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

private:
    Rijndael(std::span<const std::uint8_t> key, std::size_t columns);

    std::size_t columns;                  // Nb: 32-bit columns of the state
    std::size_t rounds;                   // Nr
    std::vector<std::uint8_t> roundKeys;  // (rounds + 1) * BlockBytes() bytes
};

// CBC mode with PKCS#7 padding (1 to a whole block of bytes, each holding the padding length).
std::vector<std::uint8_t> EncryptCbc(const Rijndael& cipher, std::span<const std::uint8_t> vector,
                                     std::span<const std::uint8_t> plain);
// Nothing when the vector is not one block long, the data are not whole blocks, or the padding is wrong.
std::optional<std::vector<std::uint8_t>> DecryptCbc(const Rijndael& cipher, std::span<const std::uint8_t> vector,
                                                    std::span<const std::uint8_t> data);

}  // namespace base
