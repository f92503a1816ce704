// The customer-support service: installed with an application id and domain, it opens its conversation and FAQ
// screens, tagged with what the game hands it so that support can find the player.
#pragma once

#include <map>
#include <optional>
#include <string>

namespace sdk {

using SupportConfig = std::map<std::string, std::string>;

class Support {
public:
    virtual ~Support() = default;

    virtual void Install(std::string appId, std::string domain, SupportConfig config) = 0;
    virtual void ShowConversation(std::optional<SupportConfig> config) = 0;
    virtual void ShowFAQs(std::optional<SupportConfig> config) = 0;
};

}  // namespace sdk
