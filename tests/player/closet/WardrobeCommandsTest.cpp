#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include <gtest/gtest.h>

#include "avatars/scene/SceneSkinManager.h"
#include "avatars/skeletal/AvatarPlayer.h"
#include "core/app/App.h"
#include "core/profile/Game.h"
#include "dialogue/runner/DialogueRunner.h"
#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "home/library/LibraryData.h"
#include "player/canvas/NarrativeCanvas.h"
#include "story/stage/NarrativeDialogGroup.h"
#include "story/stage/TransitionFX.h"
#include "story/vars/NarrativeVarsRAM.h"
#include "tests/core/CoreFixture.h"

namespace core::testing {
namespace {

constexpr std::string_view BOOK = "sunvara_6";

// The story player on a stage the test lays out, without an episode.
class StageCanvas : public NarrativeCanvas {
protected:
    void Start() override {}
};

// The player's avatar, reduced to what the story asks of it.
class RecordingAvatar : public AvatarPlayer {
public:
    void InitWithDress(std::string_view, std::string_view, AvatarDress dress) override { dressedIn.push_back(dress); }
    void RefreshSkin(bool) override { ++refreshes; }
    using AvatarPlayer::SetDress;
    void SetDress(ClosetSection section, std::string_view item) override {
        dressPart = ClosetSectionName(section) + "." + std::string(item);
    }
    bool SetExpression(AvatarExpresion) override { return true; }

    std::vector<AvatarDress> dressedIn;
    int refreshes = 0;
    std::string dressPart;

protected:
    void Wake() override {}
    void Start() override {}
};

// The book knows one priced party outfit, listed in the "premium" group, and the colour of one iris.
constexpr std::string_view BOOK_INFO = R"({"tag": "sunvara_6",
    "closetPrices": {"partywear.7": 40},
    "closetGroups": {"premium": ["partywear.7"]},
    "closetProperties": {"eyeColour": {"iris.2": "green"}}})";

class WardrobeCommandsTest : public CoreTest {
protected:
    using Words = NarrativeCanvas::Words;

    WardrobeCommandsTest() {
        assets.Mount(std::make_shared<engine::FolderSource>(
            "kit", std::filesystem::path(SUNVARA_SOURCE_DIR) / "content" / "builtin"));
        AddContent("Books/BooksData/sunvara_6/sunvara_6.json", BOOK_INFO);
        catalogue.Load(R"({"info": {"version": "1"}, "groups": {"top": {"order": 1,
            "books": {"sunvara_6": {"episodes": 3, "episodesTotal": 3, "order": 1}}}}})");
        App::SetBook(std::string(BOOK));
        NarrativeCanvas::sharedParams.bookKey = std::string(BOOK);
        SceneSkinManager::Reset();

        engine::Object& stage = engine::Object::Create("NarrativeCanvas");
        engine::Object& runnerObject = engine::Object::Create("Runner", &stage);
        vars = &runnerObject.AddComponent<NarrativeVarsRAM>();
        auto& runner = runnerObject.AddComponent<dialogue::DialogueRunner>();
        runner.startAutomatically = false;
        runner.variableStorage = vars;
        canvas = &stage.AddComponent<StageCanvas>();
        canvas->separatorUI = &engine::Object::Create("Separator", &stage);
        canvas->dialogCanvas = &engine::Object::Create("DialogCanvas", &stage);
        canvas->clickScreen = &engine::Object::Create("ClickScreen", &stage);
        canvas->groupPlayer = Slot(stage, "Player");
        canvas->groupNarrator = Slot(stage, "Narrator");
        canvas->groupMarovans = {Slot(stage, "Marovan1"), Slot(stage, "Marovan2")};
        canvas->groupOutscreens = {Slot(stage, "Outscreen1")};
        avatar = &engine::Object::Create("Avatar", &canvas->groupPlayer->GetObject()).AddComponent<RecordingAvatar>();
        canvas->groupPlayer->avatarInstance = avatar;

        NarrativeCanvas::closetOpener = [this](std::string_view, AvatarDress dress, NarrativeCanvas::Completion loaded,
                                               NarrativeCanvas::ClosetReturn back) {
            closet = Wardrobe{dress, std::move(loaded), std::move(back)};
        };
        NarrativeCanvas::itemShopOpener = [this](std::string_view, std::string_view name,
                                                 NarrativeCanvas::ItemShopReturn back,
                                                 NarrativeCanvas::Completion failed) {
            shop = Shop{std::string(name), std::move(back), std::move(failed)};
        };
        Frames(1);
    }
    ~WardrobeCommandsTest() override {
        NarrativeCanvas::closetOpener = nullptr;
        NarrativeCanvas::itemShopOpener = nullptr;
        SceneSkinManager::Reset();
    }

    engine::Ref<NarrativeDialogGroup> Slot(engine::Object& stage, const std::string& name) {
        engine::Object& object = engine::Object::Create(name, &stage);
        auto& slot = object.AddComponent<NarrativeDialogGroup>();
        slot.SetBookKey(BOOK);
        slot.textRoot = &engine::Object::Create(name + "Text", &object);
        return engine::Ref<NarrativeDialogGroup>(&slot);
    }

    void Replaying() { canvas->runtimeProgress.runtimePlayback = RuntimeSave{}; }

    using Blocking = void (NarrativeCanvas::*)(const Words&, NarrativeCanvas::Completion);
    std::shared_ptr<int> Run(Blocking command, Words words) {
        auto completions = std::make_shared<int>(0);
        (canvas->*command)(words, [completions] { ++*completions; });
        return completions;
    }

    // The player's outfit at each completion of the command.
    std::shared_ptr<std::vector<AvatarDress>> RunNotingDress(Blocking command, Words words) {
        auto worn = std::make_shared<std::vector<AvatarDress>>();
        NarrativeCanvas* stage = canvas;
        (canvas->*command)(words, [worn, stage] { worn->push_back(stage->groupPlayer->GetDress()); });
        return worn;
    }

    std::string Variable(std::string_view name) { return vars->GetValueNoLog(name).AsString(); }
    // The pieces the item shop slides aside: the cast, the off-screen voice, the player, the narrator and the band.
    std::vector<const engine::Transform*> StagePieces() const {
        std::vector<const engine::Transform*> pieces;
        for (const engine::Object* piece :
             {&canvas->groupMarovans[0]->GetObject(), &canvas->groupMarovans[1]->GetObject(),
              &canvas->groupOutscreens[0]->GetObject(), &canvas->groupPlayer->GetObject(),
              &canvas->groupNarrator->GetObject(), canvas->separatorUI.Get()}) {
            pieces.push_back(&piece->GetTransform());
        }
        return pieces;
    }
    std::vector<float> StageXs() const {
        std::vector<float> xs;
        for (const engine::Transform* piece : StagePieces()) xs.push_back(piece->AnchoredPosition().x);
        return xs;
    }
    // Where the pieces stand on the screen.
    std::vector<float> ScreenXs() const {
        std::vector<float> xs;
        for (const engine::Transform* piece : StagePieces()) xs.push_back(piece->WorldPosition().x);
        return xs;
    }

    struct Wardrobe {
        AvatarDress dress;
        NarrativeCanvas::Completion loaded;
        NarrativeCanvas::ClosetReturn back;
    };
    struct Shop {
        std::string name;
        NarrativeCanvas::ItemShopReturn back;
        NarrativeCanvas::Completion failed;
    };

    engine::Object& root = engine::Object::Create("CoreInstance");
    Game& game = root.AddComponent<Game>();
    LibraryData& catalogue = root.AddComponent<LibraryData>();
    NarrativeCanvas* canvas = nullptr;
    NarrativeVarsRAM* vars = nullptr;
    RecordingAvatar* avatar = nullptr;
    std::optional<Wardrobe> closet;
    std::optional<Shop> shop;
};

// In a replay no screen opens and nothing fades, but the player ends up in the outfit the live run left it in,
// dressed anew (a bare refresh keeps the earlier outfit's dress part on a skeletal player).
TEST_F(WardrobeCommandsTest, AReplayDressesThePlayerAtOnceWithoutOpeningAnything) {
    struct Case {
        const char* name;
        Blocking command;
        Words words;
        AvatarDress worn;
        std::optional<std::string> sceneSkin;
    };
    const Case cases[] = {
        {"closet", &NarrativeCanvas::Command_Closet, {"partywear"}, AvatarDress::PARTYWEAR, "partywear"},
        {"playerDress", &NarrativeCanvas::Command_PlayerDress, {"daywear"}, AvatarDress::DAYWEAR, std::nullopt},
        {"playerDress, scene outfit", &NarrativeCanvas::Command_PlayerDress, {}, AvatarDress::SLEEP, std::nullopt},
        {"tryOutfit_start",
         &NarrativeCanvas::Command_TryOutfit,
         {"partywear", "7"},
         AvatarDress::PARTYWEAR,
         "partywear"},
    };
    Replaying();
    canvas->sceneDress = AvatarDress::SLEEP;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneSkinManager::Reset();
        avatar->dressedIn.clear();
        // The story goes on dressed: what runs next in the same frame already reads the outfit.
        const auto wornWhenDone = RunNotingDress(c.command, c.words);
        EXPECT_EQ(*wornWhenDone, std::vector{c.worn});
        EXPECT_EQ(avatar->dressedIn, std::vector{c.worn});
        EXPECT_EQ(canvas->groupPlayer->GetDress(), c.worn);
        EXPECT_EQ(SceneSkinManager::GetSkin("player"), c.sceneSkin);
        Frames(30);
        EXPECT_FALSE(closet.has_value());
        EXPECT_EQ(TransitionFX::Find(), nullptr);
        EXPECT_EQ(wornWhenDone->size(), 1u);
    }

    // A refused try-on puts the scene's outfit back on, dressed anew, and ends the preview.
    avatar->dressedIn.clear();
    EXPECT_EQ(*Run(&NarrativeCanvas::Command_TryOutfitEnd, {"no"}), 1);
    EXPECT_EQ(avatar->dressedIn, std::vector{AvatarDress::SLEEP});
    EXPECT_EQ(SceneSkinManager::GetTryPremiumOutfit(), nullptr);
    EXPECT_EQ(SceneSkinManager::GetSkin("player"), std::nullopt);
}

TEST_F(WardrobeCommandsTest, TheWardrobeVisitEndsOnceWhateverTheScreenAnswers) {
    // Left normally: the screen goes after 0.1 s under the black fade, which then lifts; the player is re-dressed.
    auto completions = Run(&NarrativeCanvas::Command_Closet, {"partywear"});
    Seconds(0.4);
    ASSERT_TRUE(closet.has_value());
    EXPECT_EQ(closet->dress, AvatarDress::PARTYWEAR);
    closet->loaded();
    engine::Object& screen = engine::Object::Create("Closet");
    const engine::Ref<engine::Object> screenLeft(&screen);
    closet->back(&screen);
    closet->back(&screen);
    Frames(1);
    EXPECT_EQ(*completions, 0);
    Seconds(0.2);
    EXPECT_EQ(*completions, 1);
    EXPECT_FALSE(screenLeft) << "the wardrobe screen is gone";
    EXPECT_EQ(avatar->dressedIn.back(), AvatarDress::PARTYWEAR);
    Seconds(0.5);
    EXPECT_EQ(TransitionFX::Find(), nullptr);

    // With "exit" the story goes on at once, the screen and the black fade left for the episode's end.
    closet.reset();
    completions = Run(&NarrativeCanvas::Command_Closet, {"partywear", "exit"});
    Seconds(0.4);
    ASSERT_TRUE(closet.has_value());
    closet->loaded();
    engine::Object& kept = engine::Object::Create("Closet");
    const engine::Ref<engine::Object> keptLeft(&kept);
    closet->back(&kept);
    EXPECT_EQ(*completions, 1);
    Frames(10);
    ASSERT_TRUE(keptLeft) << "the wardrobe screen stays behind the black fade";
    EXPECT_NE(TransitionFX::Find(), nullptr);
    engine::Destroy(kept);
    TransitionFX::Stop();
    Seconds(0.5);

    // A wardrobe that could not open answers with no screen: the fade lifts and the story goes on, once.
    closet.reset();
    completions = Run(&NarrativeCanvas::Command_Closet, {"daywear"});
    Seconds(0.4);
    ASSERT_TRUE(closet.has_value());
    closet->back(nullptr);
    closet->back(nullptr);
    EXPECT_EQ(*completions, 1);
    Seconds(0.5);
    EXPECT_EQ(TransitionFX::Find(), nullptr);
    EXPECT_EQ(*completions, 1);
}

TEST_F(WardrobeCommandsTest, ATriedOutfitCostsItsPriceUntilOwnedAndBuyingItKeepsItOn) {
    EXPECT_EQ(canvas->GetTryOutfitPrice(), 0);  // nothing tried on
    EXPECT_FALSE(canvas->ApplyTryOutfit(40));
    EXPECT_TRUE(Logged("TryPremiumOutfit: Not found purchased premium outfit!"));

    SceneSkinManager::SetTryPremiumOutfit(AvatarDress::PARTYWEAR, "7");
    EXPECT_EQ(canvas->GetTryOutfitPrice(), 40);
    ASSERT_TRUE(canvas->ApplyTryOutfit(40));
    EXPECT_TRUE(game.ClosetItem_Owned(ClosetSection::partywear, "7", BOOK));
    EXPECT_EQ(game.GetCloset(ClosetSection::partywear), "7");
    EXPECT_EQ(SceneSkinManager::GetTryPremiumOutfit(), nullptr);
    // The avatar's own dress part names the bought item, so that no later refresh takes it off.
    EXPECT_EQ(avatar->dressPart, "partywear.7");

    SceneSkinManager::SetTryPremiumOutfit(AvatarDress::PARTYWEAR, "7");
    EXPECT_EQ(canvas->GetTryOutfitPrice(), 0);
}

TEST_F(WardrobeCommandsTest, TheOutfitFunctionsReadTheWornItemOfThePlayersOutfit) {
    canvas->groupPlayer->SetDress(AvatarDress::PARTYWEAR);
    game.SetCloset(ClosetSection::partywear, "7");
    game.SetCloset(ClosetSection::iris, "2");
    const auto premium = [this](std::vector<dialogue::Value> arguments) {
        return std::get<bool>(canvas->Function_PremiumOutfit(arguments));
    };
    using V = dialogue::Value;
    EXPECT_TRUE(premium({V("Premium")}));
    EXPECT_FALSE(premium({V("premium"), V("used")}));  // not worn yet
    EXPECT_FALSE(premium({V("gala")}));
    EXPECT_FALSE(premium({}));
    EXPECT_EQ(*Run(&NarrativeCanvas::Command_DressUsed, {}), 1);
    EXPECT_TRUE(premium({V("premium"), V("used")}));
    EXPECT_FALSE(premium({V("premium"), V("worn")}));
    EXPECT_FALSE(premium({V("premium"), V("used"), V("x")}));

    game.SetCloset(ClosetSection::partywear, "3");
    EXPECT_FALSE(premium({V("premium")}));

    EXPECT_EQ(canvas->GetClosetProperty("iris", "eyeColour"), "green");
    host.SetDevelopmentBuild(true);
    EXPECT_EQ(canvas->GetClosetProperty("dress", "dressColour"), "?(S:partywear,P:dressColour U:partywear.3)");
    host.SetDevelopmentBuild(false);
    EXPECT_EQ(canvas->GetClosetProperty("dress", "dressColour"), "");
}

TEST_F(WardrobeCommandsTest, TheItemShopGivesItsPickToTheStoryAndTheStageComesBack) {
    // The figures stand on a scaled stage, the band and the narrator do not: all slide alike on the screen.
    engine::Object& stage = engine::Object::Create("Stage", &canvas->GetObject());
    stage.GetTransform().SetLocalScale(1.5f);
    canvas->groupPlayer->GetObject().SetParent(&stage);
    // The player's bubble stands on the band, apart from the figure.
    engine::Transform& bubble = canvas->groupPlayer->textRoot->GetTransform();
    canvas->groupPlayer->textRoot->SetParent(canvas->dialogCanvas.Get());
    const float bubbleX = bubble.WorldPosition().x;
    const std::vector<float> before = StageXs();
    const std::vector<float> placed = ScreenXs();
    canvas->Command_ItemShop(Words{"Gifts"});
    Seconds(0.8);
    ASSERT_TRUE(shop.has_value());
    EXPECT_EQ(shop->name, "Gifts");
    EXPECT_FALSE(canvas->clickScreen->ActiveSelf());
    const std::vector<float> aside = ScreenXs();
    const float away = engine::ui::Canvas::REFERENCE_SIZE.y;  // well past the screen's width
    const float sides[] = {+1, -1, +1, -1, +1, -1};           // cast 1 and 2, off-screen, player, narrator, band
    for (std::size_t i = 0; i < aside.size(); ++i) {
        EXPECT_NEAR(aside[i] - placed[i], sides[i] * away, 0.5f) << "piece " << i;
    }
    EXPECT_NEAR(bubble.WorldPosition().x - bubbleX, -away, 0.5f) << "the bubble goes with its speaker";

    int hides = 0;
    shop->back("giftChoice", "shell", nullptr, [&hides] { ++hides; });
    shop->failed();  // a second answer changes nothing
    EXPECT_EQ(Variable("giftChoice"), "shell");
    EXPECT_EQ(hides, 1);
    Seconds(2);
    EXPECT_TRUE(canvas->clickScreen->ActiveSelf());
    EXPECT_EQ(StageXs(), before);
    EXPECT_NEAR(bubble.WorldPosition().x, bubbleX, 0.01f);

    // Replayed after an interruption, the same pick comes back without the shop.
    shop.reset();
    vars->SetValue("giftChoice", "");
    Replaying();
    canvas->Command_ItemShop(Words{"Gifts"});
    EXPECT_EQ(Variable("giftChoice"), "shell");
    Seconds(1);
    EXPECT_FALSE(shop.has_value());
}

TEST_F(WardrobeCommandsTest, AShopThatCannotOpenLetsTheStoryGoOnWithTheVariableUntouched) {
    const std::vector<float> before = StageXs();
    vars->SetValue("giftChoice", "none");
    // A pick kept from an earlier visit to the same shop.
    const std::string key = NarrativeCanvas::ItemShopPickKey(BOOK, "Missing");
    preferences.SetString(key + ".variable", "giftChoice");
    preferences.SetString(key + ".value", "old");
    canvas->Command_ItemShop(Words{"Missing"});
    Seconds(0.8);
    ASSERT_TRUE(shop.has_value());
    shop->failed();
    shop->failed();
    Seconds(1);
    EXPECT_TRUE(canvas->clickScreen->ActiveSelf());
    EXPECT_EQ(StageXs(), before);
    EXPECT_EQ(Variable("giftChoice"), "none");

    // Replayed, this visit had no pick: the shop is asked again rather than the earlier visit's pick taken.
    shop.reset();
    Replaying();
    canvas->Command_ItemShop(Words{"Missing"});
    Seconds(0.8);
    EXPECT_TRUE(shop.has_value());
    EXPECT_EQ(Variable("giftChoice"), "none");
}

}  // namespace
}  // namespace core::testing
