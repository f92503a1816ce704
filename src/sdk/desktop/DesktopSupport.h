// The customer-support service on the desktop: its conversation and FAQ screens are a simulation sheet that says
// which player support would see.
#pragma once

#include <memory>

#include "sdk/Support.h"
#include "sdk/desktop/BackendClient.h"

namespace sdk::desktop {

class DesktopSupport final : public sdk::Support {
public:
    void Install(std::string appId, std::string domain, SupportConfig config) override;
    void ShowConversation(std::optional<SupportConfig> config) override;
    void ShowFAQs(std::optional<SupportConfig> config) override;

    bool Installed() const { return installed; }
    FaultSwitch& Faults() { return faults; }

private:
    void Show(std::string screen, const std::optional<SupportConfig>& config);

    FaultSwitch faults;
    bool installed = false;
};

std::unique_ptr<sdk::Support> MakeDesktopSupport();

}  // namespace sdk::desktop
