/*
 * Tests building object trees from XML templates: setting fields, resolving references, building
 * on another template, reporting mistakes and cloning. Probe binds one field for each supported
 * kind of value and is registered under the name the templates write. Each test passes text to the
 * fixture's Parse, looks at errors, and then calls Instantiate to get live objects. Mistakes come
 * from two places, Parse and the template's Check, so tests about them collect both. Templates
 * named by a use attribute are looked up in library, which must be filled before the text that
 * uses them is parsed.
 */
#include <gtest/gtest.h>

#include "SceneFixture.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Registry.h"
#include "engine/scene/Template.h"

namespace engine::testing {
namespace {

enum class Mood { Calm, WildEyed };
// The argument is never read; its type alone picks the table for the enum.
constexpr auto EnumNames(Mood) {
    return std::to_array<base::EnumEntry<Mood>>({{Mood::Calm, "calm"}, {Mood::WildEyed, "wild-eyed"}});
}
enum class Volume { Soft, Loud };
constexpr auto EnumNames(Volume) {
    return std::to_array<base::EnumEntry<Volume>>({{Volume::Soft, "soft"}, {Volume::Loud, "loud"}});
}
// Makes the names of Volume match in any case. Mood has no such overload, so its names must be
// written exactly as in its table.
constexpr base::Case TemplateCase(Volume) {
    return base::Case::Ignore;
}

class Probe : public Component {
public:
    std::string title;
    int count = 0;
    float weight = 0;
    Color tint;
    Ref<Object> target;
    Ref<Probe> partner;
    std::vector<Ref<Probe>> crew;
    std::vector<Ref<Object>> marks;
    Mood mood = Mood::Calm;
    Volume volume = Volume::Soft;
    int woke = 0;
    // Keeps the title as it was when Wake ran, which shows whether the fields were filled before
    // waking or only afterwards.
    std::string seenTitleOnWake;
    int pokes = 0;

    // Ties names to members, and serves both to fill fields from attributes and to invoke Poke by
    // name. The members woke, seenTitleOnWake and pokes are left out, so no template can set them
    // and they only record what happened.
    void Bind(Fields& fields) override {
        Component::Bind(fields);
        fields.Add("title", title)
            .Add("count", count)
            .Add("weight", weight)
            .Add("tint", tint)
            .Add("target", target)
            .Add("partner", partner)
            .Add("crew", crew)
            .Add("marks", marks)
            .Add("mood", mood)
            .Add("volume", volume)
            .Method("Poke", [this] { ++pokes; });
    }

protected:
    void Wake() override {
        ++woke;
        seenTitleOnWake = title;
    }
};

// Runs during static initialization, before any test, so that the element name TestProbe is known
// when the first template is parsed.
const bool registered = RegisterComponent<Probe>("TestProbe");

class TemplateTest : public SceneTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(registered);
        // The tests refer to these as @coral and style="loud". The style sets both count and
        // title, so one test can override the title and still receive the count.
        Theme::SetColor("coral", Color::Rgb(0xFF4F7B));
        Theme::SetStyle("loud", {{"count", "9", 0}, {"title", "styled", 0}});
    }
    // The theme is reached through static calls and is not part of the fixture, so colours and
    // styles would otherwise carry over into later tests.
    void TearDown() override { Theme::Clear(); }

    std::shared_ptr<Template> Parse(const std::string& text, const std::string& file = "t.xml") {
        // Each call starts with an empty list, so errors describes only the latest text parsed.
        errors.clear();
        // Looking up a name missing from library yields a null template, which Parse reports as
        // "no template ... to use".
        return Template::Parse(
            text, file, [this](std::string_view logical) { return library[std::string(logical)]; }, errors);
    }

    std::map<std::string, std::shared_ptr<const Template>> library;
    std::vector<std::string> errors;
};

TEST_F(TemplateTest, BuildsObjectsPlacesThemAndSetsFieldsBeforeWaking) {
    auto parsed = Parse(R"(<object name="Root" width="720" height="1280">
  <TestProbe title="Hello" count="3" weight="0.5" tint="@coral 50%" target="#Label" partner="#Other"/>
  <object name="Label" anchor="top" y="-40" width="200" height="60"/>
  <object name="Other" anchor="stretch" left="10" right="20" top="30" bottom="40" active="false">
    <TestProbe style="loud" title="own"/>
  </object>
</object>)");
    ASSERT_TRUE(errors.empty()) << errors.front();
    Object& root = parsed->Instantiate();
    Probe& probe = *root.GetComponent<Probe>();
    EXPECT_EQ(probe.seenTitleOnWake, "Hello");
    EXPECT_EQ(probe.count, 3);
    EXPECT_FLOAT_EQ(probe.tint.a, 0.5f);
    // Label is written after the component that refers to it, so references can be resolved only
    // once the objects they name have been built.
    EXPECT_EQ(probe.target.Get(), root.Find("Label"));
    Object& other = *root.Find("Other");
    EXPECT_EQ(probe.partner.Get(), other.GetComponent<Probe>());
    EXPECT_FALSE(other.ActiveSelf());
    // The title and count checked next are set even though this component never woke.
    EXPECT_EQ(other.GetComponent<Probe>()->woke, 0) << "inactive objects do not wake";
    EXPECT_EQ(other.GetComponent<Probe>()->title, "own") << "the element's own attribute beats the style";
    EXPECT_EQ(other.GetComponent<Probe>()->count, 9);
    // Insets inside a 720 x 1280 parent.
    const Rect rect = other.GetTransform().LocalRect();
    // The insets come off the parent's size: 720 - 10 - 20 = 690 wide and 1280 - 30 - 40 = 1210
    // high.
    EXPECT_FLOAT_EQ(rect.width, 690);
    EXPECT_FLOAT_EQ(rect.height, 1210);
    // Unequal insets move the centre by half their difference: (10 - 20) / 2 = -5 across and (40 -
    // 30) / 2 = 5 up.
    EXPECT_FLOAT_EQ(other.GetTransform().LocalPosition().x, -5);
    EXPECT_FLOAT_EQ(other.GetTransform().LocalPosition().y, 5);
    const Vec3 label = root.Find("Label")->GetTransform().LocalPosition();
    // Positions are measured from the parent's centre with y upwards. The top edge lies at 1280 /
    // 2 = 640, and y="-40" brings the label down to 600.
    EXPECT_FLOAT_EQ(label.y, 600);
}

TEST_F(TemplateTest, ListsOfReferencesResolveEachIntoItsPlace) {
    auto parsed = Parse(R"(<object name="Root">
  <TestProbe crew="#B #A #B" marks="#A #Plain"/>
  <object name="A"><TestProbe title="a"/></object>
  <object name="B"><TestProbe title="b"/></object>
  <object name="Plain"/>
</object>)");
    ASSERT_TRUE(errors.empty()) << errors.front();
    Object& root = parsed->Instantiate();
    const Probe& probe = *root.GetComponent<Probe>();
    ASSERT_EQ(probe.crew.size(), 3u);
    EXPECT_EQ(probe.crew[0]->title, "b");
    EXPECT_EQ(probe.crew[1]->title, "a");
    // Naming B twice gives two entries for the same component; the list keeps both the written
    // order and the duplicates.
    EXPECT_EQ(probe.crew[2].Get(), probe.crew[0].Get());
    ASSERT_EQ(probe.marks.size(), 2u);
    EXPECT_EQ(probe.marks[1].Get(), root.Find("Plain"));

    // An object without the component leaves its place empty, and the others still resolve.
    const auto wrong = Parse(R"(<object name="Root"><TestProbe crew="#Plain #A"/><object name="A"><TestProbe/></object>
  <object name="Plain"/></object>)");
    const Probe& partly = *wrong->Instantiate().GetComponent<Probe>();
    // The size still matches the two names written, so an index into the list keeps its meaning
    // even when a place is empty.
    ASSERT_EQ(partly.crew.size(), 2u);
    EXPECT_FALSE(partly.crew[0]);
    EXPECT_TRUE(partly.crew[1]);
}

TEST_F(TemplateTest, UseBuildsFromAnotherTemplateAndChangesIt) {
    library["ui/Button"] = Parse(R"(<object name="Button" width="300" height="88">
  <TestProbe title="Button" count="1" target="#Label"/>
  <object name="Label"><TestProbe title="label"/></object>
</object>)");
    // Inside Buy, a component or child that matches one in ui/Button changes it, and anything else
    // is added. The two plain Labels beside Buy must not be merged in this way, nor be mistaken
    // for the Label inside the button.
    auto parsed = Parse(R"(<object name="Screen">
  <object name="Label"/>
  <object name="Label"/>
  <object name="Buy" use="ui/Button" y="48">
    <TestProbe count="2"/>
    <object name="Label"><TestProbe title="Buy now"/></object>
    <object name="Extra"/>
  </object>
</object>)");
    ASSERT_TRUE(errors.empty()) << errors.front();
    Object& screen = parsed->Instantiate();
    EXPECT_EQ(screen.ChildCount(), 3u) << "siblings written side by side stay apart though they share a name";
    Object& buy = *screen.Find("Buy");
    // The TestProbe written under Buy altered the button's own component instead of adding a
    // second. Its count became 2, and the title it did not mention stayed.
    EXPECT_EQ(buy.GetComponents<Probe>().size(), 1u);
    EXPECT_EQ(buy.GetComponent<Probe>()->title, "Button");
    EXPECT_EQ(buy.GetComponent<Probe>()->count, 2);
    EXPECT_EQ(buy.GetTransform().SizeDelta(), (Vec2{300, 88}));
    // The button's Label, changed in place, and the added Extra.
    EXPECT_EQ(buy.ChildCount(), 2u);
    EXPECT_EQ(buy.Find("Label")->GetComponent<Probe>()->title, "Buy now");
    EXPECT_EQ(buy.GetComponent<Probe>()->target.Get(), buy.Find("Label"))
        << "a used template's reference finds its own object before one of the same name outside it";
}

TEST_F(TemplateTest, ARenamedRootStillAnswersItsOwnReferences) {
    // The component refers to its own root by name. Any use under another name must still lead
    // that reference back to the renamed object.
    library["ui/Button"] = Parse(R"(<object name="Button"><TestProbe target="#Button"/></object>)");
    // Renames the button once already, so a template that uses this one renames it a second time.
    library["ui/Option"] = Parse(R"(<object name="Option" use="ui/Button"/>)");
    struct Case {
        const char* what;
        const char* text;
        const char* renamed;  // the path, from the built root, of the renamed copy
    };
    const Case cases[] = {
        {"renamed alone", R"(<object name="Option" use="ui/Button"/>)", ""},
        {"renamed twice", R"(<object name="Choice" use="ui/Option"/>)", ""},
        {"beside an object of the old name",
         R"(<object name="Screen"><object name="Button"/><object name="Buy" use="ui/Button"/></object>)", "Buy"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto parsed = Parse(c.text);
        ASSERT_TRUE(errors.empty()) << errors.front();
        // Check looks for references that lead nowhere without building anything, so it must
        // accept the old name here.
        EXPECT_TRUE(parsed->Check().empty()) << parsed->Check().front();
        Object& root = parsed->Instantiate();
        // An empty path stands for the built root itself.
        Object* renamed = *c.renamed != '\0' ? root.Find(c.renamed) : &root;
        ASSERT_NE(renamed, nullptr);
        EXPECT_EQ(renamed->GetComponent<Probe>()->target.Get(), renamed);
    }
    // Only the used template's own references know the old name.
    auto outside =
        Parse(R"(<object name="Screen"><object name="Buy" use="ui/Button"/><TestProbe target="#Button"/></object>)");
    // The text is well formed, so Parse has nothing to report; the unresolved reference shows up
    // only in Check.
    ASSERT_TRUE(errors.empty()) << errors.front();
    EXPECT_EQ(outside->Check().size(), 1u);
}

TEST_F(TemplateTest, MistakesNameTheFileAndLine) {
    struct Case {
        std::string text;
        std::string message;
    };
    // The line breaks inside the texts matter: each mistake sits on the line that its expected
    // message names.
    const Case cases[] = {
        {"<object name=\"A\">\n  <Nope/>\n</object>", "t.xml:2: no component is called Nope"},
        {"<object>\n\n  <TestProbe colour=\"red\"/>\n</object>", "t.xml:3: TestProbe has no field colour"},
        {"<object>\n  <TestProbe count=\"many\"/>\n</object>", "t.xml:2: \"many\" does not fit the field count"},
        {"<object>\n  <TestProbe target=\"#Missing\"/>\n</object>", "t.xml:2: no object Missing in the template"},
        {"<object>\n  <object name=\"B\" use=\"ui/None\"/>\n</object>", "t.xml:2: no template ui/None to use"},
        {"<object>\n\n  <object wide=\"1\"/></object>", "t.xml:3: an object has no attribute \"wide\""},
        {"<object>\n  <object name='x'>\n</object>", "t.xml:3: "},
    };
    for (const Case& test : cases) {
        auto parsed = Parse(test.text);
        // Some of these mistakes are found by Parse and others only by Check, so both are gathered
        // in one list. Parse has to return a template even for broken text, because Check is
        // called on it in every case.
        for (const std::string& problem : parsed->Check()) {
            errors.push_back(problem);
        }
        ASSERT_FALSE(errors.empty()) << test.text;
        // Only the start of the message is compared. The unclosed element needs this, since its
        // expected text stops after the line number and leaves the rest of the wording open.
        EXPECT_EQ(errors.front().substr(0, test.message.size()), test.message) << errors.front();
    }
}

TEST_F(TemplateTest, EnumFieldsReadOnlyTheNamesOfTheirTables) {
    struct Case {
        std::string attributes;
        bool fits;
        // The expected values count only where fits is true. Cases that must fail leave them at
        // their defaults.
        Mood mood = Mood::Calm;
        Volume volume = Volume::Soft;
    };
    const Case cases[] = {
        {"mood='wild-eyed' volume='loud'", true, Mood::WildEyed, Volume::Loud},
        {"volume='LOUD'", true, Mood::Calm, Volume::Loud},  // this one's names may be written in any case
        {"mood='Wild-Eyed'", false},
        {"mood='1'", false},  // a number is no name, and may not be a value at all
        {"volume='1'", false},
        {"mood=' calm'", false},
        {"mood=''", false},
        {"mood='wild'", false},
    };
    for (const Case& test : cases) {
        auto parsed = Parse("<object><TestProbe " + test.attributes + "/></object>");
        for (const std::string& problem : parsed->Check()) {
            errors.push_back(problem);
        }
        EXPECT_EQ(errors.empty(), test.fits) << test.attributes;
        // Only templates without problems are built. The second case also shows that a field with
        // no attribute keeps the component's default, here Calm.
        if (test.fits) {
            const Probe& probe = *parsed->Instantiate().GetComponent<Probe>();
            EXPECT_EQ(probe.mood, test.mood) << test.attributes;
            EXPECT_EQ(probe.volume, test.volume) << test.attributes;
        }
    }
}

TEST_F(TemplateTest, ClonesCopyFieldsAndRemapReferencesInsideTheCopy) {
    auto parsed = Parse(R"(<object name="Card">
  <TestProbe title="Card" target="#Face" marks="#Face #Back"/>
  <object name="Face"/>
  <object name="Back"/>
</object>)");
    Object& outside = Object::Create("Outside");
    Object& card = parsed->Instantiate();
    Probe& original = *card.GetComponent<Probe>();
    // Points outside the card, so the clone has no counterpart for it and must keep the same
    // target.
    original.partner = outside.AddComponent<Probe>();
    // Changed after building, so a clone with 42 must have been copied from the live object and
    // not built again from the template.
    original.count = 42;
    Object& copy = Instantiate(card);
    Probe& cloned = *copy.GetComponent<Probe>();
    EXPECT_EQ(copy.Name(), "Card(Clone)");
    // The copied title was already in place when the clone woke, the same order as for objects
    // built from a template.
    EXPECT_EQ(cloned.seenTitleOnWake, "Card");
    EXPECT_EQ(cloned.count, 42);
    // The original refers to its own Face; in the copy that becomes the copy's Face, because the
    // target lies inside the cloned tree.
    EXPECT_EQ(cloned.target.Get(), copy.Find("Face"));
    EXPECT_EQ(cloned.partner.Get(), original.partner.Get());
    ASSERT_EQ(cloned.marks.size(), 2u);
    EXPECT_EQ(cloned.marks[0].Get(), copy.Find("Face")) << "each reference of a list is remapped";
    EXPECT_EQ(cloned.marks[1].Get(), copy.Find("Back"));
}

TEST_F(TemplateTest, NamedOperationsCanBeInvoked) {
    Object& object = Object::Create("Invoked");
    auto& probe = object.AddComponent<Probe>();
    // Passing these Fields through Bind runs the method of the given name instead of filling
    // anything. Invoked then tells whether a method of that name was found.
    Fields call = Fields::ForInvoke("Poke", "");
    probe.Bind(call);
    EXPECT_TRUE(call.Invoked());
    EXPECT_EQ(probe.pokes, 1);
}

}  // namespace
}  // namespace engine::testing
