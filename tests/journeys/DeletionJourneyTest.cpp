// Deleting the account from the home scene by taps, with the real services against the local backend, on a narrow,
// a common and a wide iPhone, through the settings button and the hub's deletion link: the first warning, the second,
// a failed removal that leaves everything as it was and the hub open, then the deletion itself, after which neither
// the device nor the backend holds anything of the player and the next launch starts a new one. A linked social
// account first signs in again in the simulated picker. A picture of each screen goes to build/pictures/deletion.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>
#include <httplib.h>

#include "base/Files.h"
#include "base/Text.h"
#include "engine/assets/Assets.h"
#include "engine/scene/Template.h"
#include "home/popups/PopupSignin.h"
#include "sdk/desktop/BackendClient.h"
#include "server/Operator.h"
#include "server/Store.h"
#include "tests/journeys/JourneyFixture.h"

namespace journeys::testing {
namespace {

struct Shape {
    std::string_view name;
    engine::PixelSize size;
    // The player signed in with the social network, who must sign in again before the deletion.
    bool linked;
};
constexpr Shape SHAPES[] = {{"9x20", {432, 960}, false}, {"9x16", {540, 960}, true}, {"3x4", {720, 960}, false}};

constexpr std::string_view DELETE_BUTTON = "Delete my account";

std::filesystem::path Pictures() {
    return JourneyPictures("deletion");
}

// The files of the device's data folder, relative to it.
std::vector<std::string> FilesIn(const std::filesystem::path& folder) {
    std::vector<std::string> files;
    if (!std::filesystem::exists(folder)) {
        return files;
    }
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file()) {
            files.push_back(std::filesystem::relative(entry.path(), folder).string());
        }
    }
    return files;
}

// The values of the device's stored preferences: every line of their file but the first.
std::vector<std::string> StoredPreferences(const std::filesystem::path& folder) {
    std::vector<std::string> values;
    const auto text = base::ReadFile(folder / "preferences.txt");
    if (!text) {
        return values;
    }
    for (const auto& line : base::Split(*text, '\n')) {
        if (!line.empty() && !line.starts_with("sunvara-preferences")) {
            values.emplace_back(line);
        }
    }
    return values;
}

class DeletionJourney : public Journey, public ::testing::WithParamInterface<Shape> {
protected:
    DeletionJourney() {
        std::filesystem::create_directories(Pictures());
        windowSize = GetParam().size;
        // The hub offers the deletion only on the iPhone.
        platform = engine::Platform::Ios;
    }

    void Picture(std::string_view name) {
        Run("wait 0.6");
        Run("shot " + (Pictures() / (std::string(name) + "-" + std::string(GetParam().name) + ".png")).string());
    }
    void Tap(std::string_view what) {
        Run("tap " + std::string(what));
        Run("wait 0.5");
    }
    std::string Front() { return Popup().value_or(""); }
    // The home's settings button, then the hub's deletion link.
    void OpenDeletion() {
        if (Front() != "PopupHUB") {
            Tap("Settings");
            ASSERT_EQ(Front(), "PopupHUB");
        }
        Tap("DeleteAccount");
        ASSERT_EQ(Front(), "PopupDeleteAccount");
    }

    // The backend's view of the user: their account answers their token, and their node in the database.
    int AccountAnswer(const std::string& token) const {
        httplib::Client client(backend.Address());
        const auto answer = client.Get("/auth/user", {{"Authorization", "Bearer " + token}});
        return answer ? answer->status : 0;
    }
    bool NodeStored(const std::string& uid) const {
        server::Store store;
        std::string error;
        EXPECT_TRUE(store.Open(server::DatabaseFile(root / "backend"), error)) << error;
        const auto node = store.ReadDocument(uid);
        return node && !node->IsNull();
    }
};

TEST_P(DeletionJourney, ThePlayerDeletesTheAccountAndNothingOfItIsLeft) {
    LaunchHomeAfterTheFirstEpisode();
    if (GetParam().linked) {
        core::PopupSignin::Show(nullptr);
        Run("until Keep your story safe");
        Tap("Social network");
        Run("until Alex");
        Tap("Alex");
        Run("until 2_MyLibrary");
        Run("wait 2");
    }
    const auto kept = sdk::desktop::BackendSession::Open(DataFolder("phone"));
    const std::string uid = kept->Uid();
    const std::string token = kept->Token();
    ASSERT_FALSE(uid.empty());
    ASSERT_TRUE(NodeStored(uid));
    const auto found = session->GetEngine().GetAssets().LoadTemplate("Popups/PopupDeleteAccount");
    ASSERT_TRUE(found);
    EXPECT_EQ(found->Check(), std::vector<std::string>());

    // The first warning; the pulsing keep button, like the back key, closes it.
    OpenDeletion();
    Picture("first-warning");
    EXPECT_TRUE(Shows("Do you really want"));
    Tap("Keep my account");
    Run("wait 0.5");
    EXPECT_EQ(Front(), "PopupHUB");

    // A removal the backend refuses: the message can be answered, and the account is as it was.
    OpenDeletion();
    Run("wait 0.6");
    Tap(DELETE_BUTTON);
    Picture("second-warning");
    EXPECT_TRUE(Shows("This can't be undone"));
    backend.SetFault("/db/", server::Fault::Unavailable);
    Tap(DELETE_BUTTON);
    if (GetParam().linked) {
        Run("until Alex");
        Tap("Alex");
    }
    Run("until Oops");
    Picture("failed");
    Tap("OK");
    Run("wait 0.5");
    EXPECT_EQ(Front(), "PopupHUB") << "the message closes the deletion too";
    EXPECT_FALSE(Shows("Loading"));
    backend.ClearFaults();
    EXPECT_TRUE(NodeStored(uid));
    EXPECT_EQ(AccountAnswer(token), 200);

    // The deletion, which the back key does not stop, ends with the game closing itself.
    OpenDeletion();
    Run("wait 0.6");
    Tap(DELETE_BUTTON);
    Tap(DELETE_BUTTON);
    if (GetParam().linked) {
        Run("until Alex");
        Picture("sign-in-again");
        Tap("Alex");
    }
    session->Execute("back");
    for (int i = 0; i < 100 && !session->Ended(); ++i) {
        session->Execute("wait 0.1");
    }
    ASSERT_TRUE(session->Ended()) << "the game quits once the account is gone";
    session.reset();

    EXPECT_FALSE(NodeStored(uid)) << "the player's node is gone from the database";
    EXPECT_EQ(AccountAnswer(token), 401) << "the backend user is gone";
    EXPECT_TRUE(DiskProfile("phone").IsNull());
    EXPECT_TRUE(DiskStoryVars("phone").IsNull());
    // The cached boot file is no one's; every file of the player's goes.
    for (const std::string& file : FilesIn(DataFolder("phone"))) {
        EXPECT_TRUE(!file.starts_with("Data/") || file.starts_with("Data/boot_")) << file;
    }
    EXPECT_EQ(StoredPreferences(DataFolder("phone")), std::vector<std::string>()) << "no consent, no setting";
    EXPECT_FALSE(sdk::desktop::BackendSession::Open(DataFolder("phone"))->SignedIn());

    // The next launch finds nobody: a new player, at the first episode.
    Launch();
    Arrive("6_Narrative");
    EXPECT_NE(Uid("phone"), uid);
    Quit();
}

INSTANTIATE_TEST_SUITE_P(Shapes, DeletionJourney, ::testing::ValuesIn(SHAPES),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace journeys::testing
