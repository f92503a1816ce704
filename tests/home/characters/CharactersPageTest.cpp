// The characters page over the game's own page template and a small book of its own: the photo wall built from
// the cards, the bio view it opens, the couple badges, and what happens when the book lacks a card, a tile, an
// avatar or a story record.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "avatars/cast/Marovans.h"
#include "core/profile/Game.h"
#include "core/util/Util.h"
#include "engine/motion/Tween.h"
#include "engine/scene/Object.h"
#include "engine/scene/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "home/characters/CharacterCardsSource.h"
#include "home/characters/CharactersPage.h"
#include "home/characters/CharactersPageBio.h"
#include "home/characters/MarovanBioInfo.h"
#include "home/characters/NotesCustom.h"
#include "home/library/LibraryData.h"
#include "home/preview/BookPreviewCanvasUI.h"
#include "story/cast/NarrativeVarMarovan.h"
#include "tests/core/popups/PopupFixture.h"

namespace core::testing {
namespace {

// PREFABS spells out the same book as BOOK, so the two must be changed together.
constexpr std::string_view BOOK = "sunvara_9";
constexpr std::string_view OTHER_BOOK = "sunvara_8";
constexpr std::string_view PREFABS = "Books/BooksData/sunvara_9/Prefabs/";

// A photo or a tile: a button, a name label and a portrait slot; the tile is also the glow's rectangle.
constexpr std::string_view PHOTO = R"(<object name="{0}" width="100" height="120">
  <Image/><Button/><MarovanBioInfo characterImage="#Portrait"/>
  <object name="Name"><Text text=""/></object>
  <object name="Portrait"><Image/></object>
</object>)";
constexpr std::string_view TILE = R"(<object name="BioTemplate" width="64" height="64">
  <Image/><Button/><MarovanBioInfo button="#BioTemplate" shadowRC="#BioTemplate"/>
</object>)";

// The pack is split at semicolons into key, status, occupation and observations, and spaces around
// a part are dropped: "rosa; Single; Lifeguard" shows the status as "Single". The later parts may
// be left out.
BookCharacterCard Card(std::string_view pack) {
    return BookCharacterCard::CreateFromCSV(pack);
}

// An absent couple still gives a record, which is a different case from a null record, where the
// story knows nothing of the character.
std::shared_ptr<NarrativeVarMarovan> Record(std::optional<std::string> couple) {
    auto record = std::make_shared<NarrativeVarMarovan>();
    record->couple = std::move(couple);
    return record;
}

// Brings up the whole page in the constructor, so each test starts with the wall built and its
// photos grown in. The order there matters: the cast, the templates, the card source and the
// current book must all be in place before the page is instantiated, because it builds its wall
// from them.
class CharactersPageTest : public PopupTest {
protected:
    CharactersPageTest() {
        AddContent("Data/savegame.json", R"({"library":{}})");
        catalogue.Load(R"({"groups": {"top": {"books": {
            "sunvara_9": {"episodes": 2, "episodesTotal": 2},
            "sunvara_8": {"episodes": 1, "episodesTotal": 1}}}}})");
        auto cast = std::vector<MarovanPtr>{};
        for (const char* name : {"rosa", "dario", "nico", "ines"}) {
            auto definition = std::make_shared<MarovanDefinition>();
            definition->name = name;
            definition->season = 9;
            cast.push_back(definition);
        }
        marovans.AddAvatarList(&cast, "9");
        for (const char* key : {"ROSA", "DARIO", "INES", "_UNKNOWN"}) {
            // The key becomes both the template's file name and the name of its root object, so a
            // photo's name tells which template it came from. There is no NICO template, as he is
            // shown through _UNKNOWN.
            AddPrefab(std::string("Photos/") + key, fmt::format(fmt::runtime(PHOTO), key));
        }
        AddPrefab("BioTemplate", TILE);
        AddPrefab("Bg/PhotosBg", R"(<object name="PhotosBg" anchor="stretch"/>)");
        AddPrefab("Bg/AvatarBg", R"(<object name="AvatarBg" anchor="stretch"/>)");
        for (const char* key : {"rosa", "dario", "ines"}) {
            AddContent(
                fmt::format("Books/BooksData/sunvara_9/Avatars/Avatar_{}.xml", key),
                fmt::format(R"(<object name="Avatar_{}"><AvatarMarovan multipleTextureSet="false"/></object>)", key));
        }
        // As the home runner lists them: the carded characters in key order, then the rest of the cast.
        cards["dario"] = {Card("dario;Taken;Chef"), Record("rosa")};
        cards["rosa"] = {Card("rosa; Single; Lifeguard; Laughs at every joke"), Record("PLAYER")};
        // A record without a card stands for a character not yet met. The entry after it is the
        // reverse, a card under an empty key, and must yield no photo.
        cards["nico"] = {std::nullopt, Record("OUT")};
        cards[""] = {Card("ghost;x"), nullptr};
        // The lambda reads the fixture's cards at each call and returns a copy, so a test can
        // change them and have the page pick them up at its next load. Any other book gets an
        // empty list.
        CharacterCardsSource::Use(
            [this](std::string_view book) { return book == BOOK ? cards : CharacterCardsSource::Cards{}; });
        BookPreviewCanvasUI::book = std::string(BOOK);
        const auto pageTemplate = assets.LoadTemplate("Prefabs/CharactersPage");
        EXPECT_TRUE(pageTemplate);
        EXPECT_EQ(pageTemplate->Check(), std::vector<std::string>());
        // The page lives in the scene under this root; the fixture keeps plain pointers to it and
        // to its bio.
        page = pageTemplate->Instantiate(&host_root).GetComponent<CharactersPage>();
        bio = page->charactersPageBio.Get();
        Seconds(0.5);
    }
    ~CharactersPageTest() override {
        // The card source and the book's name are static and outlive the fixture. The source's
        // lambda holds a pointer to this fixture, so it must be replaced before the fixture goes.
        CharacterCardsSource::Use({});
        BookPreviewCanvasUI::book.clear();
    }

    void AddPrefab(const std::string& name, std::string_view text) {
        AddContent(std::string(PREFABS) + name + ".xml", text);
    }
    // The page as the preview shows it again.
    void Reopen() {
        // Switching the page off and on makes it build the wall anew, and the wait lets the new
        // photos finish growing.
        page->GetObject().SetActive(false);
        page->GetObject().SetActive(true);
        Seconds(0.5);
    }
    std::vector<std::string> PhotoLabels() const {
        std::vector<std::string> labels;
        for (const auto& photo : page->photosParent->Children()) {
            // A photo removed by a rebuild can still be among the children while it is being
            // destroyed; counting it would list the former wall beside the new one.
            if (!photo->IsDestroying()) {
                labels.push_back(photo->GetComponentInChildren<engine::ui::Text>(true)->GetText());
            }
        }
        return labels;
    }
    // The dictionary's keys join book and character, as in "sunvara_9rosa", and a character
    // without a card has "_unknown" added, as in "sunvara_9nico_unknown". A key that is not there
    // throws.
    engine::Object& Photo(const std::string& key) { return *page->photosDict.at(std::string(BOOK) + key); }
    void TapPhoto(const std::string& key) { Photo(key).GetComponent<engine::ui::Button>()->Click(); }
    std::string Label(const engine::Ref<engine::ui::Text>& text) const { return text->GetText(); }
    bool Shows(const engine::Ref<engine::Object>& object) const { return object->ActiveInHierarchy(); }

    // Members are initialized in the order declared and before the constructor's body, which is
    // why that body can already use the catalogue and the cast list.
    engine::Object& root = engine::Object::Create("CoreInstance");
    Game& game = root.AddComponent<Game>();
    Marovans& marovans = root.AddComponent<Marovans>();
    LibraryData& catalogue = root.AddComponent<LibraryData>();
    engine::Object& host_root = engine::Object::Create("Preview");
    CharacterCardsSource::Cards cards;
    CharactersPage* page = nullptr;
    CharactersPageBio* bio = nullptr;
};

TEST_F(CharactersPageTest, TheWallShowsOnePhotoPerCardAndAQuestionMarkForTheUnmet) {
    // In the cards' order; the empty key is skipped and the cardless one shows the book's "?" photo.
    EXPECT_EQ(PhotoLabels(), (std::vector<std::string>{"Dario", "Rosa", "?"}));
    EXPECT_EQ(Photo("nico_unknown").Name(), "_UNKNOWN");
    EXPECT_EQ(Photo("rosa").GetTransform().LocalScale().x, 1) << "each photo has grown in";
    EXPECT_TRUE(Shows(page->photos));
    EXPECT_FALSE(Shows(page->bio));
    // The backdrop has to be the first child: siblings are drawn in order, so in a later place it
    // would cover the wall.
    EXPECT_EQ(page->photoBgParent->Child(0).Name(), CharactersPage::PHOTO_BACKDROP_NAME);
    EXPECT_EQ(page->photoBgParent->Find("Wall"), &page->myScrollRect->GetObject()) << "the wall itself stays";
}

TEST_F(CharactersPageTest, ATapOnAKnownPhotoOpensItsBioOnceAndACardlessOneKeepsTheWall) {
    TapPhoto("nico_unknown");
    EXPECT_FALSE(page->lockedButtons) << "the \"?\" photo opens nothing and locks nothing";
    Seconds(0.3);
    EXPECT_TRUE(Shows(page->photos));
    EXPECT_EQ(bio->CurrentAvatar(), "");

    TapPhoto("rosa");
    // The lock must already be set when the click returns, since no time passes before the next
    // tap.
    EXPECT_TRUE(page->lockedButtons);
    TapPhoto("dario");
    Seconds(0.3);
    EXPECT_FALSE(page->lockedButtons);
    EXPECT_FALSE(Shows(page->photos));
    EXPECT_TRUE(Shows(page->bio));
    EXPECT_EQ(bio->CurrentAvatar(), "sunvara_9rosa") << "the second tap came while the first was opening";
    EXPECT_EQ(Label(bio->characterName), "Rosa");
    EXPECT_EQ(Label(bio->status), "Single");
    EXPECT_EQ(Label(bio->occupation), "Lifeguard");
    EXPECT_EQ(Label(bio->observations), "Laughs at every joke");

    // Tiles only for the characters with a card, named by key, with the ring drawn over them.
    std::vector<std::string> tiles;
    for (const auto& child : bio->photosParent->Children()) {
        // The strip's parent also holds the ring, which has no MarovanBioInfo, so the component
        // tells the tiles from the rest.
        if (child->GetComponent<MarovanBioInfo>() != nullptr) tiles.push_back(child->Name());
    }
    EXPECT_EQ(tiles, (std::vector<std::string>{"dario", "rosa"}));
    EXPECT_EQ(&bio->photosParent->Child(bio->photosParent->ChildCount() - 1), bio->selection.Get());

    page->BackToPhotos();
    EXPECT_TRUE(Shows(page->photos));
    EXPECT_FALSE(Shows(page->bio));

    // Back on the wall, another photo opens the bio with its strip and stage still there.
    Seconds(0.1);
    TapPhoto("dario");
    Seconds(0.3);
    EXPECT_EQ(bio->CurrentAvatar(), "sunvara_9dario");
    // Opening the bio a second time for the same book must not add the tiles again, which would
    // make four.
    EXPECT_EQ(bio->photos.size(), 2u) << "the strip's tiles";
    EXPECT_NE(bio->photosParent->Find("rosa"), nullptr);
    EXPECT_TRUE(bio->avatarBg) << "the avatar's backdrop";
}

TEST_F(CharactersPageTest, TheBioSlidesAvatarsAndMarksTheChosenTile) {
    // The bio is switched on directly, without a tap on the wall, so that Select can be tried by
    // itself.
    page->bio->SetActive(true);
    bio->Select("rosa", false, false);
    // The wait outlasts the slide, so the position read below is the final one and not a point on
    // the way.
    Seconds(0.6);
    engine::Object& rosa = *bio->avatars.at("sunvara_9rosa");
    EXPECT_EQ(rosa.GetTransform().LocalPosition().x, 0) << "slid in";

    // The ring and the glow take their place from the chosen tile, so the strip is laid out first.
    // Without that the tiles might share one position, and the comparisons below would not tell
    // them apart.
    engine::ui::RunLayout(*bio->photosParent);
    bio->Select("dario", false, true);
    Seconds(0.6);
    engine::Object& dario = *bio->avatars.at("sunvara_9dario");
    EXPECT_FALSE(rosa.ActiveSelf()) << "slid out and hidden";
    // An avatar that has left the stage stays parked at this offset, inactive, until it is chosen
    // again.
    EXPECT_EQ(rosa.GetTransform().LocalPosition().x, CharactersPageBio::AVATAR_OFFSTAGE_X);
    EXPECT_EQ(dario.GetTransform().LocalPosition().x, 0);
    const engine::Transform& tile = bio->photosParent->Find("dario")->GetTransform();
    EXPECT_EQ(bio->selection->GetTransform().AnchoredPosition(), tile.AnchoredPosition());
    EXPECT_EQ(bio->shadow->GetTransform().AnchoredPosition(), tile.AnchoredPosition());
    EXPECT_EQ(bio->shadow->GetTransform().SizeDelta(), tile.SizeDelta());

    // The one on show again: nothing moves, nothing punches, nothing plays.
    const std::size_t tweens = engine::motion::TweenSystem::Of().ActiveCount();
    // The count is compared with the one taken just before, not with zero, so that tweens running
    // for other reasons do not matter. The flags differ from the previous call, yet choosing the
    // avatar on show must start nothing.
    bio->Select("dario", true, true);
    EXPECT_EQ(engine::motion::TweenSystem::Of().ActiveCount(), tweens);

    // Back to the first: the same avatar object, shown again.
    bio->Select("rosa", false, false);
    Seconds(0.6);
    EXPECT_EQ(bio->avatars.at("sunvara_9rosa").Get(), &rosa);
    EXPECT_TRUE(rosa.ActiveSelf());
    EXPECT_FALSE(dario.ActiveSelf());
}

TEST_F(CharactersPageTest, TheCoupleBadgeFollowsTheStoryRecord) {
    struct Case {
        std::optional<std::string> couple;
        // When false the character gets a null record, and the couple above is not used.
        bool withRecord;
        bool me;
        bool partner;
        std::string name;
    };
    // PLAYER in either letter case lights the player's badge, and a cast member's key lights the
    // partner's badge with the display name, so "dario" gives "Dario". OUT, none, an empty text
    // and an absent value light neither. The last case names dario but has no record, so it shows
    // no badge either.
    const Case cases[] = {
        {"PLAYER", true, true, false, ""}, {"player", true, true, false, ""},  {"dario", true, false, true, "Dario"},
        {"OUT", true, false, false, ""},   {"none", true, false, false, ""},   {std::nullopt, true, false, false, ""},
        {"", true, false, false, ""},      {"dario", false, false, false, ""},
    };
    page->bio->SetActive(true);
    for (const Case& c : cases) {
        // Cleared so that a name written by an earlier case cannot pass for this one's: the
        // "dario" case writes "Dario", and the next one expects an empty label.
        bio->coupleName->SetText("");
        // This changes the bio's own cards, so no reload is needed before Select sees the new
        // record.
        bio->characterCards["ines"] = {Card("ines;Single"), c.withRecord ? Record(c.couple) : nullptr};
        bio->Select("ines", false, false);
        EXPECT_EQ(Shows(bio->coupleRootMe), c.me) << c.couple.value_or("(none)");
        EXPECT_EQ(Shows(bio->coupleRoot), c.partner) << c.couple.value_or("(none)");
        EXPECT_EQ(Label(bio->coupleName), c.name) << c.couple.value_or("(none)");
        EXPECT_EQ(Label(bio->status), "Single") << "the other steps still run";
        // Selecting the character already on show does nothing, so another one is chosen in
        // between; otherwise the next case would leave the badges as they are.
        bio->Select("rosa", false, false);
    }
}

TEST_F(CharactersPageTest, AMissingTileAvatarOrNotesPanelSkipsOnlyItsOwnStep) {
    // A book without its bio tile or avatars, but with its own notes panel.
    BookPreviewCanvasUI::book = std::string(OTHER_BOOK);
    cards["rosa"].narrativeInfo = nullptr;
    // The fixture's source returns no cards for this book. Handing out the same cards for every
    // book makes the missing tile and avatar the reason for what is skipped.
    CharacterCardsSource::Use([this](std::string_view) { return cards; });
    AddContent("Books/BooksData/sunvara_8/Prefabs/notesCustom.xml",
               R"(<object name="notesCustom"><NotesCustom/>
                    <object name="nameTx"><Text text=""/></object>
                    <object name="LINE1TX"><Text text=""/></object>
                    <object name="line2"><Text text="kept"/></object>
                  </object>)");
    page->bio->SetActive(true);
    bio->Load();
    EXPECT_TRUE(Logged("UNABLE TO LOAD books/BooksData/sunvara_8/Prefabs/BioTemplate"));
    EXPECT_TRUE(bio->photos.empty());
    EXPECT_FALSE(Shows(bio->notesDefault));
    // Later lines go through this panel, so the test stops here if it was not loaded.
    ASSERT_TRUE(bio->notesCustom);

    bio->Select("rosa", true, false);
    Seconds(0.6);
    // The choice is recorded under the current book's name even though no avatar could be made for
    // it.
    EXPECT_EQ(bio->CurrentAvatar(), "sunvara_8rosa");
    EXPECT_TRUE(bio->avatars.empty());
    EXPECT_EQ(Label(bio->status), "Single");
    EXPECT_FALSE(Shows(bio->coupleRoot));
    EXPECT_EQ(bio->shadow->GetTransform().SizeDelta(), (engine::Vec2{0, 0})) << "no tile: an empty glow";
    const auto text = [&](const char* name) {
        return bio->notesCustom->Find(name)->GetComponent<engine::ui::Text>()->GetText();
    };
    EXPECT_EQ(text("nameTx"), "Rosa");
    EXPECT_EQ(text("LINE1TX"), "Lifeguard");
    // The panel has three labels and two are filled from the card; a label under another name
    // keeps its template's text.
    EXPECT_EQ(text("line2"), "kept");

    // The next book's load drops this panel and brings the standard one back.
    BookPreviewCanvasUI::book = std::string(BOOK);
    // Kept only to be compared with null: the object may be destroyed by the load below, so it
    // must not be used through this pointer.
    engine::Object* former = bio->notesCustom.Get();
    bio->Load();
    // Destruction may finish after Load returns, so some time passes before the panel is looked
    // for.
    Seconds(0.1);
    EXPECT_FALSE(bio->notesCustom);
    EXPECT_TRUE(former == nullptr || bio->notesRoot->Find("notesCustom") == nullptr);
    EXPECT_TRUE(Shows(bio->notesDefault));
}

TEST_F(CharactersPageTest, TheBackdropIsReplacedOnlyForAnotherBook) {
    // The reference follows the object's life and turns false once it is destroyed, which the
    // check after the change of book relies on.
    const engine::Ref<engine::Object> first = &page->photoBgParent->Child(0);
    Reopen();
    EXPECT_EQ(&page->photoBgParent->Child(0), first.Get()) << "the same book keeps its backdrop";
    EXPECT_EQ(PhotoLabels().size(), 3u) << "while the wall is built anew";

    BookPreviewCanvasUI::book = std::string(OTHER_BOOK);
    // With the fixture's source the wall would be empty for lack of cards; now it can be empty
    // only because the photo templates are missing.
    CharacterCardsSource::Use([this](std::string_view) { return cards; });
    AddContent("Books/BooksData/sunvara_8/Prefabs/Bg/PhotosBg.xml", R"(<object name="Other" anchor="stretch"/>)");
    Reopen();
    EXPECT_FALSE(first) << "the former book's backdrop is gone";
    // The template's root is named "Other", so this name must have been given by the page,
    // whatever the book calls its backdrop.
    EXPECT_EQ(page->photoBgParent->Child(0).Name(), CharactersPage::PHOTO_BACKDROP_NAME);
    // The new backdrop and the wall; a former backdrop left behind would make three.
    EXPECT_EQ(page->photoBgParent->ChildCount(), 2u);
    EXPECT_TRUE(PhotoLabels().empty()) << "that book has no photo templates";
    // Each photo's template is looked up by the character's key in capitals, so dario asks for
    // DARIO, and the failed path is logged.
    EXPECT_TRUE(Logged("books/BooksData/sunvara_8/Prefabs/Photos/DARIO"));
}

// The component stands alone here, with no object and no labels, so a null card has to be accepted
// without needing either.
TEST(NotesCustomTest, WithoutACardNothingIsFilled) {
    NotesCustom notes;
    notes.Init(nullptr);
    EXPECT_FALSE(notes.card);
}

}  // namespace
}  // namespace core::testing
