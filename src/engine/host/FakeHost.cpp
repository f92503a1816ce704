/*
 * Keeps the host's folders under one temporary root, made by the constructor and deleted by the
 * destructor; the data and cache folders are created when they are asked for.
 */
#include "engine/host/FakeHost.h"

#include <cstdlib>
#include <stdexcept>

namespace engine {

namespace {

std::filesystem::path MakeTemporaryFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "sunvara-host-XXXXXX").string();
    // mkdtemp writes the real name over the X's in place, so pattern is the new folder's path
    // afterwards.
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("Cannot create a temporary folder from " + pattern);
    }
    return pattern;
}

std::filesystem::path Created(const std::filesystem::path& folder) {
    std::filesystem::create_directories(folder);
    return folder;
}

}  // namespace

FakeHost::FakeHost(std::uint64_t seed, std::int64_t nowMilliseconds)
    : root(MakeTemporaryFolder()), now(nowMilliseconds), random(seed) {}

FakeHost::~FakeHost() {
    // A destructor must not throw, so a failed removal is passed over.
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
}

std::filesystem::path FakeHost::DataFolder() const {
    return Created(root / "data");
}

std::filesystem::path FakeHost::CacheFolder() const {
    return Created(root / "data" / "cache");
}

std::optional<std::string> FakeHost::Environment(std::string_view name) const {
    const auto found = environment.find(name);
    return found == environment.end() ? std::nullopt : std::optional<std::string>(found->second);
}

}  // namespace engine
