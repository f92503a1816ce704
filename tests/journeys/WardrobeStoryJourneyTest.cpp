// The wardrobe inside the story, as a player meets it: an outfit tried on under the close-up and bought with gems
// or handed back, on a layered and on a skeletal player, with the balance and the outfit worn still right after a
// restart; and the item shop, whose pick a game killed later in the episode gives back on its resume without
// opening the shop again.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "app/Options.h"
#include "avatars/skeletal/AvatarMarovan.h"
#include "avatars/skeletal/AvatarPlayer.h"
#include "base/Files.h"
#include "base/Format.h"
#include "base/Text.h"
#include "core/app/App.h"
#include "core/app/Device.h"
#include "core/config/Constants.h"
#include "core/popups/PopupManager.h"
#include "core/profile/ClosetSection.h"
#include "core/profile/Game.h"
#include "core/scenes/ScreenLoader.h"
#include "economy/itemshop/InGameShopManager.h"
#include "engine/host/Preferences.h"
#include "engine/scene/World.h"
#include "engine/ui/CanvasWalk.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "player/canvas/NarrativeCanvas.h"
#include "story/stage/NarrativeDialogGroup.h"
#include "story/stage/NarrativeOption.h"
#include "tests/journeys/JourneyFixture.h"
#include "tests/support/StoryTaps.h"
#include "tools/drive/Session.h"
#include "tools/story/compiler/StoryCompiler.h"

namespace journeys::testing {
namespace {

constexpr std::string_view STORY = "6_Narrative";
// An episode number no book's package carries a script for, so that the journey's own script is the one played.
constexpr int OWN_EPISODE = 9;
constexpr std::string_view KEEP = "Keep it";
constexpr std::string_view GIVE_BACK = "Give it back";
constexpr int GEMS = 100;

// A book whose player is tried on one priced outfit, with a member of its cast beside her: the layered heroine of the
// default book, or the skeletal one of the vineyard book.
struct TryOn {
    std::string_view name;
    std::string_view book;
    std::string_view season;
    engine::PixelSize window;
    std::string_view scene;  // the scene's outfit kind and picture
    std::string_view kind;   // the outfit tried on
    core::ClosetSection section;
    std::string_view item;
    int price;  // as the book lists it
    std::string_view cast;
};
constexpr TryOn TRY_ONS[] = {
    {"layered",
     "sunvara_6",
     "06",
     {540, 960},
     "EVENINGWEAR lounge_night",
     "EVENINGWEAR",
     core::ClosetSection::eveningwear,
     "2",
     25,
     "mireille"},
    {"skeletal",
     "sunvara_4",
     "04",
     {432, 960},
     "PARTYWEAR terrace_night",
     "PARTYWEAR",
     core::ClosetSection::partywear,
     "4",
     20,
     "aurelio"},
};

std::string TryOnScript(const TryOn& tryOn) {
    return base::Format(R"(=== S{0}_E{1:000}
@ scene {2} In
@ actor {5}_happy right
{6}: The trunk in the hall is full of party clothes. Help yourself.
Me: Thank you. I will.
@ tryOutfit_start {3} {4}
Me: This one. It could have been made for me.
@ tryOutfit_zoom IN
Me: Turn round, slowly. Yes.
@ tryOutfit_zoom OUT
choose
  - *TRYOUTFIT* me_happy: Keep it.
      @ tryOutfit_end BUY
      Me: Mine now.
  - me_serious: Give it back.
      @ tryOutfit_end NO
      Me: Another night, maybe.
end
Me: On with the evening.
)",
                        tryOn.season, OWN_EPISODE, tryOn.scene, tryOn.kind, tryOn.item, tryOn.cast,
                        base::UpperFirst(tryOn.cast));
}

// The shop of the default book, a choice after it, and a line that reads its pick.
constexpr std::string_view SHOP_SCRIPT = R"(=== S06_E009
@ scene DAYWEAR garden_day In
Me: The shop by the harbour has a blue door and a bell that never stops.
@ itemShop Gifts
Me: Something small, to say thank you.
choose
  - me_happy: Wrap it at once.
      Me: Wrapped in yesterday's paper.
  - me_serious: Wrap it later.
      Me: It can wait in my bag.
end
if $giftChoice == null or $giftChoice == ""
  Me: No gift after all.
else
  Me: The gift is {$giftChoice}.
end
Me: Back up the hill to the villa.
)";

void PrintTo(const TryOn& tryOn, std::ostream* out) {
    *out << tryOn.name;
}

bool IsBelow(const engine::Object* object, const engine::Object& ancestor) {
    for (; object != nullptr; object = object->Parent()) {
        if (object == &ancestor) {
            return true;
        }
    }
    return false;
}

// The places in this frame's drawing order (bottom first) of the graphics under an object.
std::vector<std::size_t> DrawnUnder(const std::vector<engine::ui::DrawnGraphic>& drawn, const engine::Object& root) {
    std::vector<std::size_t> places;
    for (std::size_t i = 0; i < drawn.size(); ++i) {
        if (IsBelow(&drawn[i].graphic->GetObject(), root)) {
            places.push_back(i);
        }
    }
    return places;
}

// The figures standing on the stage, which must draw over the scene picture and under the bubble of the line that
// rests: what is out of place, or nothing. The places of the figures that stood join `seen`.
std::string FiguresOutOfPlace(const core::NarrativeCanvas& canvas, std::set<std::string>& seen) {
    std::vector<engine::ui::DrawnGraphic> drawn;
    engine::ui::GatherGraphics(engine::World::Current(), drawn);
    const std::vector<std::size_t> picture =
        canvas.sceneRoot ? DrawnUnder(drawn, *canvas.sceneRoot) : std::vector<std::size_t>{};
    const std::vector<std::size_t> bubble = canvas.currentGroup && canvas.currentGroup->textRoot
                                                ? DrawnUnder(drawn, *canvas.currentGroup->textRoot)
                                                : std::vector<std::size_t>{};
    if (picture.empty() || bubble.empty()) {
        return "no scene picture or no bubble shows";
    }
    std::string wrong;
    std::vector<const core::NarrativeDialogGroup*> slots{canvas.groupPlayer.Get()};
    for (const auto& cast : canvas.groupMarovans) {
        slots.push_back(cast.Get());
    }
    for (const core::NarrativeDialogGroup* slot : slots) {
        const core::AvatarMarovan* avatar = slot != nullptr ? slot->Avatar() : nullptr;
        const std::vector<std::size_t> figure =
            avatar != nullptr ? DrawnUnder(drawn, avatar->GetObject()) : std::vector<std::size_t>{};
        if (figure.empty()) {
            continue;
        }
        seen.insert(slot->GetObject().Name());
        if (figure.front() < picture.back()) {
            wrong += slot->GetObject().Name() + " draws under the scene picture. ";
        }
        if (figure.back() > bubble.front()) {
            wrong += slot->GetObject().Name() + " draws over the bubble. ";
        }
    }
    return wrong;
}

std::string TextOf(const core::NarrativeOption& option) {
    return option.Text ? option.Text->GetText() : std::string();
}

class WardrobeStoryJourney : public Journey {
protected:
    WardrobeStoryJourney() { std::filesystem::create_directories(STORY_PICTURES); }

    void WriteEpisode(std::string_view book, std::string_view season, std::string_view source) {
        const story::CompiledStory compiled = story::CompileStory(source, "episode.story");
        const std::filesystem::path folder = root / "content" / "Books" / "BooksData" / std::string(book) / "Narrative";
        std::filesystem::create_directories(folder);
        std::ofstream(folder / base::Format("Narrative_S{0}_E{1:000}.bytes", season, OWN_EPISODE), std::ios::binary)
            << story::MakeScriptAsset(compiled, "en").Serialize();
        // A book that is not on the device yet comes with its built package, as if it had been downloaded.
        moreContent = {root / "content",
                       app::BuiltContentFolder().parent_path() / "packages.staging" / "game" / std::string(book)};
    }

    // From home, as the home scene will: the story scene on the journey's own episode of that book.
    void OpenOwnEpisode(std::string_view book) {
        Run("until " + std::string(core::Constants::SCENE_LIBRARY));
        core::ScreenLoader::FadeOut();
        Run("wait 2");
        core::App::SetBook(std::string(book));
        core::NarrativeCanvas::sharedParams.SetupFromBookEpisode(book, OWN_EPISODE);
        core::ScreenLoader::Open(STORY, true);
        Run("until " + std::string(STORY));
        Run("wait 1");
    }

    // Taps on through the story: each line once it rests, the option saying `choice` at a choice, the story's
    // screens answered as a player does. `onStep` runs before each tap; it may stop the journey by returning false.
    template <class Step>
    void Play(std::string_view choice, Step onStep) {
        for (int step = 0; step < 4000 && !HomeAskedFor(); ++step) {
            if (!onStep()) {
                return;
            }
            if (AnswerStoryPopup(*session, windowSize)) {
                continue;
            }
            // The end of the episode may show its ad first; the player closes it.
            CloseInterstitial(*session);
            const core::NarrativeCanvas* canvas = StoryCanvas();
            const bool ready = canvas != nullptr && !canvas->InReplay() && core::ScreenLoader::IsOpen() == nullptr;
            const std::vector<core::NarrativeOption*> options =
                ready ? ShownOptions() : std::vector<core::NarrativeOption*>{};
            const auto wanted = std::ranges::find_if(options, [choice](const core::NarrativeOption* option) {
                return base::Contains(TextOf(*option), choice);
            });
            if (wanted != options.end()) {
                Run("wait 0.5");
                ASSERT_TRUE(TapOption(*session, windowSize, **wanted)) << choice;
                Run("wait 1.5");
            } else if (ready && options.empty() && LineResting()) {
                lines.push_back(canvas->currentGroup->text->GetText());
                Run("tap ClickScreen");
            }
            Run("wait 0.1");
        }
    }
    bool Saw(std::string_view text) const {
        return std::ranges::any_of(lines, [text](const std::string& line) { return base::Contains(line, text); });
    }

    void Picture(std::string_view name) {
        Run("wait 0.3");
        const std::string shape = base::Format("{0}x{1}", windowSize.width, windowSize.height);
        Run("shot " + (std::filesystem::path(STORY_PICTURES) / (std::string(name) + "-" + shape + ".png")).string());
    }

    std::vector<std::string> lines;
};

class TryOnJourney : public WardrobeStoryJourney, public ::testing::WithParamInterface<TryOn> {};

TEST_P(TryOnJourney, ABoughtTryOnStaysOnAndIsPaidForAndARefusedOneCostsNothingAfterARestart) {
    const TryOn& tryOn = GetParam();
    windowSize = tryOn.window;
    WriteEpisode(tryOn.book, tryOn.season, TryOnScript(tryOn));
    for (const std::string_view choice : {KEEP, GIVE_BACK}) {
        SCOPED_TRACE(std::string(choice));
        const bool buying = choice == KEEP;
        const std::string device = buying ? "buyer" : "refuser";
        lines.clear();
        LaunchHomeAfterTheFirstEpisode(device);
        core::App::GetGame()->SetGems(GEMS);
        OpenOwnEpisode(tryOn.book);

        bool zoomTaken = false;
        int priceShown = -1;
        std::string dressPart;
        std::set<std::string> figuresSeen;
        std::string lineChecked;
        Play(choice, [&] {
            if (LineResting() && StoryCanvas()->currentGroup->text->GetText() != lineChecked) {
                lineChecked = StoryCanvas()->currentGroup->text->GetText();
                EXPECT_EQ(FiguresOutOfPlace(*StoryCanvas(), figuresSeen), "") << lineChecked;
                if (buying && base::Contains(lineChecked, "Help yourself")) {
                    Picture(base::Format("try-on-cast-{0}", tryOn.name));
                }
            }
            if (!zoomTaken && LineResting() &&
                base::Contains(StoryCanvas()->currentGroup->text->GetText(), "Turn round")) {
                zoomTaken = true;
                Picture(base::Format("try-on-zoom-{0}", tryOn.name));
            }
            for (const core::NarrativeOption* option : ShownOptions()) {
                if (option->IsPurchasingTryOutfit()) {
                    priceShown = option->Price;
                }
            }
            if (LineResting() && base::Contains(StoryCanvas()->currentGroup->text->GetText(), "On with the evening")) {
                const auto* player = StoryCanvas()->groupPlayer
                                         ? dynamic_cast<core::AvatarPlayer*>(StoryCanvas()->groupPlayer->Avatar())
                                         : nullptr;
                if (player != nullptr && dressPart.empty()) {
                    dressPart = std::string(player->skinPartsNames.NameOf(core::SkinPartID::dress));
                    Picture(base::Format("try-on-{0}-{1}", buying ? "bought" : "refused", tryOn.name));
                }
            }
            return true;
        });
        ASSERT_TRUE(HomeAskedFor()) << "the episode ended; it stands at " << Run("screen")["texts"].Dump();
        EXPECT_TRUE(zoomTaken) << "the close-up showed";
        EXPECT_EQ(figuresSeen, (std::set<std::string>{"Cast1", "Player"})) << "the cast and the player stood";
        EXPECT_EQ(priceShown, tryOn.price) << "the outfit's option shows its price";
        EXPECT_TRUE(Saw(buying ? "Mine now." : "Another night, maybe."));
        const std::string kind = core::ClosetSectionName(tryOn.section);
        if (tryOn.name == "skeletal") {
            // The dress part follows the purchase, and a refusal takes the tried outfit off again.
            const std::string tried = kind + "/" + kind + std::string(tryOn.item);
            EXPECT_EQ(dressPart == tried, buying) << dressPart;
        }
        Run("wait 2");
        Quit();

        Launch(device);
        Arrive(core::Constants::SCENE_LIBRARY);
        core::Game& game = *core::App::GetGame();
        core::App::SetBook(std::string(tryOn.book));
        EXPECT_EQ(game.Gems(), buying ? GEMS - tryOn.price : GEMS);
        EXPECT_EQ(game.ClosetItem_Owned(tryOn.section, tryOn.item, tryOn.book), buying);
        EXPECT_EQ(game.GetCloset(tryOn.section) == tryOn.item, buying);
        Quit();
    }
}

INSTANTIATE_TEST_SUITE_P(BothAvatars, TryOnJourney, ::testing::ValuesIn(TRY_ONS),
                         [](const ::testing::TestParamInfo<TryOn>& info) { return std::string(info.param.name); });

TEST_F(WardrobeStoryJourney, TheItemShopsPickComesBackOnAResumeWithoutTheShop) {
    windowSize = {540, 960};
    WriteEpisode("sunvara_6", "06", SHOP_SCRIPT);
    LaunchHomeAfterTheFirstEpisode();
    // Enough to buy the priced gift the shop opens on.
    core::App::GetGame()->SetGems(GEMS);
    OpenOwnEpisode("sunvara_6");

    // Played up to the choice after the shop: the shop shows beside the stage, the player takes what it shows.
    std::string picked;
    Play("Wrap it at once", [&] {
        const core::PopupManager* popups = core::PopupManager::Instance();
        const auto* shop =
            popups != nullptr ? dynamic_cast<const core::InGameShopManager*>(popups->FrontPopup()) : nullptr;
        if (shop != nullptr && picked.empty() && !shop->Data().items.empty()) {
            Picture("item-shop-stage");
            picked = shop->Data().items[static_cast<std::size_t>(shop->CurrentIndex())].value;
        }
        // Stopped at the line after the choice, which is saved by then.
        return !(LineResting() && base::Contains(StoryCanvas()->currentGroup->text->GetText(), "Wrapped in"));
    });
    ASSERT_FALSE(picked.empty()) << "the shop showed an item";
    Picture("item-shop-after");

    // Killed in the middle of the episode, and launched again into it: the replay runs past the shop.
    Kill();
    lines.clear();
    Launch();
    OpenOwnEpisode("sunvara_6");
    bool shopShown = false;
    Play("Wrap it at once", [&] {
        shopShown = shopShown || core::PopupManager::FrontPopupName() == core::InGameShopManager::TEMPLATE;
        return true;
    });
    ASSERT_TRUE(HomeAskedFor()) << "the episode ended";
    EXPECT_FALSE(shopShown) << "the replay gave the pick back without the shop";
    EXPECT_TRUE(Saw("The gift is " + picked + ".")) << "the branch reads the same pick: " << base::Join(lines, " / ");
}

}  // namespace
}  // namespace journeys::testing
