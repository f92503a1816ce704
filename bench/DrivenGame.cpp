#include "bench/DrivenGame.h"

#include <ctime>

#include "app/Options.h"
#include "base/Log.h"
#include "core/popups/PopupManager.h"
#include "engine/Engine.h"

namespace bench {

namespace {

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
    options.engine.sound = false;
    options.dataFolder = dataFolder;
    auto session = drive::Session::Start(
        options, {[](engine::Engine& engine) { engine.LoadScene("1_Launch"); }, core::PopupManager::FrontPopupName},
        error);
    if (session) {
        base::Log::SetConsole(false);
    }
    return session;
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
