// The file cipher's share of a profile save: a 100 kB document enciphered (a fresh key derivation and 64 random
// bytes each time) and read back.
#include <string>

#include <benchmark/benchmark.h>

#include "core/crypto/Encrypter.h"

namespace {

constexpr std::string_view PHRASE = "Q2w3E4r5T6y7U8i9O0p1A2s3D4f5G6h7";

std::string Profile() {
    std::string text = "{\"library\": {";
    while (text.size() < 100 * 1024) {
        text += "\"sunvara_" + std::to_string(text.size()) + "\": {\"episode\": \"12\", \"name\": \"Ilsa\"},";
    }
    text.back() = '}';
    return text + "}";
}

void EncipherAProfile(benchmark::State& state) {
    const std::string profile = Profile();
    for (auto _ : state) {
        benchmark::DoNotOptimize(core::Encrypter::EncryptRijndael(profile, PHRASE));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * profile.size()));
}
BENCHMARK(EncipherAProfile)->Unit(benchmark::kMillisecond);

void DecipherAProfile(benchmark::State& state) {
    const std::string stored = core::Encrypter::EncryptRijndael(Profile(), PHRASE);
    for (auto _ : state) {
        benchmark::DoNotOptimize(core::Encrypter::DecryptRijndael(stored, PHRASE));
    }
}
BENCHMARK(DecipherAProfile)->Unit(benchmark::kMillisecond);

}  // namespace
