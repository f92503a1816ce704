// The file cipher's share of a profile save: a 100 kB document enciphered (a fresh key derivation and 64 random
// bytes each time) and read back, and the steps on its way apart: the key derivation, the chained blocks alone and
// the Base64 text.
#include <string>

#include <benchmark/benchmark.h>

#include "base/Crypto.h"
#include "base/Rijndael.h"
#include "core/crypto/Encrypter.h"

namespace {

constexpr std::string_view PHRASE = "Q2w3E4r5T6y7U8i9O0p1A2s3D4f5G6h7";

// Grows the text by whole entries until it reaches 102,400 bytes. The length so far serves as the
// key, which keeps the keys distinct: the opening is 13 characters and an entry then 48, so the
// first keys are sunvara_13 and sunvara_61.
std::string Profile() {
    std::string text = "{\"library\": {";
    while (text.size() < 100 * 1024) {
        text += "\"sunvara_" + std::to_string(text.size()) + "\": {\"episode\": \"12\", \"name\": \"Ilsa\"},";
    }
    // The last entry's comma becomes the brace that closes the library, and the return adds the
    // one that closes the document, so the text stays valid JSON.
    text.back() = '}';
    return text + "}";
}

void EncipherAProfile(benchmark::State& state) {
    const std::string profile = Profile();
    for ([[maybe_unused]] auto _ : state) {
        benchmark::DoNotOptimize(core::Encrypter::EncryptRijndael(profile, PHRASE));
    }
    // Counts the plain bytes, not the longer stored text, so the rate compares directly with that
    // of the chained blocks alone.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * profile.size()));
}
BENCHMARK(EncipherAProfile)->Unit(benchmark::kMillisecond);

void DecipherAProfile(benchmark::State& state) {
    // Enciphered once ahead of the loop, with the same phrase, so only the reading back is timed.
    const std::string stored = core::Encrypter::EncryptRijndael(Profile(), PHRASE);
    for ([[maybe_unused]] auto _ : state) {
        benchmark::DoNotOptimize(core::Encrypter::DecryptRijndael(stored, PHRASE));
    }
}
BENCHMARK(DecipherAProfile)->Unit(benchmark::kMillisecond);

void DeriveASaveKey(benchmark::State& state) {
    // One salt serves all iterations, which keeps the drawing of random bytes out of the
    // derivation's time.
    const auto salt = base::RandomBytes(core::Encrypter::SALT_BYTES);
    for ([[maybe_unused]] auto _ : state) {
        benchmark::DoNotOptimize(base::DeriveKeySha1(PHRASE, salt, core::Encrypter::ITERATIONS, 32));
    }
}
BENCHMARK(DeriveASaveKey)->Unit(benchmark::kMicrosecond);

void ChainAProfileThroughTheCipher(benchmark::State& state) {
    // A random key replaces the derived one, and the cipher is set up once, so neither derivation
    // nor key setup is timed. The starting vector has the same 32 bytes that the cipher is created
    // with.
    const auto cipher = base::Rijndael::Create(base::RandomBytes(32), 32);
    const auto vector = base::RandomBytes(32);
    const std::string profile = Profile();
    for ([[maybe_unused]] auto _ : state) {
        benchmark::DoNotOptimize(base::EncryptCbc(*cipher, vector, base::ByteView(profile)));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * profile.size()));
}
BENCHMARK(ChainAProfileThroughTheCipher)->Unit(benchmark::kMillisecond);

// Encodes the plain profile, since the cost follows the length: 3 bytes become 4 characters, so
// 102,400 bytes give about 136,500.
void WriteAProfileInBase64(benchmark::State& state) {
    const std::string profile = Profile();
    for ([[maybe_unused]] auto _ : state) {
        benchmark::DoNotOptimize(base::EncodeBase64(base::ByteView(profile)));
    }
}
BENCHMARK(WriteAProfileInBase64)->Unit(benchmark::kMillisecond);

void ReadAProfileFromBase64(benchmark::State& state) {
    const std::string encoded = base::EncodeBase64(base::ByteView(Profile()));
    for ([[maybe_unused]] auto _ : state) {
        benchmark::DoNotOptimize(base::DecodeBase64(encoded));
    }
}
BENCHMARK(ReadAProfileFromBase64)->Unit(benchmark::kMillisecond);

}  // namespace
