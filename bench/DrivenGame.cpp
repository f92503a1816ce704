/*
 * Starts the real game as a drive::Session for the benchmarks, gets it past its first launch and
 * its popups, and reads the clocks they time with. Both launches end in the overload that takes
 * options, which opens scene 1_Launch. The popup helper works through the session's text commands,
 * while the clocks need no session.
 */
#include "bench/DrivenGame.h"

#include <algorithm>
#include <ctime>
#include <string_view>

#include "app/Options.h"
#include "base/Log.h"
#include "core/popups/PopupManager.h"
#include "core/profile/Game.h"
#include "engine/Engine.h"

namespace bench {

namespace {

// 3 s and 250,000,000 ns come back as 3.25; a reading is of use as a difference from an earlier
// one of the same clock.
double Seconds(clockid_t clock) {
    timespec now{};
    clock_gettime(clock, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

}  // namespace

std::unique_ptr<drive::Session> LaunchDrivenGame(const std::filesystem::path& extraContent,
                                                 const std::filesystem::path& dataFolder, std::string& error) {
    drive::SessionOptions options;
    options.engine.content = app::BuiltContentFolder();
    options.engine.moreContent = {extraContent};
    options.dataFolder = dataFolder;
    return LaunchDrivenGame(std::move(options), error);
}

std::unique_ptr<drive::Session> LaunchDrivenGame(drive::SessionOptions options, std::string& error) {
    options.engine.sound = false;
    auto session = drive::Session::Start(
        options, {[](engine::Engine& engine) { engine.LoadScene("1_Launch"); }, core::PopupManager::FrontPopupName},
        error);
    // The console goes quiet only after a start that worked, and stays so until the caller turns
    // it on again.
    if (session) {
        base::Log::SetConsole(false);
    }
    return session;
}

bool NameTheHeroine(std::string& error) {
    core::Game* game = core::Game::Instance();
    if (game == nullptr) {
        error = "the game has no profile";
        return false;
    }
    game->PlayerNameSet("sunvara_6", "Rosa");
    game->Save(true, true);
    return true;
}

bool TapFrontPopupAway(drive::Session& session) {
    if (!core::PopupManager::FrontPopupName()) {
        return false;
    }
    const base::Json screen = session.Execute("screen");
    const auto& buttons = screen["buttons"].Items();
    std::string name = buttons.empty() ? "" : buttons.front().GetString("name");
    // TapArea wins over Close wherever each stands in the list: Close, Share, TapArea gives
    // TapArea.
    for (const std::string_view preferred : {"TapArea", "Close"}) {
        const auto found = std::ranges::find_if(
            buttons, [&](const base::Json& button) { return button.GetString("name") == preferred; });
        if (found != buttons.end()) {
            name = found->GetString("name");
            break;
        }
    }
    session.Execute("tap " + name);
    session.Execute("wait 2");
    // True says that a popup was in front, not that it has gone.
    return true;
}

double ThreadSeconds() {
    return Seconds(CLOCK_THREAD_CPUTIME_ID);
}

double ProcessSeconds() {
    return Seconds(CLOCK_PROCESS_CPUTIME_ID);
}

double WallSeconds() {
    return Seconds(CLOCK_MONOTONIC);
}

}  // namespace bench
