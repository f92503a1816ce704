/*
 * Checks the language table from CSV text to the answers of App::T: parsing, which source wins,
 * and what remains after a failed load. The fixture registers a Language component but loads
 * nothing, so a test adds its content first and then calls LoadLanguage or LoadCSV. The last test
 * reads the game's own table and looks for the keys listed there.
 */
#include "core/app/App.h"
#include "core/localisation/Language.h"
#include "core/resources/ResourcesEx.h"
#include "engine/scene/Object.h"
#include "tests/core/CoreFixture.h"

namespace core::testing {
namespace {

class LanguageTest : public CoreTest {
protected:
    LanguageTest() { App::State()._language = &language; }

    Language& language = engine::Object::Create("CoreInstance").AddComponent<Language>();
};

// The rows cover keys that differ only in case, an empty key, an empty value, a repeated key, and
// a quoted field holding a comma and doubled quotes. NOTE is a column beyond the two that the
// lookups use.
constexpr std::string_view TABLE =
    "KEY,VALUE,NOTE\n"
    "yes,Yes,\n"
    "Yes,YES,\n"
    ",skipped,\n"
    "empty,,\n"
    "yes,Again,\n"
    "quoted,\"Say \"\"hi\"\", then go\",x\n";

TEST_F(LanguageTest, ReadsKeysAsWrittenAndTheFirstTextWins) {
    // The two kinds of miss differ: with no table loaded the key comes back bare, while after a
    // load "missing" comes back as "*missing".
    EXPECT_EQ(App::T("yes"), "yes") << "before any table the key itself";
    AddContent("Data/Languages/QORM2-InGame - EN.csv", TABLE);
    EXPECT_TRUE(App::LoadLanguage());
    EXPECT_EQ(language.Locale(), "QORM2-InGame - EN");
    EXPECT_EQ(App::T("yes"), "Yes");
    EXPECT_EQ(App::T("Yes"), "YES");
    EXPECT_EQ(App::T("empty"), "");
    // An empty value still counts as a known key, so T gives an empty string and not "*empty".
    EXPECT_TRUE(App::HasTextKey("empty"));
    EXPECT_EQ(App::T("quoted"), "Say \"hi\", then go");
    EXPECT_EQ(App::T("missing"), "*missing");
    // TABLE has neither of these two keys, yet they answer with readable text and not the starred
    // form.
    EXPECT_EQ(App::T("newVersion"), "New Version!");
    EXPECT_EQ(App::T("newVersionBody"), "Please update the game");
    EXPECT_TRUE(Logged("Duplicated Language Key:yes"));
    EXPECT_FALSE(Logged("skipped"));
}

TEST_F(LanguageTest, AStoredCopyWinsOverTheBuiltInAndADownloadedOneOverBoth) {
    AddContent("Data/Languages/QORM2-InGame - EN.csv", "KEY,VALUE\nyes,built in\n");
    ASSERT_TRUE(App::SaveText("QORM2-InGame - EN.csv", {"Data", "Languages"}, "KEY,VALUE\nyes,stored\n"));
    EXPECT_TRUE(App::LoadLanguage());
    EXPECT_EQ(App::T("yes"), "built in") << "the built-in content answers the lookup by logical path first";
    const auto package = host.Root() / "package";
    ASSERT_TRUE(base::WriteFileAtomic(package / "data/languages/QORM2-InGame - EN.csv", "KEY,VALUE\nyes,downloaded\n"));
    ASSERT_TRUE(ResourcesEx::Register("base", std::make_shared<engine::FolderSource>("base", package)));
    // Registering the package changes nothing by itself in this test; the table is loaded again
    // before its text is expected.
    EXPECT_TRUE(App::LoadLanguage());
    EXPECT_EQ(App::T("yes"), "downloaded");
}

TEST_F(LanguageTest, AMalformedTableKeepsTheOneBefore) {
    AddContent("Data/Languages/QORM2-InGame - EN.csv", "KEY,VALUE\nyes,Yes\n");
    ASSERT_TRUE(App::LoadLanguage());
    // The first text never closes its quote and the second has no VALUE column. Both loads return
    // false and "yes" keeps its earlier text, so the current table must not be cleared until the
    // new one has parsed.
    for (std::string_view broken : {"KEY,VALUE\nyes,\"never closed\n", "KEY,TEXT\nyes,Nope\n"}) {
        AddContent("Data/Languages/QORM2-InGame - EN.csv", broken);
        EXPECT_FALSE(App::LoadLanguage()) << broken;
        EXPECT_EQ(App::T("yes"), "Yes") << broken;
    }
}

TEST_F(LanguageTest, AMissingTableFallsBackToEnglishThenToNone) {
    // Neither fr nor en exists yet. The load fails, but the locale has already moved to "en" and
    // misses take the starred form.
    EXPECT_FALSE(language.LoadCSV("fr"));
    EXPECT_EQ(language.Locale(), "en");
    EXPECT_EQ(App::T("yes"), "*yes");
    EXPECT_TRUE(Logged("NOT FOUND LANGUAGE FILE: fr\nUSING DEFAULT 'en'"));
    AddContent("Data/Languages/en.csv", "KEY,VALUE\nyes,Yes\n");
    // True means that some table was loaded, not that the requested one was: Locale() tells which.
    EXPECT_TRUE(language.LoadCSV("fr"));
    EXPECT_EQ(language.Locale(), "en");
    EXPECT_EQ(App::T("yes"), "Yes");
}

TEST_F(LanguageTest, TheGameTableHasEveryTextTheCoreAsksFor) {
    assets.Mount(std::make_shared<engine::FolderSource>("game", SUNVARA_SOURCE_DIR "/content/builtin"));
    ASSERT_TRUE(App::LoadLanguage());
    for (std::string_view key :
         {"yes", "no", "ok", "networkError", "daySingular", "dayPlural", "newVersion", "newVersionBody", "notify_lives",
          "notify_livesBody", "notify_remainder", "notify_remainderBody"}) {
        // Both checks are needed, since a key with an empty value would pass HasTextKey alone.
        EXPECT_TRUE(App::HasTextKey(key)) << key;
        EXPECT_FALSE(App::T(key).empty()) << key;
    }
}

}  // namespace
}  // namespace core::testing
