// The game's front to the attribution service: it starts the service once the terms are accepted and the backend
// has its analytics instance id, forwards the revenue of interstitial ads, and reports six in-app events. A
// development build reports no event and no revenue, though the service is still started.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/scene/Component.h"
#include "engine/scene/Event.h"

namespace core {

class AppsFlyerWrapper : public engine::Component {
public:
    static void Send_CharacterCustomizationGemsSpent(std::string_view type, std::string_view id, int price);
    static void Send_ChoiceGemsSpent(std::string_view id, int price);
    static void Send_TicketSpent(std::string_view content, int id, int price);
    static void Send_ChoiceSelected(std::string_view id);
    static void Send_QuestCompleted(std::string_view id);
    static void Send_AppOpened();

    // The launch runner has checked the ad service's start: wait for the backend's first instance id, which it has
    // only once it started, after the terms were accepted.
    void OnTransparencyChecked();
    // Starts the service, once, with the player's data choices; the id may be missing.
    void Initialize(std::optional<std::string> googleInstanceId);
    void OnInterstitialAdRevenuePaid(std::string_view monetizationNetwork, std::string_view mediationNetwork,
                                     double eventRevenue, std::string_view revenueCurrency, std::string_view adUnit);

    bool IsStarted() const { return started; }
    bool IsIdle() const { return idle; }

protected:
    void Wake() override;
    void OnDestroy() override;

private:
    bool idle = true;
    bool started = false;
    engine::Subscription transparencySubscription;
    engine::Subscription instanceIdSubscription;
    engine::Subscription revenueSubscription;
};

}  // namespace core
