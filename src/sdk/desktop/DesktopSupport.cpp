/*
 * Both screens become the same one-button simulation sheet, which Show words from the screen's
 * name, the current fault and the config passed with that call; what Install receives is not kept.
 */
#include "sdk/desktop/DesktopSupport.h"

#include "sdk/desktop/SimulationSheet.h"

namespace sdk::desktop {

void DesktopSupport::Install(std::string /*appId*/, std::string /*domain*/, SupportConfig /*config*/) {
    installed = true;
}

void DesktopSupport::ShowConversation(std::optional<SupportConfig> config) {
    Show("a conversation with support", config);
}

void DesktopSupport::ShowFAQs(std::optional<SupportConfig> config) {
    Show("the questions players ask most", config);
}

// A stall shows no sheet at all. Another fault still shows one, and its wording takes precedence
// over the player's id, so a "userId" of "42" is named only when there is no fault.
void DesktopSupport::Show(std::string screen, const std::optional<SupportConfig>& config) {
    if (faults.Get() == ClientFault::Stall) {
        return;
    }
    std::string body = "A phone would open " + screen + " here";
    if (faults.Get() != ClientFault::None) {
        body += ", but the support service cannot be reached.";
    } else if (config && config->contains("userId")) {
        body += ", filed under the player " + config->at("userId") + ".";
    } else {
        body += ", without a player id.";
    }
    ShowSimulationSheet({"Simulated customer support", std::move(body), {"Close"}}, [](int) {});
}

std::unique_ptr<sdk::Support> MakeDesktopSupport() {
    return std::make_unique<DesktopSupport>();
}

}  // namespace sdk::desktop
