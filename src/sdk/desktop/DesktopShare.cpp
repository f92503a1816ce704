#include "sdk/desktop/DesktopShare.h"

#include "engine/host/Host.h"
#include "engine/scene/World.h"
#include "sdk/desktop/SimulationSheet.h"

namespace sdk::desktop {

void DesktopShare::ShareText(std::string text) {
    std::string body = "A phone would offer this to the player's other apps here:\n" + text;
    ShowSimulationSheet({"Simulated share sheet", std::move(body), {"Copy", "Close"}},
                        [text = std::move(text)](int outcome) {
                            // The answer comes on a later frame of the world that asked.
                            if (outcome == COPY) {
                                engine::World::Current().GetHost().SetClipboard(text);
                            }
                        });
}

std::unique_ptr<sdk::Share> MakeDesktopShare() {
    return std::make_unique<DesktopShare>();
}

}  // namespace sdk::desktop
