/*
 * Installs the whole set of backend services against a local backend and checks that they work
 * together: the database writes under the user that the accounts service signed in, and the fault
 * switch of one client does not affect another. The order matters, because the path written to is
 * built from the signed-in user's id.
 */
#include "sdk/Accounts.h"
#include "sdk/Database.h"
#include "sdk/RemoteValues.h"
#include "sdk/Services.h"
#include "sdk/desktop/BackendServices.h"
#include "tests/sdk/ClientFixture.h"

namespace sdk::desktop::testing {
namespace {

using BackendServicesTest = ClientTest;

TEST_F(BackendServicesTest, TheDatabaseWritesAsTheSignedInUser) {
    Services services;
    const BackendFaults switches = InstallBackendServices(services, http, backend->Address(), Device());
    EXPECT_EQ(services.backendAddress, backend->Address());
    Outcome signedIn;
    services.accounts->SignInAnonymously(signedIn.Done());
    ASSERT_TRUE(Await([&] { return signedIn.Arrived(); }));
    const std::string uid = services.accounts->CurrentUser()->uid;

    Outcome written;
    // The same path is written again below with 21, so the switch is what makes the second write
    // fail.
    services.database->Set(uid + "/status/gems", 20, written.Done());
    ASSERT_TRUE(Await([&] { return written.Arrived(); }));
    EXPECT_TRUE(written.Succeeded()) << written.result->error;

    // One client's switch leaves the others alone.
    switches.database->Set(ClientFault::Fail);
    Outcome fetched;
    services.remoteValues->Fetch(0, fetched.Done());
    ASSERT_TRUE(Await([&] { return fetched.Arrived(); }));
    EXPECT_TRUE(fetched.Succeeded());
    Outcome refused;
    services.database->Set(uid + "/status/gems", 21, refused.Done());
    ASSERT_TRUE(Await([&] { return refused.Arrived(); }));
    EXPECT_FALSE(refused.Succeeded());
}

}  // namespace
}  // namespace sdk::desktop::testing
