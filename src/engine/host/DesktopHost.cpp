/*
 * Answers the game's questions about its surroundings from the process environment, the system
 * clock and SDL. Where a setting can replace a real source, the constructor stores it and the
 * methods choose at each call: a stepped clock before the system clock, a given launcher before
 * Spawn. The clipboard and the screen saver reach SDL only while its video part is up. An address
 * must pass IsOpenableAddress before a program is started for it, and ReapChildren collects ended
 * programs at each later start and at destruction.
 */
#include "engine/host/DesktopHost.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include <SDL.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "base/Clock.h"
#include "base/Log.h"
#include "base/Text.h"

namespace engine {

namespace {

constexpr std::string_view BUILT_VERSION = SUNVARA_VERSION;

constexpr std::pair<std::string_view, std::string_view> LANGUAGES[] = {
    {"ar", "Arabic"},     {"cs", "Czech"},     {"da", "Danish"},     {"de", "German"},    {"el", "Greek"},
    {"en", "English"},    {"es", "Spanish"},   {"fi", "Finnish"},    {"fr", "French"},    {"he", "Hebrew"},
    {"hi", "Hindi"},      {"hu", "Hungarian"}, {"id", "Indonesian"}, {"it", "Italian"},   {"ja", "Japanese"},
    {"ko", "Korean"},     {"nb", "Norwegian"}, {"nl", "Dutch"},      {"no", "Norwegian"}, {"pl", "Polish"},
    {"pt", "Portuguese"}, {"ro", "Romanian"},  {"ru", "Russian"},    {"sv", "Swedish"},   {"th", "Thai"},
    {"tr", "Turkish"},    {"uk", "Ukrainian"}, {"vi", "Vietnamese"}, {"zh", "Chinese"},
};

constexpr std::string_view OPENABLE_SCHEMES[] = {"http://", "https://", "mailto:"};

// Both tables are written in lower case.
bool StartsWithIgnoringCase(std::string_view text, std::string_view lowerPrefix) {
    return base::LowerAscii(text.substr(0, lowerPrefix.size())) == lowerPrefix;
}

std::optional<std::string> ReadEnvironment(std::string_view name) {
    const char* value = std::getenv(std::string(name).c_str());
    return value ? std::optional<std::string>(value) : std::nullopt;
}

std::uint64_t EntropySeed() {
    std::random_device device;
    return (static_cast<std::uint64_t>(device()) << 32) ^ device();
}

bool VideoIsUp() {
    return SDL_WasInit(SDL_INIT_VIDEO) != 0;
}

}  // namespace

// Cuts the locale at the first "_", "." or "@", so "de_AT.UTF-8" is looked up as "de".
std::string LanguageOfLocale(std::string_view locale) {
    const std::string_view language = locale.substr(0, locale.find_first_of("_.@"));
    if (language.empty() || language == "C" || language == "POSIX") {
        return "English";
    }
    for (const auto& [code, name] : LANGUAGES) {
        // The size check turns the prefix test into a whole match: "fil" begins with "fi" but is
        // not Finnish, and gives "Unknown".
        if (StartsWithIgnoringCase(language, code) && language.size() == code.size()) {
            return std::string(name);
        }
    }
    return "Unknown";
}

bool IsOpenableAddress(std::string_view address) {
    const bool plain =
        std::ranges::none_of(address, [](char c) { return std::iscntrl(static_cast<unsigned char>(c)); });
    return plain && std::ranges::any_of(OPENABLE_SCHEMES, [address](std::string_view scheme) {
               return address.size() > scheme.size() && StartsWithIgnoringCase(address, scheme);
           });
}

// A seed of 0 counts as given, since only the option's presence is tested; entropy is drawn just
// when there is none.
DesktopHost::DesktopHost(DesktopHostOptions options)
    : folders(options.dataFolder, ReadEnvironment),
      steppedNow(options.steppedClock),
      random(options.seed ? *options.seed : EntropySeed()),
      platform(options.platform),
      developmentBuild(options.developmentBuild),
      version(options.version.empty() ? std::string(BUILT_VERSION) : std::move(options.version)),
      launchLink(std::move(options.launchLink)),
      launch(std::move(options.launch)) {}

DesktopHost::~DesktopHost() {
    ReapChildren();
}

std::int64_t DesktopHost::NowMilliseconds() const {
    if (steppedNow) {
        return *steppedNow;
    }
    return base::UnixMilliseconds();
}

void DesktopHost::AdvanceClock(std::int64_t milliseconds) {
    if (steppedNow) {
        *steppedNow += milliseconds;
    }
}

// The offset is taken at this host's own time, so a stepped clock moved across a daylight saving
// change gives the new offset.
int DesktopHost::UtcOffsetSeconds() const {
    const auto now = static_cast<std::time_t>(NowMilliseconds() / 1000);
    std::tm local{};
    if (::localtime_r(&now, &local) == nullptr) {
        return 0;
    }
    return static_cast<int>(local.tm_gmtoff);
}

std::uint64_t DesktopHost::Random() {
    return random();
}

std::optional<std::string> DesktopHost::Environment(std::string_view name) const {
    return ReadEnvironment(name);
}

std::string DesktopHost::SystemLanguage() const {
    // The order in which the C library itself picks the language of messages.
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        // A variable that is set but empty is passed over: with LC_ALL empty, LC_MESSAGES unset
        // and LANG "sv_SE" the answer is "Swedish".
        if (auto value = ReadEnvironment(variable); value && !value->empty()) {
            return LanguageOfLocale(*value);
        }
    }
    return LanguageOfLocale({});
}

void DesktopHost::SetClipboard(std::string_view text) {
    // This copy is kept even when SDL takes the text, so that Clipboard can answer while video is
    // down.
    clipboard = text;
    if (VideoIsUp() && SDL_SetClipboardText(clipboard.c_str()) != 0) {
        base::Log::Warning(std::string("Cannot set the clipboard: ") + SDL_GetError());
    }
}

std::string DesktopHost::Clipboard() const {
    if (!VideoIsUp()) {
        return clipboard;
    }
    char* text = SDL_GetClipboardText();
    // SDL allocated the text, so it is copied before SDL_free releases it; null becomes an empty
    // string.
    std::string copy = text ? text : "";
    SDL_free(text);
    return copy;
}

void DesktopHost::OpenAddress(std::string_view address) {
    if (!IsOpenableAddress(address)) {
        base::Log::Warning("Refused to open the address \"" + std::string(address) +
                           "\": only http, https and mailto addresses are opened");
        return;
    }
    const std::vector<std::string> arguments = {"xdg-open", std::string(address)};
    if (!(launch ? launch(arguments) : Spawn(arguments))) {
        base::Log::Error("Cannot open the address " + std::string(address));
    }
}

// The list must hold at least the program's name, which is looked up along PATH.
bool DesktopHost::Spawn(const std::vector<std::string>& arguments) {
    ReapChildren();
    // posix_spawnp wants writable, zero-ended strings; argv points into these copies, which must
    // not change until the call returns.
    std::vector<std::string> owned = arguments;
    std::vector<char*> argv;
    argv.reserve(owned.size() + 1);
    for (std::string& argument : owned) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    pid_t child = 0;
    const int error = ::posix_spawnp(&child, argv[0], nullptr, nullptr, argv.data(), environ);
    if (error != 0) {
        base::Log::Warning("Cannot start " + arguments[0] + ": " + std::strerror(error));
        return false;
    }
    children.push_back(child);
    return true;
}

// WNOHANG keeps this from blocking: waitpid gives 0 for a child still running, which stays listed,
// while a collected child or an error is dropped from the list.
void DesktopHost::ReapChildren() {
    std::erase_if(children, [](int child) { return ::waitpid(child, nullptr, WNOHANG) != 0; });
}

void DesktopHost::KeepScreenOn(bool on) {
    if (!VideoIsUp()) {
        return;
    }
    if (on) {
        SDL_DisableScreenSaver();
    } else {
        SDL_EnableScreenSaver();
    }
}

}  // namespace engine
