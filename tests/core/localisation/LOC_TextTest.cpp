/*
 * Checks how LOC_Text fills the Text component beside it from the language table. The fixture
 * makes a Language component, hands it to the application state and loads a two-key CSV, so
 * lookups reach that table. One test runs a list of cases through a single frame, one activates a
 * hidden label and reads it with no frame in between, and one leaves the Text out.
 */
#include "core/app/App.h"
#include "core/localisation/LOC_Text.h"
#include "core/localisation/Language.h"
#include "engine/scene/Object.h"
#include "engine/ui/Text.h"
#include "tests/core/CoreFixture.h"

namespace core::testing {
namespace {

class LOC_TextTest : public CoreTest {
protected:
    // The language member is initialised before this body runs, so the stored pointer already
    // names a live component. The content has to be added before LoadLanguage looks for it.
    LOC_TextTest() {
        App::State()._language = &language;
        AddContent("Data/Languages/QORM2-InGame - EN.csv", "KEY,VALUE\nexit,Exit <b>now</b>\nstay,Stay\n");
        App::LoadLanguage();
    }

    Language& language = engine::Object::Create("CoreInstance").AddComponent<Language>();
};

TEST_F(LOC_TextTest, FillsTheLabelWhenItStarts) {
    struct Case {
        std::string_view authored, key, sufix;
        bool uppercase;
        std::string_view shown;
    };
    // The key is trimmed, so " exit " finds exit. A key of "*" takes the real key from the label's
    // own starred text: "* stay " looks up stay and gives "Stay" plus the suffix. "plain" has no
    // star, so the "*" itself is looked up, missed and shown as "**".
    for (const Case& test : {
             Case{"old", " exit ", "", false, "Exit <b>now</b>"},
             Case{"old", "stay", "?", false, "Stay?"},
             Case{"old", "exit", "", true, "EXIT <B>NOW</B>"},
             Case{"* stay ", "*", "!", false, "Stay!"},
             Case{"plain", "*", "", false, "**"},
             Case{"old", "gone", "", false, "*gone"},
         }) {
        engine::Object& label = engine::Object::Create("Label");
        auto& text = label.AddComponent<engine::ui::Text>();
        text.SetText(std::string(test.authored));
        auto& localised = label.AddComponent<LOC_Text>();
        localised.key = test.key;
        localised.sufix = test.sufix;
        localised.uppercase = test.uppercase;
        EXPECT_EQ(text.GetText(), test.authored) << "nothing before the label starts";
        Frames(1);
        EXPECT_EQ(text.GetText(), test.shown) << test.key << " on " << test.authored;
    }
}

TEST_F(LOC_TextTest, ALabelShownInTheMiddleOfAFrameNeverShowsItsKey) {
    engine::Object& label = engine::Object::Create("Label");
    // Deactivated before the components are added, so that SetActive(true) below is what fills the
    // label.
    label.SetActive(false);
    label.AddComponent<engine::ui::Text>().SetText("*stay");
    label.AddComponent<LOC_Text>().key = "*";
    label.SetActive(true);
    EXPECT_EQ(label.GetComponent<engine::ui::Text>()->GetText(), "Stay") << "filled before the frame is drawn";
}

TEST_F(LOC_TextTest, AnObjectWithoutALabelIsReported) {
    engine::Object::Create("Empty").AddComponent<LOC_Text>().key = "exit";
    Frames(1);
    EXPECT_TRUE(Logged("LOC_Text [exit]: no text component found for localisation"));
}

}  // namespace
}  // namespace core::testing
