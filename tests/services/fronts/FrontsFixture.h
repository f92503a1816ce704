// A running world with the profile on its root object and fake outside services installed, for the fronts'
// tests.
#pragma once

#include <memory>

#include "core/app/App.h"
#include "sdk/Services.h"
#include "tests/core/profile/ProfileFixture.h"
#include "tests/services/fronts/FakeServices.h"

namespace core::testing {

class FrontsTest : public ProfileTest {
protected:
    FrontsTest() {
        host.SetDevelopmentBuild(false);
        AddDefaultProfile();
        sdk::Services& services = sdk::GetServices();
        services.analytics = std::make_unique<FakeAnalytics>();
        analytics = static_cast<FakeAnalytics*>(services.analytics.get());
        services.accounts = std::make_unique<FakeAccounts>();
        accounts = static_cast<FakeAccounts*>(services.accounts.get());
    }

    void SignIn(std::string uid) { accounts->user = sdk::User{std::move(uid), {}, {}}; }

    FakeAnalytics* analytics = nullptr;
    FakeAccounts* accounts = nullptr;
};

}  // namespace core::testing
