// The consent gate: the game's online services wait until the player has accepted the legal terms. The acceptance
// is read from the stored preferences once, before the first scene, and cached; every reader reads the cache.
// TermsAccepted marks a state reached: a subscriber added after the acceptance is called at once.
#pragma once

#include <functional>

#include "engine/scene/Event.h"

namespace core {

class UserConsent {
public:
    // Before the first scene: reads the stored acceptance.
    static void Init();
    static void CacheConsent();
    static bool LegalTermsAccepted();
    // The last stored value read, and whether it was above 0.
    static int currentTerms();
    static bool cachedTermsAccepted();

    // Adds the handler; when the terms are already accepted it is also called at once, during the subscription.
    static engine::Subscription TermsAccepted(std::function<void()> handler);
    static engine::Subscription TermsAccepted(const engine::Trackable& owner, std::function<void()> handler);
    static void RemoveTermsAccepted(engine::Subscription subscription);
    // For a handler that needs one call: now when the terms are accepted, else at the acceptance, and never again.
    static void WhenTermsAccepted(const engine::Trackable& owner, std::function<void()> handler);

    // Stores the acceptance, raises TermsAccepted and reports it; false, doing nothing, when already accepted.
    static bool TryAcceptLegalTerms();

private:
    static void OnTermsAccepted();
};

}  // namespace core
