#include "sdk/desktop/DesktopShare.h"

#include "engine/host/Host.h"
#include "engine/scene/World.h"
#include "sdk/desktop/SimulationSheet.h"

namespace sdk::desktop {

namespace {

void ShowSheet(std::string what, std::string copied) {
    std::string body = "A phone would offer this " + what + " to the player's other apps here:\n" + copied;
    ShowSimulationSheet({"Simulated share sheet", std::move(body), {"Copy", "Close"}},
                        [copied = std::move(copied)](int outcome) {
                            // The answer comes on a later frame of the world that asked.
                            if (outcome == DesktopShare::COPY) {
                                engine::World::Current().GetHost().SetClipboard(copied);
                            }
                        });
}

}  // namespace

void DesktopShare::ShareText(std::string text) {
    ShowSheet("text", std::move(text));
}

void DesktopShare::ShareFile(std::filesystem::path file) {
    ShowSheet("file", file.string());
}

std::unique_ptr<sdk::Share> MakeDesktopShare() {
    return std::make_unique<DesktopShare>();
}

}  // namespace sdk::desktop
