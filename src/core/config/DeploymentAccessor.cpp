/*
 * Answers questions about the current deployment from the environment kept in the world's state.
 * Text values pass through Variable, which looks up the key and puts in the backend's address; the
 * boot file then also gets the platform's name, and the check interval is parsed to a number.
 * Nothing is cached here, so a getter reflects the environment held at the moment of the call.
 * IsValid reads through the same getters, so it judges the values after replacement.
 */
#include "core/config/DeploymentAccessor.h"

#include <charconv>

#include "base/Text.h"
#include "core/app/Device.h"
#include "engine/host/Host.h"
#include "engine/scene/World.h"
#include "sdk/Services.h"

namespace core {

namespace {

constexpr std::string_view PLATFORM_PLACEHOLDER = "{PLATFORM}";
constexpr std::string_view BACKEND_PLACEHOLDER = "{BACKEND}";
constexpr std::string_view LIBRARY_FOLDER = "books/";
constexpr std::string_view VERBOSE_LEVEL = "VERBOSE";

std::string_view PlatformName(engine::Platform platform) {
    return platform == engine::Platform::Ios ? "iOS" : "Android";
}

// The search runs over an upper-case copy while the pieces are cut from the untouched text. With
// "iOS", "data_{Platform}.json" matches at 5, so "data_" and "iOS" are appended, `from` becomes 15
// and ".json" follows. Inserted names are not searched again.
std::string ReplacePlaceholder(std::string text, std::string_view name) {
    // Byte for byte, so that positions in the folded text are positions in the text.
    std::string folded = text;
    for (char& letter : folded) {
        if (letter >= 'a' && letter <= 'z') {
            letter = static_cast<char>(letter - 'a' + 'A');
        }
    }
    std::string result;
    std::size_t from = 0;
    for (std::size_t at = folded.find(PLATFORM_PLACEHOLDER); at != std::string::npos;
         at = folded.find(PLATFORM_PLACEHOLDER, from)) {
        result += text.substr(from, at - from);
        result += name;
        from = at + PLATFORM_PLACEHOLDER.size();
    }
    return result + text.substr(from);
}

std::string ReplaceBackend(std::string text) {
    // The services are asked for their address only when the placeholder occurs; unlike the
    // platform's, it must match in exact case.
    if (text.find(BACKEND_PLACEHOLDER) == std::string::npos) {
        return text;
    }
    std::string address = sdk::GetServices().backendAddress;
    // Trailing slashes go, so that "{BACKEND}/v1" ends up with one slash between address and path.
    while (!address.empty() && address.back() == '/') {
        address.pop_back();
    }
    // The search resumes after the inserted address, so a placeholder inside the address itself
    // cannot make the loop endless.
    for (std::size_t at = text.find(BACKEND_PLACEHOLDER); at != std::string::npos;
         at = text.find(BACKEND_PLACEHOLDER, at + address.size())) {
        text.replace(at, BACKEND_PLACEHOLDER.size(), address);
    }
    return text;
}

bool Present(const std::optional<std::string>& value) {
    return value && !value->empty();
}

}  // namespace

DeploymentAccessor& DeploymentAccessor::Current() {
    return engine::World::Current().State<DeploymentAccessor>();
}

std::optional<std::string> DeploymentAccessor::Variable(std::string_view key) const {
    auto value = Variables()[key];
    if (value) {
        *value = ReplaceBackend(std::move(*value));
    }
    return value;
}

std::optional<std::string> DeploymentAccessor::SERVERDATA_URL() const {
    return Variable(Constants::SERVERDATA_URL);
}

std::optional<std::string> DeploymentAccessor::DATABASE_URL() const {
    return Variable(Constants::DATABASE_URL);
}

std::optional<std::string> DeploymentAccessor::DATABASE_ENV() const {
    return Variable(Constants::DATABASE_ENV);
}

std::optional<std::string> DeploymentAccessor::BUNDLES_BUCKET() const {
    return Variable(Constants::BUNDLES_BUCKET);
}

std::optional<std::string> DeploymentAccessor::GetBundlesJsonFile() const {
    auto file = Variable(Constants::BUNDLES_JSON_FILE);
    if (!file) {
        return std::nullopt;
    }
    return ReplacePlaceholder(std::move(*file), PlatformName(Device::Host().GetPlatform()));
}

std::optional<std::string> DeploymentAccessor::LIBRARY_FILE_NAME() const {
    return Variable(Constants::LIBRARY_FILE_NAME);
}

std::string DeploymentAccessor::LIBRARY_FILE() const {
    return std::string(LIBRARY_FOLDER) + LIBRARY_FILE_NAME().value_or("");
}

// Only an absent version becomes the default; one that is set but empty stays empty and fails
// IsValid.
std::string DeploymentAccessor::BUNDLES_VERSION() const {
    return Variable(Constants::BUNDLES_VERSION).value_or(std::string(DEFAULT_BUNDLES_VERSION));
}

std::int64_t DeploymentAccessor::TIME_BETWEEN_CHECKS() const {
    const auto text = Variable(Constants::TIME_BETWEEN_CHECKS);
    if (!text) {
        return DEFAULT_TIME_BETWEEN_CHECKS;
    }
    std::int64_t seconds = 0;
    const auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), seconds);
    // The whole text must be a number that fits: "900" gives 900, while "900s", an empty text or
    // an overflowing one gives 1800.
    return error == std::errc() && end == text->data() + text->size() ? seconds : DEFAULT_TIME_BETWEEN_CHECKS;
}

std::optional<std::string> DeploymentAccessor::FUNCTIONS_URL() const {
    return Variable(Constants::FUNCTIONS_URL);
}

bool DeploymentAccessor::VERBOSE() const {
    return Variables().Contains(Constants::LOG_LEVEL, VERBOSE_LEVEL);
}

bool DeploymentAccessor::IsValid() const {
    return Present(SERVERDATA_URL()) && Present(DATABASE_URL()) && Present(DATABASE_ENV()) &&
           Present(BUNDLES_BUCKET()) && Present(GetBundlesJsonFile()) && Present(LIBRARY_FILE_NAME()) &&
           !BUNDLES_VERSION().empty();
}

}  // namespace core
