/*
 * Builds a settings screen from an XML template, drives its widgets with made-up taps, drags, text
 * and keys, and compares the state they end in with the calls and events they sent out. Most cases
 * run on WidgetTest, whose SetUp parses, checks and instantiates the template under a canvas and
 * steps a frame before the test body aims anything. Input enters through the UiSystem as it would
 * from a window, and the helpers step the world afterwards so that its effects can be read. The
 * remaining cases parse small templates of their own, for the checking of fields and wiring and
 * for the real text graphic.
 */
#include <functional>

#include "engine/scene/Registry.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "tests/engine/ui/UiFixture.h"

namespace engine::ui::testing {
namespace {

// The popup the settings screen belongs to, with the operations its widgets call by name.
class TestPopup : public Component {
public:
    // Close counts its calls and Note keeps its arguments in call order, so a test can tell a
    // missing call from a doubled one.
    int closes = 0;
    std::vector<std::string> notes;

    // The lambdas capture this, so the operations of each instance write to that instance's own
    // counters; the case that copies the screen depends on it.
    void Bind(Fields& fields) override {
        Component::Bind(fields);
        fields.Method("Close", [this] { ++closes; }).Method("Note", [this](std::string_view what) {
            notes.emplace_back(what);
        });
    }
};

// A namespace-scope initialiser, so both kinds are known by name before a test body parses a
// template that uses them. FakeText goes by the name TestText there, and it is registered only if
// the first registration returned true.
const bool registered = RegisterComponent<TestPopup>("TestPopup") && RegisterComponent<FakeText>("TestText");

// The root stretches over the canvas, so the x and y of its bottom-left children are canvas
// coordinates, and the tests compute their taps from them. The dropdown's list is three rows of
// 88, 264 high, and starts 264 below the bottom of Repeat, so it spans 436 to 700 and clears the
// Name field, which ends at 288.
constexpr std::string_view SETTINGS = R"xml(<object name="Settings" anchor="stretch" left="0">
  <TestPopup/>
  <object name="Close" anchor="bottom-left" x="600" y="1180" width="100" height="100">
    <Image/><Button onClick="#Settings.Close; #Settings.Note(closed)"/>
  </object>
  <object name="Tabs" anchor="bottom-left" x="0" y="1000" width="600" height="100">
    <ToggleGroup/>
    <object name="Day" anchor="bottom-left" x="0" width="200" height="100">
      <Image/><Toggle group="#Tabs" isOn="true" check="#Day/Mark"/>
      <object name="Mark" anchor="stretch" left="0"><Image raycastTarget="false"/></object>
    </object>
    <object name="Week" anchor="bottom-left" x="200" width="200" height="100">
      <Image/><Toggle group="#Tabs" onChanged="#Settings.Note(week)"/>
    </object>
    <object name="Month" anchor="bottom-left" x="400" width="200" height="100"><Image/><Toggle group="#Tabs"/></object>
  </object>
  <object name="Volume" anchor="bottom-left" x="100" y="900" width="400" height="40">
    <Image/><Slider maxValue="10" wholeNumbers="true" fill="#Fill" handle="#Handle"/>
    <object name="Fill" anchor="stretch" left="0"><Image raycastTarget="false"/></object>
    <object name="Handle" anchor="bottom-left" width="40" height="40"><Image/></object>
  </object>
  <object name="Repeat" anchor="bottom-left" x="100" y="700" width="400" height="88">
    <Image/><Dropdown options="Every day|Once a week|Never" caption="#Caption" list="#List"/>
    <object name="Caption" anchor="stretch" left="0"><TestText/></object>
    <object name="List" anchor="bottom-left" y="-264" width="400" height="264" active="false">
      <Image/><VerticalLayout controlWidth="true" expandWidth="true"/><ContentSizeFitter verticalFit="preferred"/>
      <object name="Item" width="400" height="88">
        <Image/><Toggle/>
        <object name="Text" anchor="stretch" left="0"><TestText/></object>
      </object>
    </object>
  </object>
  <object name="Name" anchor="bottom-left" x="100" y="200" width="400" height="88">
    <Image/><InputField textGraphic="#Name/Text" placeholder="#Hint" contentType="name" characterLimit="12"/>
    <object name="Text" anchor="stretch" left="0"><TestText/></object>
    <object name="Hint" anchor="stretch" left="0"><TestText/></object>
  </object>
</object>)xml";

class WidgetTest : public UiTest {
protected:
    // A fatal failure here makes gtest skip the test body, so no case runs on a null settings
    // pointer after a parse error.
    void SetUp() override {
        std::vector<std::string> errors;
        const auto parsed = Template::Parse(SETTINGS, "settings.xml", nullptr, errors);
        // The streamed operand is evaluated only when the assertion fails, so front() is never
        // called on an empty vector. The same holds for the other assertions written this way.
        ASSERT_TRUE(errors.empty()) << errors.front();
        EXPECT_TRUE(parsed->Check().empty()) << parsed->Check().front();
        Object& canvas = MakeCanvas("Canvas");
        settings = &parsed->Instantiate(&canvas);
        popup = settings->GetComponent<TestPopup>();
        Frames();
    }
    // The path is relative to the settings root and must name an object that carries a T. The
    // check is an EXPECT because ASSERT macros return without a value and so do not compile in a
    // function that returns a reference.
    template <class T>
    T& Widget(std::string_view path) {
        Object* object = settings->Find(path);
        EXPECT_NE(object, nullptr) << path;
        return *object->GetComponent<T>();
    }
    // Taps the centre of an object.
    void TapOn(std::string_view path) {
        // From the canvas: an open dropdown's list moves there.
        const Object* object = settings->Parent()->FindDeep(path);
        // This returns from TapOn alone; the calling test goes on after the recorded failure.
        ASSERT_NE(object, nullptr) << path;
        // Tap takes screen pixels with y down, so the centre is converted first: Close, centred on
        // canvas point (650, 1230), is tapped at pixel (650, 50).
        Tap(WorldToScreen(ui.GetScreen(), object->GetTransform().WorldBounds().Center()));
    }
    // The whole string travels in one event, so a field has to apply its rules and its limit
    // character by character within it.
    void Type(std::string_view text) {
        ui.HandleInput(TextEvent{std::string(text)});
        Frames();
    }
    // One event is sent with no second one after it, and ctrl is the middle one of the three
    // modifier flags.
    void PressKey(Key key, bool ctrl = false) {
        ui.HandleInput(KeyEvent{true, key, false, {false, ctrl, false}});
        Frames();
    }

    // Neither pointer owns what it points to. Both are set anew for each case, since gtest builds
    // a new fixture for every test.
    Object* settings = nullptr;
    TestPopup* popup = nullptr;
};

// The onClick of Close holds two calls parted by a semicolon, one without an argument and one with
// the text "closed"; a single tap has to run both, once each.
TEST_F(WidgetTest, ButtonCallsTheOperationsItsTemplateNames) {
    TapOn("Close");
    EXPECT_EQ(popup->closes, 1);
    EXPECT_EQ(popup->notes, (std::vector<std::string>{"closed"}));

    // A copy of the screen calls into the copy, not into the original.
    Object& copy = Instantiate(*settings, settings->Parent());
    // The copy covers the same rectangle as the original, so the original is switched off to leave
    // the copy as the only one the tap can reach. Its own count must then stay at 1 while the
    // copy's goes from 0 to 1.
    settings->SetActive(false);
    Frames();
    TapOn("Close");
    EXPECT_EQ(popup->closes, 1);
    EXPECT_EQ(copy.GetComponent<TestPopup>()->closes, 1);
}

// The template is only parsed and checked, never instantiated, so this needs no world and covers
// the names of kinds and fields and the form of their values, not their effect.
TEST(InterfaceKindsTest, TemplatesNameEveryKindAndSetItsFields) {
    std::vector<std::string> errors;
    const auto parsed = Template::Parse(R"xml(<object name="Screen">
  <Canvas sortingOrder="3" overrideSorting="true" camera="#Eye" referenceSize="720 1280" match="0.5"/>
  <object name="Eye"><Camera/></object>
  <object name="Safe"><SafeArea ignoreTop="true" ignoreBottom="false"/>
    <CanvasGroup alpha="0.5" interactable="false" blocksRaycasts="true" ignoreParentGroups="true"/>
  </object>
  <object name="Card">
    <Image sprite="none" type="filled" fillMethod="radial" fillAmount="0.25" fillFromEnd="true" fillCentre="false"
           preserveAspect="true" gradient="vertical" gradientColor="#FFC23D" color="#FF4F7B" raycastTarget="false"/>
    <Shadow color="#1B1440" offset="0 -8" softness="12"/>
    <RectMask padding="4"/>
    <AspectRatioFitter aspectMode="envelope-parent" aspectRatio="1.5"/>
  </object>
  <object name="List">
    <ScrollRect content="#Rows" viewport="#List" horizontal="false" vertical="true" movementType="clamped"
                elasticity="0.2" inertia="false" decelerationRate="0.2" wheelStep="80"/>
    <object name="Rows">
      <VerticalLayout padding="8 16" spacing="-4" childAlignment="bottom-right" controlWidth="true"
                      controlHeight="false" expandWidth="true" expandHeight="false" reverse="true"/>
      <ContentSizeFitter horizontalFit="min" verticalFit="preferred"/>
      <object name="Row"><HorizontalLayout spacing="8"/>
        <LayoutElement ignoreLayout="false" minWidth="10" minHeight="10" preferredWidth="20" preferredHeight="20"
                       flexibleWidth="1" flexibleHeight="0"/>
      </object>
    </object>
  </object>
  <object name="Shelf">
    <GridLayout cellSize="100 150" spacing="8 8" startCorner="bottom-left" startAxis="vertical" constraint="rows"
                constraintCount="2"/>
  </object>
</object>)xml",
                                        "kinds.xml", nullptr, errors);
    ASSERT_TRUE(errors.empty()) << errors.front();
    const std::vector<std::string> problems = parsed->Check();
    EXPECT_TRUE(problems.empty()) << problems.front();

    // Both elements carry a value outside their field's choices. Parse still gives a template, and
    // Check has to list both problems instead of stopping at the first.
    const auto wrong = Template::Parse(R"xml(<object name="Bad"><Image type="stretched"/><GridLayout constraint="some"/>
</object>)xml",
                                       "bad.xml", nullptr, errors);
    EXPECT_EQ(wrong->Check().size(), 2U);
}

// Two mistakes that show at different times. "#Popup" on the third line names no operation and is
// malformed by itself, so Check finds it. "#Popup.Open" on the second line is well formed, and
// that Popup has no such operation comes out only when the template is instantiated.
TEST_F(WidgetTest, WiringErrorsNameTheFileAndLine) {
    std::vector<std::string> errors;
    const auto parsed = Template::Parse(R"(<object name="Popup"><TestPopup/>
  <object name="Ok"><Button onClick="#Popup.Open"/></object>
  <object name="Cancel"><Button onClick="#Popup"/></object>
</object>)",
                                        "popup.xml", nullptr, errors);
    const std::vector<std::string> problems = parsed->Check();
    // Exactly one, because Check must not report the unknown operation Open.
    ASSERT_EQ(problems.size(), 1U);
    EXPECT_NE(problems[0].find("popup.xml:3"), std::string::npos) << problems[0];
    ::testing::internal::CaptureStderr();
    // The second error goes to the log and not into a returned list, so stderr is captured around
    // this call.
    parsed->Instantiate();
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("popup.xml:2: no component of Popup has the operation Open"), std::string::npos) << log;
}

TEST_F(WidgetTest, TogglesOfAGroupAreExclusive) {
    auto& day = Widget<Toggle>("Tabs/Day");
    auto& week = Widget<Toggle>("Tabs/Week");
    EXPECT_TRUE(day.IsOn());
    EXPECT_TRUE(settings->Find("Tabs/Day/Mark")->ActiveSelf());
    TapOn("Week");
    EXPECT_TRUE(week.IsOn());
    EXPECT_FALSE(day.IsOn());
    EXPECT_FALSE(settings->Find("Tabs/Day/Mark")->ActiveSelf());
    // Only Week has an onChanged in the template, so Day being switched off by the group leaves no
    // note here.
    EXPECT_EQ(popup->notes, (std::vector<std::string>{"week"}));
    // The last one on stays on.
    TapOn("Week");
    EXPECT_TRUE(week.IsOn());
    // Month was never on and Day went off with the first tap, which leaves Week alone.
    EXPECT_EQ(Widget<ToggleGroup>("Tabs").ActiveToggles().size(), 1U);
}

TEST_F(WidgetTest, SliderFollowsThePressAndTheDrag) {
    auto& slider = Widget<Slider>("Volume");
    std::vector<float> heard;
    // Subscribed after the template was instantiated, so the list begins with the change the press
    // makes.
    slider.onValueChanged.Subscribe([&](float value) { heard.push_back(value); });
    // The track runs from 100 to 500 on the canvas: 230 is a third of the way in, and rounds to 3.
    Press(Pixel(230, 920));
    Frames();
    // (230 - 100) / 400 is 0.325 of the track, or 3.25 on a scale of 10, and wholeNumbers rounds
    // it to 3.
    EXPECT_EQ(slider.Value(), 3);
    // The three moves go to x of about 387, 543 and 700 while y climbs off the track as well. The
    // slider has to keep following outside its rectangle, and 200 units past the end the value
    // stops at maxValue.
    DragTo(Pixel(230, 920), Pixel(700, 1000), 3);
    Release(Pixel(700, 1000));
    Frames();
    EXPECT_EQ(slider.Value(), 10);
    // Only the ends are compared, since the drag may pass through values between them.
    EXPECT_EQ(heard.front(), 3);
    EXPECT_EQ(heard.back(), 10);
    // Value 10 of 10 is the fraction 1 of the track, which the fill takes as its right anchor and
    // the handle as its left one.
    EXPECT_EQ(settings->Find("Volume/Fill")->GetTransform().AnchorMax().x, 1);
    EXPECT_EQ(settings->Find("Volume/Handle")->GetTransform().AnchorMin().x, 1);
}

TEST_F(WidgetTest, DropdownOpensItsListAndChoosesFromIt) {
    auto& dropdown = Widget<Dropdown>("Repeat");
    // The first option is the caption before anything was chosen.
    EXPECT_EQ(settings->Find("Repeat/Caption")->GetComponent<FakeText>()->GetText(), "Every day");
    TapOn("Repeat");
    ASSERT_TRUE(dropdown.IsOpen());
    const std::vector<Reachable> reachable = ui.Reachables();
    // Only the options can be reached while the list is open: the blocker behind it covers the rest.
    std::vector<std::string> names;
    std::vector<std::string> texts;
    for (const Reachable& entry : reachable) {
        names.push_back(entry.name);
        texts.push_back(entry.text);
    }
    // Each row is named after the template row, "Item", followed by its option, and this is the
    // name TapOn looks for below.
    EXPECT_EQ(names, (std::vector<std::string>{"Item Every day", "Item Once a week", "Item Never"}));
    EXPECT_EQ(texts, (std::vector<std::string>{"Every day", "Once a week", "Never"})) << "each row shows its option";
    TapOn("Item Never");
    Frames();
    EXPECT_FALSE(dropdown.IsOpen());
    EXPECT_EQ(dropdown.Value(), 2);
    EXPECT_EQ(settings->Find("Repeat/Caption")->GetComponent<FakeText>()->GetText(), "Never");
    // Closing has to remove the opened list from the canvas, not just hide it: Find would
    // otherwise still return an object here.
    EXPECT_EQ(world.ActiveScene().Find("Canvas/List (open)"), nullptr);

    // A tap beside an open list closes it without choosing.
    TapOn("Repeat");
    ASSERT_TRUE(dropdown.IsOpen());
    // Canvas point (650, 50) lies on none of the screen's widgets, so the tap meets only what the
    // open dropdown has spread behind its list.
    Tap(Pixel(650, 50));
    EXPECT_FALSE(dropdown.IsOpen());
    EXPECT_EQ(dropdown.Value(), 2);
}

TEST_F(WidgetTest, AnOpenDropdownListThatFitsItsOptionsIsAsTallAsThey) {
    auto& dropdown = Widget<Dropdown>("Repeat");
    // The template's list is 264 high, which is right for three rows only. Two options must shrink
    // it and five must stretch it, and the taller list still fits in the 700 units below Repeat.
    for (const auto& [options, rows] : {std::pair{std::vector<std::string>{"Daily", "Never"}, 2},
                                        std::pair{std::vector<std::string>{"A", "B", "C", "D", "E"}, 5}}) {
        dropdown.SetOptions(options);
        TapOn("Repeat");
        ASSERT_TRUE(dropdown.IsOpen());
        const engine::Object* list = world.ActiveScene().Find("Canvas/List (open)");
        ASSERT_NE(list, nullptr);
        // Rows are 88 high with no spacing, so the heights are 176 and 440.
        EXPECT_FLOAT_EQ(list->GetTransform().LocalRect().height, 88.0f * static_cast<float>(rows)) << rows;
        // The list must be gone before the next round, whose tap on Repeat would otherwise close
        // it instead of opening a new one.
        dropdown.Close();
        Frames();
    }
}

TEST_F(WidgetTest, InputFieldTakesTheFocusAndEditsAName) {
    auto& field = Widget<InputField>("Name");
    const FakeText& shown = *settings->Find("Name/Text")->GetComponent<FakeText>();
    const FakeText& hint = *settings->Find("Name/Hint")->GetComponent<FakeText>();
    std::vector<bool> keyboard;
    // Hears true when a field wants text input and false when it no longer does; the whole
    // sequence is compared near the end.
    ui.Events().TextInputWanted.Subscribe([&](bool on) { keyboard.push_back(on); });
    std::vector<std::string> submitted;
    field.onSubmit.Subscribe([&](const std::string& text) { submitted.push_back(text); });

    TapOn("Name");
    ASSERT_TRUE(field.IsEditing());
    EXPECT_EQ(keyboard, (std::vector<bool>{true}));
    // Words take capitals, doubled spaces are refused, and the limit of 12 characters stops the rest.
    Type("mary-jane  o'neil");
    // "Mary-Jane" is 9 characters, one space makes 10, the second space is refused, and O and the
    // apostrophe are the 11th and 12th, so "neil" is dropped.
    EXPECT_EQ(field.Text(), "Mary-Jane O'");
    EXPECT_EQ(shown.GetText(), "Mary-Jane O'");
    // The hint shows only while the field is empty, and it comes back after the cut below.
    EXPECT_FALSE(hint.Enabled());
    PressKey(Key::Backspace);
    EXPECT_EQ(field.Text(), "Mary-Jane O");
    // Cut and paste go through the system's clipboard.
    PressKey(Key::X, true);
    // Nothing was selected beforehand: Ctrl+X then takes the whole text.
    EXPECT_EQ(field.Text(), "");
    EXPECT_TRUE(hint.Enabled());
    EXPECT_EQ(host.Clipboard(), "Mary-Jane O");
    host.SetClipboard("ann lee");
    PressKey(Key::V, true);
    // Pasted text passes through the same rules as typed text, hence the capitals.
    EXPECT_EQ(field.Text(), "Ann Lee");
    // The back key ends the editing instead of going back.
    PressKey(Key::Escape);
    EXPECT_FALSE(field.IsEditing());
    EXPECT_FALSE(ui.Events().BackPressed());
    TapOn("Name");
    PressKey(Key::Enter);
    // One entry only: Escape ended the first editing without submitting, and Enter submits the
    // second.
    EXPECT_EQ(submitted, (std::vector<std::string>{"Ann Lee"}));
    EXPECT_FALSE(field.IsEditing());
    // On with the first tap, off with Escape, on with the second tap, off with Enter.
    EXPECT_EQ(keyboard, (std::vector<bool>{true, false, true, false}));

    // A tap elsewhere ends editing too.
    TapOn("Name");
    Tap(Pixel(650, 50));
    EXPECT_FALSE(field.IsEditing());
}

TEST_F(WidgetTest, SelectAllLetsTheNextKeyReplaceAPrefilledName) {
    auto& field = Widget<InputField>("Name");
    // What is done with everything selected, the text that must remain, and whether the selection
    // outlives it.
    struct Case {
        std::function<void()> after;
        std::string kept;
        bool stillSelected;
    };
    const std::vector<Case> cases = {
        {[&] { Type("zoe"); }, "Zoe", false},
        // The name field refuses a digit: the selection stays for the next key.
        {[&] { Type("7"); }, "Alex", true},
        {[&] { PressKey(Key::Backspace); }, "", false},
        {[&] { PressKey(Key::Delete); }, "", false},
        {[&] {
             // The paste replaces the selection as typing does, and its first letter is raised to
             // a capital.
             host.SetClipboard("ann");
             PressKey(Key::V, true);
         },
         "Ann", false},
        {[&] {
             // Left drops the selection and puts the caret at the start, so the letter is inserted
             // before "Alex" and replaces nothing.
             PressKey(Key::Left);
             Type("m");
         },
         "MAlex", false},
        {[&] {
             // End drops the selection with the caret after the last letter, so Backspace erases
             // the x alone.
             PressKey(Key::End);
             PressKey(Key::Backspace);
         },
         "Ale", false},
        {[&] { TapOn("Name"); }, "Alex", false},
        {[&] { PressKey(Key::Escape); }, "Alex", false},
    };
    for (const Case& test : cases) {
        field.SetText("Alex");
        TapOn("Name");
        PressKey(Key::A, true);
        ASSERT_TRUE(field.AllSelected());
        test.after();
        EXPECT_EQ(field.Text(), test.kept);
        EXPECT_EQ(field.AllSelected(), test.stillSelected) << test.kept;
        // The next round's tap has to give the focus anew. The Escape case has already ended its
        // editing, so this also runs on a field that is no longer being edited.
        field.Unfocus();
    }
    // An empty field has nothing to select.
    field.SetText("");
    TapOn("Name");
    PressKey(Key::A, true);
    EXPECT_FALSE(field.AllSelected());
}

TEST_F(WidgetTest, ContentTypesKeepWhatFits) {
    struct Case {
        ContentType type;
        bool multiLine;
        const char* typed;
        const char* kept;
    };
    // Integer keeps a minus at the front only. Alphanumeric drops the two-byte letter along with
    // the space and the underscore. Name drops the leading space and the dash that follows a
    // space, keeps the two-byte letter, and raises z and x, the first letters of their words.
    const Case cases[] = {
        {ContentType::Standard, false, "one\ntwo", "onetwo"},
        {ContentType::Standard, true, "one\r\ntwo", "one\ntwo"},
        {ContentType::Integer, false, "-12a3-4", "-1234"},
        {ContentType::Alphanumeric, false, "ab c_9\xC3\xA9", "abc9"},
        {ContentType::Name, false, " zo\xC3\xAB -x", "Zo\xC3\xAB X"},
    };
    auto& field = Widget<InputField>("Name");
    // The template's limit of 12 is lifted: 0 means no limit, since taken as a count it would
    // leave each text empty.
    field.SetCharacterLimit(0);
    for (const Case& test : cases) {
        // The type and the line mode are set before the text, because SetText filters by the rules
        // in force when it is called.
        field.SetContentType(test.type);
        field.SetMultiLine(test.multiLine);
        field.SetText(test.typed);
        EXPECT_EQ(field.Text(), test.kept) << test.typed;
    }
    // Erasing takes a whole character, not a byte of one.
    field.SetContentType(ContentType::Standard);
    // The last letter is two bytes long, so erasing a single byte would leave "n" followed by half
    // a character.
    field.SetText("n\xC3\xA9");
    field.Focus();
    PressKey(Key::Backspace);
    EXPECT_EQ(field.Text(), "n");
}

using RichTextTest = UiTest;

// Runs on the bare UiTest, without the settings screen, because it needs the real Text component
// where the other cases use FakeText.
TEST_F(RichTextTest, WidgetsShowTheirTextsWithTheRichTextGraphic) {
    std::vector<std::string> errors;
    const auto parsed = Template::Parse(R"xml(<object name="Form" anchor="stretch" left="0">
  <object name="Go" anchor="bottom-left" x="100" y="300" width="400" height="88">
    <Image/><Button/>
    <object name="Label" anchor="stretch" left="0"><Text text="&lt;b&gt;Go&lt;/b&gt; on" size="30"/></object>
  </object>
  <object name="Field" anchor="bottom-left" x="100" y="100" width="400" height="88">
    <Image/><InputField textGraphic="#Field/Label"/>
    <object name="Label" anchor="stretch" left="0"><Text size="30"/></object>
  </object>
</object>)xml",
                                        "form.xml", nullptr, errors);
    ASSERT_TRUE(errors.empty()) << errors.front();
    Object& form = parsed->Instantiate(&MakeCanvas("Canvas"));
    Frames();
    const std::vector<Reachable> reachable = ui.Reachables();
    // The button and the field count, in template order, and their labels do not; the indices
    // below depend on that order.
    ASSERT_EQ(reachable.size(), 2U);
    EXPECT_EQ(reachable[0].text, "Go on");  // as read, without the markup

    InputField& field = *form.Find("Field")->GetComponent<InputField>();
    Tap(reachable[1].position);
    ASSERT_TRUE(field.IsEditing());
    ui.HandleInput(TextEvent{"ab"});
    Frames();
    const Text& label = *form.Find("Field/Label")->GetComponent<Text>();
    EXPECT_EQ(label.GetText(), "ab");
    // The caret stands after the second letter, on its line.
    const Object* caret = form.Find("Field/Label/Caret");
    ASSERT_NE(caret, nullptr);
    // Index 1 is the letter b, and the optional is empty when the character has no rectangle.
    const auto second = label.CharacterRect(1);
    ASSERT_TRUE(second);
    const Rect caretRect = caret->GetTransform().WorldBounds();
    // The letter's rectangle is in the label's own space and the caret's bounds are in world
    // space, so the bottom right corner of the letter is converted before the two are compared.
    const Vec2 foot = label.GetTransform().LocalToWorld().Apply({second->XMax(), second->y});
    EXPECT_NEAR(caretRect.Center().x, foot.x, 0.5f);
    EXPECT_NEAR(caretRect.y, foot.y, 0.5f);
    EXPECT_NEAR(caretRect.height, second->height, 0.5f);
    // A tap before the first letter puts the caret there.
    const Vec2 first = label.GetTransform().LocalToWorld().Apply(label.CharacterRect(0)->Center() - Vec2{4, 0});
    // The point is 4 units left of the first letter's centre, so the nearest place for the caret
    // is the one before that letter.
    Tap(WorldToScreen(ui.GetScreen(), first));
    EXPECT_EQ(field.Caret(), 0U);
}

}  // namespace
}  // namespace engine::ui::testing
