/*
 * Follows the player's look from the closet to the skeleton: saved choices become part names, and
 * the outfit, its table of hidden parts, its prop and the scene's overrides decide which of those
 * names are worn. Part() reads the chosen name and Worn() the skins that result, and the two
 * differ when a part is hidden, missing or on trial. The closet, the book's configuration and
 * SceneSkinManager are state shared with the avatar, so tests normally fill them before Player(),
 * which initialises from them at once.
 */
#include "avatars/scene/SceneSkinManager.h"
#include "avatars/skeletal/AvatarPlayer.h"
#include "avatars/textures/SkeletonTextureOptimizer.h"
#include "tests/avatars/skeletal/AvatarFixture.h"

namespace core::testing {
namespace {

using Names = std::set<std::string>;

// "Hair" with a capital and "bogus" match no closet section and must be skipped. Partywear 3 is
// listed under two spellings that hide different parts, so a test can tell which key was looked
// up: "partywear.3" hides the earring, "partywear/partywear3" the necklace.
constexpr std::string_view MY_AVATAR = R"({
  "initialSetup": {"skin": "latin", "swimwear": "2", "earrings": "2", "shoes": "1", "bracelet": "1",
                   "swimwearprop": "1", "partywearprop": "1", "Hair": "9", "bogus": "x"},
  "skins": [{"skin": "latin"}, {"skin": "asian"}],
  "propsHiddenParts": {"partywear.3": ["earring"], "partywear/partywear3": ["necklace"],
                       "shoes/footwear1": ["bracelet"]}
})";

// The gaps matter as much as the entries. There is no nude skin, no partywear1, no earring but
// number 2 and no eyes but "eye 1 latin", and tests rely on these being missing.
const std::vector<std::string> PLAYER_SKINS = {
    "skin/latin",
    "hair/hair 1 brunette",
    "eyebrow/eyebrow 1 brunette",
    "eyes/eye 1 latin",
    "iris/iris 1",
    "nose/nose 1 latin",
    "mouth/mouth latin 1_1",
    "swimwear/swimwear1",
    "swimwear/swimwear2",
    "partywear/partywear3",
    "dressfinale/finale3",
    "daywear/daywear1",
    "earring/earring2",
    "necklace/necklace1",
    "bracelet/bracelet1",
    "shoes/footwear1",
    "swimwearprop/swimwearprop1",
    "partywearprop/partywearprop1",
    "tattoos/tattooarm1",
    "steam",
};

// The parts that stay on whatever the outfit, so a test lists just the skins that its outfit adds.
const Names FACE_AND_BODY = {"skin/latin",  "hair/hair 1 brunette", "eyebrow/eyebrow 1 brunette", "eyes/eye 1 latin",
                             "iris/iris 1", "nose/nose 1 latin",    "mouth/mouth latin 1_1"};

// Takes the set by value, so the shared constant is not changed.
Names With(Names names, std::initializer_list<std::string> more) {
    names.insert(more);
    return names;
}

// Registers a configuration, one template and one skeleton for the book but makes no avatar, which
// leaves a test free to set closet choices and overrides first.
class AvatarPlayerTest : public AvatarTest {
protected:
    AvatarPlayerTest() {
        SetBookInfo(MY_AVATAR);
        AddPlayerTemplate("Avatar_Player");
        AddContent(BookPath("Avatars/Skeletons/Player/Player.json"), SkeletonJson(PLAYER_SKINS, CommonAnimations()));
        // The overrides are static and could otherwise carry over from an earlier test.
        SceneSkinManager::Reset();
    }
    // Each template made here points at the same skeleton, so two of them differ in name and in
    // the fields of their AvatarPlayer element.
    void AddPlayerTemplate(std::string_view name, std::string_view fields = "") {
        AddContent(BookPath("Avatars/") + std::string(name) + ".xml",
                   base::Format(R"(<object name="{0}"><AvatarPlayer {2}/><object name="Skeleton">)"
                                R"(<SkeletonAnimation skeleton="{1}"/></object></object>)",
                                name, BookPath("Avatars/Skeletons/Player/Player"), fields));
    }
    // InstancePrefab returns the base type, and the cast succeeds when the template's component is
    // an AvatarPlayer. The lower-case key also lets the chosen body pick the template.
    AvatarPlayer& Player() {
        auto* player = dynamic_cast<AvatarPlayer*>(AvatarMarovan::InstancePrefab(BOOK, "player", stage));
        EXPECT_NE(player, nullptr);
        return *player;
    }
    // Gives the name chosen for a part even when that skin is hidden or not in the skeleton.
    std::string Part(AvatarPlayer& player, SkinPartID part) { return player.skinPartsNames.NameOf(part); }
};

TEST_F(AvatarPlayerTest, AFreshBookStartsFromTheInitialSetupAndKeepsTheChoicesAfterwards) {
    AvatarPlayer& player = Player();
    EXPECT_EQ(player.key, "Player");
    EXPECT_TRUE(Logged("No Saved Closet Found Setup Default Values for book: sunvara_4"));
    EXPECT_EQ(game.GetCloset(ClosetSection::swimwear), "2");
    EXPECT_EQ(game.GetCloset(ClosetSection::hair), "1") << "keys that are no section name are skipped";
    // The closet also holds bracelet 1 and partywearprop 1. The first is hidden by the
    // "shoes/footwear1" row, the second stays off because the outfit is swimwear.
    EXPECT_EQ(Worn(player), With(FACE_AND_BODY, {"swimwear/swimwear2", "earring/earring2", "shoes/footwear1",
                                                 "swimwearprop/swimwearprop1"}))
        << "the shoes hide the bracelet";
    EXPECT_EQ(Playing(player, AvatarPlayer::BODY_TRACK), "idle");
    EXPECT_EQ(Playing(player, AvatarPlayer::PLAYER_EXPRESSION_TRACK), "Expresiones/idle_EX");
    Frames(1);
    const auto* pages = player.GetObject().GetComponent<SkeletonTextureOptimizer>();
    ASSERT_NE(pages, nullptr);
    EXPECT_EQ(pages->texturePath, "Books/BooksData/sunvara_4/Avatars/Skeletons/Player/SP");

    // The closet now exists, so a second Init must not write the initial setup again. If it did,
    // swimwear would be back at 2 and the log count would be 2.
    game.SetCloset(ClosetSection::swimwear, "1");
    player.Init(BOOK, "anyone");
    EXPECT_EQ(Count("No Saved Closet Found"), 1);
    EXPECT_EQ(Part(player, SkinPartID::dress), "swimwear/swimwear1");
}

TEST_F(AvatarPlayerTest, EachPartNamesItsSkinAndNothingChosenClearsIt) {
    AvatarPlayer& player = Player();
    // "_" stands for nothing chosen, and a value that merely contains it, such as "a_b", clears
    // the necklace as well. An empty value clears a prop but leaves the bare prefix "skin/" for
    // the skin. Names are built without asking the skeleton, so footwear3 is accepted although no
    // such skin exists.
    const struct {
        SkinPartID part;
        std::string_view value;
        std::string_view name;
    } cases[] = {
        {SkinPartID::earring, "2", "earring/earring2"},
        {SkinPartID::earring, "_", ""},
        {SkinPartID::swimwearprop, "", ""},
        {SkinPartID::necklace, "a_b", ""},
        {SkinPartID::tattooarm, "1", "tattoos/tattooarm1"},
        {SkinPartID::tattoolegs, "_", ""},
        {SkinPartID::shoes, "3", "shoes/footwear3"},
        {SkinPartID::shoes, "_", ""},
        {SkinPartID::hair, "hair 2 red", "hair/hair 2 red"},
        {SkinPartID::skin, "", "skin/"},
    };
    for (const auto& test : cases) {
        player.SyncSingle(test.part, test.value);
        EXPECT_EQ(Part(player, test.part), test.name) << SkinPartName(test.part) << " " << test.value;
    }
    // These parts were not touched by the loop and keep their names from Player(), although the
    // skin part has since become "skin/".
    EXPECT_EQ(Part(player, SkinPartID::mouth), "mouth/mouth latin 1_1");
    EXPECT_EQ(Part(player, SkinPartID::eyes), "eyes/eye 1 latin");
    EXPECT_EQ(Part(player, SkinPartID::nose), "nose/nose 1 latin");
    EXPECT_EQ(Part(player, SkinPartID::eyebrow), "eyebrow/eyebrow 1 brunette");
    // The safe name is what a missing skin is replaced by. Hair has none, so the caller gets
    // nullopt.
    EXPECT_EQ(AvatarPlayer::GetSafePartName(SkinPartID::dress), "swimwear/swimwear1");
    EXPECT_EQ(AvatarPlayer::GetSafePartName(SkinPartID::eyes), "eyes/eye 1 latin");
    EXPECT_EQ(AvatarPlayer::GetSafePartName(SkinPartID::hair), std::nullopt);
}

TEST_F(AvatarPlayerTest, TheDressPartFollowsTheKindOrTheSectionOfItsItem) {
    AvatarPlayer& player = Player();
    // An item with one dot carries its own section: "daywear.2" under FINALE names daywear2, yet
    // the outfit shown remains FINALE. With two dots, "a.b.c" is taken whole as the item. The two
    // overloads differ on "finale.4", which gives dressfinale/finale4 by kind but finale/finale4
    // by section. Shoes are no outfit, so that row shows SWIMWEAR even though the row before left
    // PARTYWEAR.
    const struct {
        std::optional<AvatarDress> kind;
        ClosetSection section;
        std::string_view item;
        std::string_view part;
        AvatarDress shown;
    } cases[] = {
        {AvatarDress::FINALE, {}, "3", "dressfinale/finale3", AvatarDress::FINALE},
        {AvatarDress::FINALE, {}, "daywear.2", "daywear/daywear2", AvatarDress::FINALE},
        {AvatarDress::DAYWEAR, {}, "finale.4", "dressfinale/finale4", AvatarDress::DAYWEAR},
        {AvatarDress::PAINT, {}, "", "paint/paint", AvatarDress::PAINT},
        {AvatarDress::PARTYWEAR, {}, "a.b.c", "partywear/partyweara.b.c", AvatarDress::PARTYWEAR},
        {static_cast<AvatarDress>(99), {}, "1", "/1", static_cast<AvatarDress>(99)},
        {std::nullopt, ClosetSection::finale, "3", "dressfinale/finale3", AvatarDress::FINALE},
        {std::nullopt, ClosetSection::finale, "finale.4", "finale/finale4", AvatarDress::FINALE},
        {std::nullopt, ClosetSection::partywear, "2", "partywear/partywear2", AvatarDress::PARTYWEAR},
        {std::nullopt, ClosetSection::shoes, "2", "shoes/shoes2", AvatarDress::SWIMWEAR},
    };
    for (const auto& test : cases) {
        // Rows with a kind ignore the section; rows without one go to the overload that takes a
        // section.
        if (test.kind) {
            player.SetDress(*test.kind, test.item);
        } else {
            player.SetDress(test.section, test.item);
        }
        EXPECT_EQ(Part(player, SkinPartID::dress), test.part) << test.item;
        EXPECT_EQ(player.GetDress(), test.shown) << test.item;
    }

    // A plain choice gets its section as a prefix, so "3" becomes "partywear.3", the form used as
    // a key in propsHiddenParts. A choice that already has a dot is returned unchanged.
    game.SetCloset(ClosetSection::partywear, "3");
    EXPECT_EQ(player.GetDressCodeJSON(AvatarDress::PARTYWEAR), "partywear.3");
    game.SetCloset(ClosetSection::partywear, "daywear.2");
    EXPECT_EQ(player.GetDressCodeJSON(AvatarDress::PARTYWEAR), "daywear.2");
    // The 2 comes from the initial setup's swimwear.
    EXPECT_EQ(player.GetDressCodeJSON(AvatarDress::NUDE), "nude.2") << "undressed, the swimwear's choice counts";
}

TEST_F(AvatarPlayerTest, AnOutfitHidesWhatItsTableSaysAndShowsOnlyItsOwnProp) {
    // The initial setup names no partywear, so nothing in it competes with this choice.
    game.SetCloset(ClosetSection::partywear, "3");
    AvatarPlayer& player = Player();
    player.InitWithDress(BOOK, "Player", AvatarDress::PARTYWEAR);
    // Both hiding rows apply together: "partywear.3" removes earring 2 and "shoes/footwear1"
    // removes bracelet 1. Of the two props in the closet, the one belonging to the outfit is left.
    EXPECT_EQ(Worn(player),
              With(FACE_AND_BODY, {"partywear/partywear3", "shoes/footwear1", "partywearprop/partywearprop1"}))
        << "the partywear hides the earring, the swimwear prop stays off";
}

TEST_F(AvatarPlayerTest, APremiumOutfitOnTrialShowsWithItsHiddenPartsAndLeavesTheChoiceAlone) {
    game.SetCloset(ClosetSection::necklace, "1");
    // The trial outfit lives in SceneSkinManager, not in the closet, so ending the trial needs no
    // choice to be put back.
    SceneSkinManager::SetTryPremiumOutfit(AvatarDress::PARTYWEAR, "3");
    SceneSkinManager::SetSkin("player", "partywear");
    AvatarPlayer& player = Player();
    player.InitWithDress(BOOK, "Player", AvatarDress::PARTYWEAR);
    // The chosen part is still partywear1, while the skins worn below show outfit 3. Its hidden
    // parts come from the "partywear/partywear3" row, so the necklace goes and the earring stays,
    // the reverse of the same outfit picked in the closet.
    EXPECT_EQ(Part(player, SkinPartID::dress), "partywear/partywear1");
    EXPECT_EQ(Worn(player), With(FACE_AND_BODY, {"partywear/partywear3", "earring/earring2", "shoes/footwear1",
                                                 "partywearprop/partywearprop1"}))
        << "the outfit on trial hides the necklace";
    EXPECT_EQ(game.GetCloset(ClosetSection::partywear), "1");

    // Clears the override under another spelling of the key, since case does not matter. With the
    // trial ended too, the closet's swimwear 2 is worn again.
    SceneSkinManager::SetSkin("PLAYER", std::nullopt);
    SceneSkinManager::ResetTryPremiumOutfit();
    player.InitWithDress(BOOK, "Player", AvatarDress::SWIMWEAR);
    EXPECT_TRUE(Worn(player).contains("swimwear/swimwear2"));
}

TEST_F(AvatarPlayerTest, UnderSteamOnlyTheBodyShowsAndAMissingUndressedSkinFallsBackToSwimwear) {
    game.SetCloset(ClosetSection::tattooarm, "1");
    AvatarPlayer& player = Player();
    // An override set after the avatar was made does nothing until the next RefreshSkin.
    SceneSkinManager::SetSkin("Player", "steam");
    player.RefreshSkin(true);
    // Tattoos count as body and stay on under steam; the swimwear, earring, shoes and prop from
    // the closet are left off.
    EXPECT_EQ(Worn(player), With(FACE_AND_BODY, {"tattoos/tattooarm1", "steam"}));
    EXPECT_EQ(Playing(player, AvatarPlayer::PLAYER_STEAM_TRACK), "steam");
    EXPECT_EQ(player.GetDress(), AvatarDress::SWIMWEAR) << "the override leaves the stored outfit alone";

    SceneSkinManager::SetSkin("Player", "nude");
    player.RefreshSkin(false);
    // The replacement is the safe name swimwear1, not the closet's swimwear 2. The accessories
    // stay off as they do under steam.
    EXPECT_EQ(Worn(player), With(FACE_AND_BODY, {"tattoos/tattooarm1", "swimwear/swimwear1"}));
    EXPECT_TRUE(Logged("NOT FOUND SKIN: NUDE"));
}

TEST_F(AvatarPlayerTest, AMissingPartSkinGivesWayToItsSafeNameOrIsLeftOut) {
    // These choices stand against the initial setup: the log below names swimwear7 and earring9,
    // not its number 2 for both.
    game.SetCloset(ClosetSection::skin, "latin");
    game.SetCloset(ClosetSection::swimwear, "7");
    game.SetCloset(ClosetSection::eyes, "5");
    game.SetCloset(ClosetSection::earrings, "9");
    AvatarPlayer& player = Player();
    const Names worn = Worn(player);
    // The dress and the eyes have safe names and are replaced. The earring has none, so it is left
    // out, and both kinds of miss are logged.
    EXPECT_TRUE(worn.contains("swimwear/swimwear1"));
    EXPECT_TRUE(worn.contains("eyes/eye 1 latin"));
    EXPECT_FALSE(worn.contains("earring/earring9"));
    EXPECT_TRUE(Logged("! Not found Skin for #dress: swimwear/swimwear7"));
    EXPECT_TRUE(Logged("! Not found Skin for #earring: earring/earring9"));
}

TEST_F(AvatarPlayerTest, SyncingASectionChangesOnlyThePartsItFeeds) {
    AvatarPlayer& player = Player();
    const auto tone = player.refAvatarConfigs->GetSkin("latin");
    const SkinParts before = player.skinPartsNames;
    // The nose has no sync of its own, so the call logs and leaves each part name as it was.
    player.SyncCloset(*tone, ClosetSection::nose);
    EXPECT_TRUE(Logged("AvatarPlayer. Missing section sync: nose"));
    EXPECT_EQ(player.skinPartsNames.Items(), before.Items());

    // SyncCloset reads the closet, so the choice is stored first. Syncing partywear sets the
    // dress, brings in its prop and clears the swimwear's, which keeps dress and prop a pair.
    game.SetCloset(ClosetSection::partywear, "3");
    player.SyncCloset(*tone, ClosetSection::partywear);
    EXPECT_EQ(Part(player, SkinPartID::dress), "partywear/partywear3");
    EXPECT_EQ(Part(player, SkinPartID::partywearprop), "partywearprop/partywearprop1");
    EXPECT_EQ(Part(player, SkinPartID::swimwearprop), "");

    // Syncing a prop switches the dress to the outfit it belongs to, so the pair cannot come apart
    // from this side either.
    player.SyncCloset(*tone, ClosetSection::swimwearprop);
    EXPECT_EQ(Part(player, SkinPartID::dress), "swimwear/swimwear2");
    EXPECT_EQ(Part(player, SkinPartID::swimwearprop), "swimwearprop/swimwearprop1");

    game.SetCloset(ClosetSection::earrings, "_");
    // One tint feeds two parts: "hair 1 brunette" and "eyebrow 1 brunette" both keep their number
    // and become red.
    game.SetCloset(ClosetSection::tint, "red");
    player.SyncCloset(*tone, ClosetSection::earrings);
    player.SyncCloset(*tone, ClosetSection::tint);
    EXPECT_EQ(Part(player, SkinPartID::earring), "");
    EXPECT_EQ(Part(player, SkinPartID::hair), "hair/hair 1 red");
    EXPECT_EQ(Part(player, SkinPartID::eyebrow), "eyebrow/eyebrow 1 red");
}

TEST_F(AvatarPlayerTest, WithoutAConfigurationOrAToneTheLookStaysAndNothingIsHandedBack) {
    // Not initialised, so the avatar has no configuration yet. The refresh must cope with that and
    // wear the single part named by hand.
    auto* early = dynamic_cast<AvatarPlayer*>(AvatarMarovan::InstancePrefab(BOOK, "player", &stage, false));
    ASSERT_NE(early, nullptr);
    early->SyncSingle(SkinPartID::skin, "latin");
    early->RefreshSkin(true);
    EXPECT_EQ(Worn(*early), Names{"skin/latin"}) << "refreshed before its configuration is known";

    AvatarPlayer& player = Player();
    const Names look = Worn(player);
    // The first value gives no configuration at all; the others give one with an empty list of
    // tones and one with no list. That is why the two log messages are counted once and twice.
    for (const char* myAvatar : {"null", R"({"skins": []})", R"({"initialSetup": {"skin": "latin"}})"}) {
        SetBookInfo(myAvatar);
        // A changed choice makes a half-done load visible: the look must stay in swimwear2 even
        // though the closet now says 1.
        game.SetCloset(ClosetSection::swimwear, "1");
        // Both pointers start out filled, so the checks prove that a failed load clears them
        // instead of leaving the caller with old values.
        std::shared_ptr<AvatarConfig> config = std::make_shared<AvatarConfig>();
        std::shared_ptr<SkinConfig> tone = std::make_shared<SkinConfig>();
        player.LoadFromConfig(config, tone, AvatarDress::SWIMWEAR);
        EXPECT_EQ(config, nullptr) << myAvatar;
        EXPECT_EQ(tone, nullptr) << myAvatar;
        EXPECT_EQ(Worn(player), look) << myAvatar;
    }
    EXPECT_EQ(Count("AvatarPlayer. No avatar configuration in the book sunvara_4"), 1);
    EXPECT_EQ(Count("has no skin tone"), 2);

    // A failed load keeps the outfit with the look, so a later refresh pairs no new props with the old dress.
    player.InitWithDress(BOOK, "Player", AvatarDress::PARTYWEAR);
    EXPECT_EQ(player.GetDress(), AvatarDress::SWIMWEAR);
    player.RefreshSkin(false);
    EXPECT_EQ(Worn(player), look);

    // Tones alone are enough to load. The missing initial setup and hidden-part table do not count
    // as failures.
    SetBookInfo(R"({"skins": [{"skin": "latin"}]})");
    std::shared_ptr<AvatarConfig> config;
    std::shared_ptr<SkinConfig> tone;
    player.LoadFromConfig(config, tone, AvatarDress::SWIMWEAR);
    ASSERT_NE(tone, nullptr) << "tables a book leaves out count as empty";
    EXPECT_EQ(tone->skin, "latin");
    EXPECT_TRUE(Worn(player).contains("earring/earring2"));

    // Without a closet, Init would normally write the starting choices. The configuration here has
    // some but no tones, so it must stop before saving them; otherwise a later start would find a
    // closet and skip the setup.
    game.DeleteCloset();
    SetBookInfo(R"({"initialSetup": {"swimwear": "4"}})");
    player.Init(BOOK, "Player");
    EXPECT_FALSE(game.HasCloset()) << "a configuration without tones writes no starting choices";
}

TEST_F(AvatarPlayerTest, ThePlayersExpressionsMixInOnTheirOwnTrack) {
    AvatarPlayer& player = Player();
    ASSERT_TRUE(player.SetExpression("happy"));
    const auto* entry = player.skeletonView->State().Current(AvatarPlayer::PLAYER_EXPRESSION_TRACK);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->Name(), "Expresiones/happy_EX");
    EXPECT_FLOAT_EQ(entry->mixDuration, AvatarPlayer::EXPRESSION_MIX);
    EXPECT_EQ(entry->mixBlend, engine::skeleton::MixBlend::First) << "mixes from the setup pose";
    EXPECT_FLOAT_EQ(entry->timeScale, 0.5f);
    // Passes the enumerator instead of text. A missing animation is refused before the track
    // changes, so happy goes on, and the log names the expression rather than an animation path.
    EXPECT_FALSE(player.SetExpression(AvatarExpresion::ANGRY));
    EXPECT_TRUE(Logged("! Not found animation:ANGRY\nCharacter: Player"));
    EXPECT_EQ(player.getPlayingExpression(), AvatarExpresion::HAPPY);
}

TEST_F(AvatarPlayerTest, ThePlayersTemplateFollowsTheChosenBodyOfTheCurrentBookOnly) {
    // The player's pages load on demand whatever its template says.
    AddPlayerTemplate("Avatar_Player_Body2", R"(multipleTextureSet="false")");
    // Body 2 has a template of its own. "_" and 3 have none and fall back to the plain one. The
    // body is looked at for the key "player" in lower case, so "Player" gets the plain template
    // even with body 2 chosen. The last book has no player template, so null is returned and shown
    // as an empty name.
    const struct {
        std::string_view key;
        std::string_view body;
        std::string_view book;
        std::string_view made;
    } cases[] = {
        {"player", "2", BOOK, "Avatar_Player_Body2"},
        {"player", "_", BOOK, "Avatar_Player"},
        {"player", "3", BOOK, "Avatar_Player"},
        {"Player", "2", BOOK, "Avatar_Player"},
        {"player", "2", "sunvara_6", ""},
    };
    for (const auto& test : cases) {
        // The template is picked while instancing, so the body has to be in the closet before the
        // call.
        game.SetCloset(ClosetSection::body, test.body);
        AvatarMarovan* avatar = AvatarMarovan::InstancePrefab(test.book, test.key, stage);
        EXPECT_EQ(avatar != nullptr ? avatar->GetObject().Name() : "", test.made) << test.key << test.body;
        if (test.made == "Avatar_Player_Body2") {
            Frames(1);
            const auto* pages = avatar->GetObject().GetComponent<SkeletonTextureOptimizer>();
            ASSERT_NE(pages, nullptr);
            EXPECT_EQ(pages->texturePath, "Books/BooksData/sunvara_4/Avatars/Skeletons/Player/SP");
        }
    }
    EXPECT_TRUE(Logged("Err Loading Player for sunvara_6 but playing sunvara_4"));
    EXPECT_TRUE(Logged("Not found PLAYER to instance >> Books/BooksData/sunvara_6/Avatars/Avatar_Player"));
}

}  // namespace
}  // namespace core::testing
