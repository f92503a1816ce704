#include <string>
#include <vector>

#include "core/app/App.h"
#include "core/config/Constants.h"
#include "core/popups/PopupInfo.h"
#include "core/popups/PopupManager.h"
#include "engine/scene/Template.h"
#include "home/library/LibraryData.h"
#include "home/runner/RunnerLibrary.h"
#include "services/content/DownloadManager.h"
#include "tests/home/runner/TestHome.h"
#include "tests/services/content/DeliveryFixture.h"

namespace core::testing {
namespace {

constexpr std::int64_t NOW = 1'700'000'000;
constexpr std::int64_t WAIT = DeploymentAccessor::DEFAULT_TIME_BETWEEN_CHECKS;

// A content server with one package set loaded, and a home scene that may hear of a newer one.
class NewContentTest : public DeliveryTest {
protected:
    NewContentTest() {
        host.SetNow(NOW * 1000);
        RunnerLibrary::CleanInstance();
        MountKit(std::filesystem::path(SUNVARA_SOURCE_DIR) / "content" / "builtin");
        AddContent(TEST_HOME_FILE, TEST_HOME);
        PublishSet();
        RecordingClient launch;
        EXPECT_TRUE(Download(launch));
        App::Startup();
        if (PopupManager::Instance() == nullptr) PopupManager::Initialize();
        App::Library()->Load(R"({"info": {"version": "1"}, "groups": {"g": {"order": 1, "books": {
            "sunvara_4": {"episodes": 2, "episodesTotal": 2, "order": 1, "name": "Second Summer"}}}}})");
        preferences.SetString(Constants::PREFS_LAST_PLAYED_BOOK, "sunvara_6");
    }
    ~NewContentTest() override { RunnerLibrary::CleanInstance(); }

    // One package set, at the content server's address unless another is given.
    void PublishSet(std::string url = {}) {
        Publish({{"game/library", {Asset("assets/1 sunvara/resources/Books/Library.json", "{}")}}}, std::move(url));
    }
    // Comes back to the game once the wait between checks has passed.
    void Resume() {
        host.Advance(WAIT * 1000);
        world.SetPaused(true);
        world.SetPaused(false);
    }
    // True once the server has answered.
    bool Heard() {
        return RunUntil([&] { return http.Pending() == 0; });
    }
    PopupInfo* Offer() const { return dynamic_cast<PopupInfo*>(PopupManager::Instance()->FrontPopup()); }
};

TEST_F(NewContentTest, ANewerPackageSetIsOfferedOnlyToALiveHomeAndTakenForTheBookLastPlayed) {
    TestHome home = TestHome::Build();
    Frames(2);
    PublishSet(server.Url("v2"));
    Resume();
    home.Leave();
    Frames(1);
    ASSERT_TRUE(Heard());
    Frames(10);
    EXPECT_EQ(PopupManager::Instance()->FrontPopup(), nullptr) << "the answer came after the home scene had gone";

    // Taken while another download runs, the offer leaves nothing waiting: the downloader keeps the other.
    home = TestHome::Build();
    Frames(2);
    Resume();
    ASSERT_TRUE(Heard());
    ASSERT_TRUE(RunUntil([&] { return Offer() != nullptr; }));
    Frames(60);
    RecordingClient other;
    ASSERT_TRUE(manager().Open(&other, false));
    Offer()->OnPopupPanelButtonClick("ok", nullptr);
    EXPECT_FALSE(home.runner->PendingDownload());
    ASSERT_TRUE(RunUntil([&] { return !other.finished.empty(); }));

    PublishSet(server.Url("v3"));
    Resume();
    ASSERT_TRUE(Heard());
    ASSERT_TRUE(RunUntil([&] { return Offer() != nullptr; }));
    EXPECT_FALSE(home.runner->PendingDownload());
    Frames(60);
    Offer()->OnPopupPanelButtonClick("ok", nullptr);
    ASSERT_TRUE(home.runner->PendingDownload());
    EXPECT_EQ(home.runner->PendingDownload()->eventName, "");
    EXPECT_EQ(home.runner->PendingDownload()->eventParam, "sunvara_6");
}

}  // namespace
}  // namespace core::testing
