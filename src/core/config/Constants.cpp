#include "core/config/Constants.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "base/Log.h"
#include "base/Text.h"
#include "base/WholeNumber.h"
#include "core/app/Device.h"
#include "core/config/BuildProfile.h"
#include "core/config/DeploymentAccessor.h"
#include "engine/host/Host.h"

namespace core::Constants {

namespace {

constexpr std::size_t PASS_PHRASE_LENGTH = 32;

bool WellFormedPassPhrase(std::string_view phrase) {
    return phrase.size() == PASS_PHRASE_LENGTH &&
           std::all_of(phrase.begin(), phrase.end(), [](unsigned char c) { return std::isalnum(c) != 0; });
}

}  // namespace

int BookId(std::string_view key) {
    const std::vector<std::string> pieces = base::Split(key, '_');
    return pieces.size() < 2 ? -1 : base::ParseWholeNumber<int>(pieces[1]).value_or(-1);
}

bool VERBOSE() {
    return DeploymentAccessor::Current().VERBOSE();
}

void LogVerbose(std::string_view line) {
    if (VERBOSE()) {
        base::Log::Info(line);
    }
}

std::optional<std::string> PASS_PHRASE() {
    std::optional<std::string> phrase;
    phrase.emplace(Device::Host().Environment(PASS_PHRASE_VARIABLE).value_or(""));
    if (phrase->empty()) {
        phrase.emplace(Project::Environment().Variables[PASS_PHRASE_SETTING].value_or(""));
    }
    if (!WellFormedPassPhrase(*phrase)) {
        // Never the value itself: only what is wrong with it.
        base::Log::Error("The save files' pass phrase is not set to 32 letters and digits (" +
                         std::string(PASS_PHRASE_VARIABLE) + " or the build profile's " +
                         std::string(PASS_PHRASE_SETTING) + ")");
        phrase.reset();
    }
    return phrase;
}

std::string URL_TC() {
    return Project::Environment().Variables[URL_TC_SETTING].value_or("");
}

std::string URL_PRIVACY() {
    return Project::Environment().Variables[URL_PRIVACY_SETTING].value_or("");
}

}  // namespace core::Constants
