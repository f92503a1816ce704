// The wardrobe from the book preview, by taps through the real game: the player tries a priced dress and leaves
// by the return button, which asks for the bill; paying keeps the necklace and takes the gems, refusing puts back
// what was worn, and a player short of gems is sent to the store and, still short, refuses. After a restart the
// balance and the outfit are as the player left them. With nothing unpaid, the photo button writes a real photo of
// the avatar. Pictures of each screen, and the photo, go to build/journeys.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "avatars/wardrobe/ClosetManager.h"
#include "avatars/wardrobe/cart/PhotoShare.h"
#include "core/app/App.h"
#include "core/app/Device.h"
#include "core/profile/ClosetSection.h"
#include "core/profile/Game.h"
#include "engine/host/Preferences.h"
#include "engine/render/Image.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "home/preview/BookPreviewCanvasUI.h"
#include "home/runner/RunnerLibrary.h"
#include "tests/journeys/JourneyFixture.h"
#include "tests/support/StoryTaps.h"

namespace journeys::testing {
namespace {

constexpr std::string_view BOOK = "sunvara_6";
constexpr std::string_view HOME = "2_MyLibrary";
// The book prices its second evening dress at 25 gems, in a set that opens from the fourth episode.
constexpr core::ClosetSection SECTION = core::ClosetSection::eveningwear;
constexpr std::string_view PRICED = "2";
constexpr int PRICE = 25;
constexpr int EPISODE = 4;

bool PreviewShows() {
    const core::RunnerLibrary* runner = core::RunnerLibrary::GetInstance();
    const core::BookPreviewCanvasUI* preview = runner != nullptr ? runner->bookPreviewCanvas.Get() : nullptr;
    return preview != nullptr && core::BookPreviewCanvasUI::book == BOOK && preview->seasonRoot &&
           preview->seasonRoot->ActiveInHierarchy() && !preview->Opening && !preview->IsCaching;
}

struct Purchase {
    std::string_view name;
    int gems;
    bool pays;  // taps yes on the bill (and, short of gems, closes the store and then refuses)
    bool keeps;
};
constexpr Purchase PURCHASES[] = {
    {"pays", 40, true, true},
    {"refuses", 40, false, false},
    {"short", 10, true, false},
};

// A player at home, with the book's preview on show.
class WardrobeVisit : public Journey {
protected:
    void OpenThePreview() {
        Run("until " + std::string(HOME));
        if (!Until(PreviewShows, 40)) {
            const core::RunnerLibrary* runner = core::RunnerLibrary::GetInstance();
            ASSERT_TRUE(runner != nullptr && runner->resumeButton) << "the resume card leads to the preview";
            const engine::Vec2 at = PixelOf(runner->resumeButton->GetObject(), windowSize);
            Run("tap " + std::to_string(static_cast<int>(at.x)) + " " + std::to_string(static_cast<int>(at.y)));
        }
        ASSERT_TRUE(Until(PreviewShows)) << Run("screen").Dump();
        Run("wait 1.5");
    }
    void OpenTheWardrobe() {
        ASSERT_TRUE(Run("tap Wardrobe").GetBool("ok"));
        ASSERT_TRUE(Until(core::ClosetManager::IsOpen)) << "the wardrobe opens";
        Run("wait 1");
        // The wardrobe's first-time tip comes with it, once in the game's life.
        if (Popup() == "PopupFTUE") {
            Shot("tip");
            ASSERT_TRUE(Run("tap Got it").GetBool("ok"));
            Run("wait 1");
        }
    }
};

class WardrobeJourney : public WardrobeVisit, public ::testing::WithParamInterface<Purchase> {};

TEST_P(WardrobeJourney, APricedTryOnIsPaidOrPutBackAndStaysSoAfterARestart) {
    const Purchase& purchase = GetParam();
    LaunchHomeAfterTheFirstEpisode();
    Profile().SetGems(purchase.gems);
    Profile().PlayingEpisodeSet(BOOK, EPISODE);
    Profile().Save(true, true);
    const std::string worn = Profile().GetCloset(SECTION);
    ASSERT_NE(worn, PRICED);
    OpenThePreview();

    OpenTheWardrobe();
    Shot("open");
    ASSERT_TRUE(Run("tap Eveningwear").GetBool("ok")) << "the evening set opens from the fourth episode";
    Run("wait 1.5");
    Shot("evening-set");
    const std::string option = "eveningwear_" + std::string(PRICED);
    ASSERT_TRUE(Run("tap " + option).GetBool("ok")) << Run("screen")["buttons"].Dump();
    Run("wait 0.5");
    Shot("tried");
    EXPECT_EQ(Profile().GetCloset(SECTION), PRICED) << "the avatar wears what was tapped";

    ASSERT_TRUE(Run("tap Return").GetBool("ok"));
    ASSERT_TRUE(Until([this] { return Popup() == "PopupQuestion"; }, 30)) << "the bill is asked for";
    Run("wait 0.5");
    Shot("bill");
    if (purchase.pays) {
        Run("tap Yes");
        Run("wait 1");
        if (purchase.gems < PRICE) {
            // The store opens over the bill; closed with the gems still short, the bill stays.
            if (Popup() != "PopupQuestion") {
                Shot("store");
                Run("back");
                Run("wait 1");
            }
            ASSERT_EQ(Popup(), "PopupQuestion") << "the bill waits for another answer";
            Run("tap No");
        }
    } else {
        Run("tap No");
    }
    ASSERT_TRUE(Until([] { return !core::ClosetManager::IsOpen(); })) << "the wardrobe closes";
    EXPECT_TRUE(Until(PreviewShows)) << "the preview comes back";
    const core::RunnerLibrary* runner = core::RunnerLibrary::GetInstance();
    ASSERT_TRUE(runner != nullptr && runner->floatingButtons);
    EXPECT_FALSE(runner->floatingButtons->ActiveSelf()) << "no floating button covers the book's page";
    Shot("back-home");
    EXPECT_EQ(Profile().GetCloset(SECTION), purchase.keeps ? std::string(PRICED) : worn) << "on leaving";
    // What the backend heard of the visit: the wardrobe opened, its bill shown, and paid or turned down; an outfit
    // changed, and the gems spent on it, only when the dress was bought.
    std::vector<std::string> heard;
    for (const base::Json& event : AnalyticsEvents()) {
        if (event.GetString("name").starts_with("wardrobe_") || event.GetString("name") == "open_wardrobe" ||
            event.GetString("name") == "outfit_changed") {
            heard.push_back(event.GetString("name"));
        }
    }
    std::vector<std::string> expected = {"open_wardrobe", "wardrobe_purchase_popup"};
    if (purchase.keeps) {
        expected.insert(expected.end(), {"outfit_changed", "wardrobe_purchase_completed"});
    } else {
        expected.emplace_back("wardrobe_purchase_canceled");
    }
    std::ranges::sort(heard);
    std::ranges::sort(expected);
    EXPECT_EQ(heard, expected);
    const auto closetSpends = std::ranges::count_if(AttributionEvents(), [](const base::Json& event) {
        return event.GetString("name") == "spend_gems_closet" &&
               At(event, {"params", "af_price"}).Dump() == "\"" + std::to_string(PRICE) + "\"";
    });
    EXPECT_EQ(closetSpends, purchase.keeps ? 1 : 0);

    Quit();
    Launch();
    Arrive(HOME);
    // The book's wardrobe is read when its preview is open again.
    OpenThePreview();
    const int paid = purchase.keeps ? PRICE : 0;
    EXPECT_EQ(Profile().Gems(), purchase.gems - paid);
    EXPECT_EQ(Profile().GetCloset(SECTION), purchase.keeps ? std::string(PRICED) : worn);
    EXPECT_EQ(Profile().ClosetItem_Owned(SECTION, PRICED, BOOK), purchase.keeps);
}

const core::ClosetManager* OpenWardrobe() {
    for (const auto& root : engine::World::Current().ActiveScene().Roots()) {
        if (root && !root->IsDestroying()) {
            if (const auto* screen = root->GetComponentInChildren<core::ClosetManager>(true)) {
                return screen;
            }
        }
    }
    return nullptr;
}

// The photo the preference names, once it is a file.
std::optional<std::filesystem::path> LastPhoto() {
    const engine::Preferences* preferences = core::Device::Preferences();
    const std::string named = preferences != nullptr ? preferences->GetString(core::PhotoShare::LAST_PHOTO_KEY) : "";
    std::error_code error;
    if (named.empty() || named == core::PhotoShare::NO_PHOTO || !std::filesystem::exists(named, error)) {
        return std::nullopt;
    }
    return std::filesystem::path(named);
}

bool IsJpg(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    unsigned char mark[3] = {};
    in.read(reinterpret_cast<char*>(mark), 3);
    return in && mark[0] == 0xFF && mark[1] == 0xD8 && mark[2] == 0xFF;
}

// Rows where the middle of the photo differs from its side, which shows only the room: the avatar stands there.
int RowsWithTheAvatar(const engine::render::Image& photo) {
    const auto at = [&](int x, int y) {
        return &photo.pixels[(static_cast<std::size_t>(y) * photo.size.width + x) * 4];
    };
    int rows = 0;
    for (int y = 200; y < photo.size.height - 400; y += 10) {
        const auto* middle = at(photo.size.width / 2, y);
        const auto* side = at(120, y);
        int difference = 0;
        for (int channel = 0; channel < 3; ++channel) {
            difference += std::abs(static_cast<int>(middle[channel]) - static_cast<int>(side[channel]));
        }
        rows += difference > 60 ? 1 : 0;
    }
    return rows;
}

TEST_F(WardrobeVisit, ThePhotoButtonWritesARealPhotoOfTheAvatar) {
    LaunchHomeAfterTheFirstEpisode();
    OpenThePreview();
    OpenTheWardrobe();
    const core::ClosetManager* wardrobe = OpenWardrobe();
    ASSERT_NE(wardrobe, nullptr);
    ASSERT_FALSE(wardrobe->CartHasItems()) << "nothing unpaid is worn";

    ASSERT_TRUE(Run("tap Photo").GetBool("ok"));
    ASSERT_TRUE(Until([] { return LastPhoto().has_value(); }, 50)) << "the photo is written";
    Run("wait 1");
    Shot("photo-taken");
    EXPECT_NE(Popup(), std::optional<std::string>("PopupInfo")) << "no refusal nor error";

    const std::filesystem::path file = *LastPhoto();
    EXPECT_TRUE(IsJpg(file)) << file;
    std::string error;
    const std::optional<engine::render::Image> photo = engine::render::LoadImage(file, error);
    ASSERT_TRUE(photo) << error;
    EXPECT_EQ(photo->size, (engine::PixelSize{core::PhotoShare::WIDTH, core::PhotoShare::HEIGHT}));
    EXPECT_GT(RowsWithTheAvatar(*photo), 60) << "the avatar stands in the photo";
    std::filesystem::create_directories(JOURNEY_SHOTS);
    std::filesystem::copy_file(
        file, std::filesystem::path(JOURNEY_SHOTS) / "ThePhotoButtonWritesARealPhotoOfTheAvatar-photo.jpg",
        std::filesystem::copy_options::overwrite_existing);

    // The back key puts the share sheet away, then leaves the wardrobe for the book's page it came from.
    for (int i = 0; i < 3 && core::ClosetManager::IsOpen(); ++i) {
        Run("back");
        Run("wait 1");
    }
    EXPECT_FALSE(core::ClosetManager::IsOpen()) << "the back key leaves the wardrobe";
    EXPECT_TRUE(Until(PreviewShows)) << "the preview comes back";
}

INSTANTIATE_TEST_SUITE_P(Purchases, WardrobeJourney, ::testing::ValuesIn(PURCHASES),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace journeys::testing
