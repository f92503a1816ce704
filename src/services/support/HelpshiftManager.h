// The front to the customer-support service: installed with the deployment's support settings, it opens the
// conversation and FAQ screens tagged with the player's backend user id, so that support can find the account.
// The first live instance is in charge; another one leaves it so.
#pragma once

#include <optional>

#include "engine/scene/Component.h"
#include "sdk/Support.h"

namespace core {

class HelpshiftManager : public engine::Component {
public:
    static constexpr std::string_view APP_ID_VARIABLE = "helpshift/appId";
    static constexpr std::string_view DOMAIN_VARIABLE = "helpshift/domainName";

    static HelpshiftManager* instance();

    static sdk::SupportConfig GetInstallConfig();
    // {"userId": the backend user id}; nothing without one.
    static std::optional<sdk::SupportConfig> GetConversationConfig();
    static void ShowConversation();
    static void ShowFAQs();

protected:
    void Wake() override;

private:
    // The support service this front installed; null when the device has none.
    sdk::Support* helpshiftX = nullptr;
};

}  // namespace core
