/*
 * Keeps the stored acceptance as a cached state in the current world and turns it into an event.
 * Init fills the cache, which the readers and new subscribers consult instead of the preferences.
 * Accepting writes the preference, reads it back through CacheConsent and then raises the event,
 * so the cache is refreshed before the handlers run.
 */
#include "services/consent/UserConsent.h"

#include <memory>

#include "core/app/Device.h"
#include "core/config/Constants.h"
#include "engine/host/Preferences.h"
#include "engine/scene/World.h"
#include "services/analytics/Analytics.h"

namespace core {

namespace {

struct ConsentState {
    int currentTerms = 0;
    bool cachedTermsAccepted = false;
    engine::Event<> termsAcceptedInternal;
};

ConsentState& State() {
    return engine::World::Current().State<ConsentState>();
}

}  // namespace

void UserConsent::Init() {
    CacheConsent();
}

void UserConsent::CacheConsent() {
    ConsentState& state = State();
    const engine::Preferences* preferences = Device::Preferences();
    // Without preferences the value reads as 0, which counts as not accepted.
    state.currentTerms = preferences != nullptr ? preferences->GetInt(Constants::PREFS_TC_ACCEPTED, 0) : 0;
    state.cachedTermsAccepted = state.currentTerms > 0;
}

bool UserConsent::LegalTermsAccepted() {
    return State().cachedTermsAccepted;
}

int UserConsent::currentTerms() {
    return State().currentTerms;
}

bool UserConsent::cachedTermsAccepted() {
    return State().cachedTermsAccepted;
}

engine::Subscription UserConsent::TermsAccepted(std::function<void()> handler) {
    const engine::Subscription subscription = State().termsAcceptedInternal.Subscribe(handler);
    if (State().cachedTermsAccepted && handler) {
        handler();
    }
    return subscription;
}

engine::Subscription UserConsent::TermsAccepted(const engine::Trackable& owner, std::function<void()> handler) {
    const engine::Subscription subscription = State().termsAcceptedInternal.Subscribe(owner, handler);
    if (State().cachedTermsAccepted && handler) {
        handler();
    }
    return subscription;
}

void UserConsent::RemoveTermsAccepted(engine::Subscription subscription) {
    State().termsAcceptedInternal.Unsubscribe(subscription);
}

void UserConsent::WhenTermsAccepted(const engine::Trackable& owner, std::function<void()> handler) {
    if (State().cachedTermsAccepted) {
        handler();
        return;
    }
    // The lambda needs its own subscription to remove itself, but Subscribe returns that value
    // after the lambda is built. The shared slot is captured empty and filled on return.
    auto subscription = std::make_shared<engine::Subscription>();
    *subscription = State().termsAcceptedInternal.Subscribe(owner, [subscription, handler = std::move(handler)] {
        RemoveTermsAccepted(*subscription);
        handler();
    });
}

bool UserConsent::TryAcceptLegalTerms() {
    // A repeated acceptance stops here, so neither the event nor the analytics report is sent
    // again.
    if (State().cachedTermsAccepted) {
        return false;
    }
    if (engine::Preferences* preferences = Device::Preferences()) {
        preferences->SetInt(Constants::PREFS_TC_ACCEPTED, 1);
        preferences->Save();
    }
    OnTermsAccepted();
    return true;
}

void UserConsent::OnTermsAccepted() {
    // A handler that asks LegalTermsAccepted must find the value just stored, so the refresh comes
    // before the raise.
    CacheConsent();
    State().termsAcceptedInternal.Raise();
    Analytics::Send_TermsAccepted();
}

}  // namespace core
