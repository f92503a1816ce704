/*
 * Checks template XML against an index of known content names and compares the problem found with
 * the one expected. Each case in the table runs against the same small index and expects either no
 * problem or exactly one, with its line and part of its message. A last test covers the index
 * itself, which refuses a name that is already taken.
 */
#include <gtest/gtest.h>

#include "tools/content/builder/TemplateCheck.h"

namespace content {
namespace {

// Holds one name of each kind the templates refer to, in mixed case, so that a lookup in another
// case can be tried.
ContentIndex SmallIndex() {
    ContentIndex index;
    index.Add(Kind::TEMPLATE, "ui/Button", "builtin/ui/Button.xml");
    index.Add(Kind::SPRITE, "ui/button_primary", "art/ui/button.svg");
    index.Add(Kind::SOUND, "Ui_Tap_Basic", "sound/Ui_Tap_Basic.json");
    return index;
}

struct TemplateCase {
    const char* name;
    const char* text;
    int line;                // of the one problem expected; 0 for none
    const char* mentioning;  // a part of its message
};

class TemplateCheckTest : public ::testing::TestWithParam<TemplateCase> {};

TEST_P(TemplateCheckTest, ReportsTheFaultAtItsLine) {
    const TemplateCase& test = GetParam();
    const std::vector<Problem> problems = CheckTemplate("builtin/Home.xml", test.text, SmallIndex());
    if (test.line == 0) {
        // The message is evaluated only if the check fails, and then the list has a first element.
        EXPECT_TRUE(problems.empty()) << problems.front().ToString();
        return;
    }
    // A single fault must not set off further problems, and the lines below index the list, so the
    // test stops here on any other count.
    ASSERT_EQ(problems.size(), 1U);
    EXPECT_EQ(problems[0].line, test.line) << problems[0].ToString();
    EXPECT_EQ(problems[0].file, "builtin/Home.xml");
    EXPECT_NE(problems[0].message.find(test.mentioning), std::string::npos) << problems[0].message;
    // Searching backwards from position 0 can match only at the start, so this asks whether the
    // text begins with file and line.
    EXPECT_EQ(problems[0].ToString().rfind("builtin/Home.xml:" + std::to_string(test.line) + ": ", 0), 0U);
}

INSTANTIATE_TEST_SUITE_P(
    Templates, TemplateCheckTest,
    ::testing::Values(
        TemplateCase{"NamesThatExistIgnoringCase",
                     "<object name=\"Home\">\n"
                     "  <object name=\"Play\" use=\"UI/button\" sprite=\"ui/Button_Primary\" sound=\"ui_tap_basic\"/>\n"
                     "</object>\n",
                     0, ""},
        TemplateCase{"UnclosedElement", "<object name=\"Home\">\n  <object name=\"A\">\n\n</object>\n", 4, "malformed"},
        TemplateCase{"BadAttribute", "<object>\n  <Image sprite=ui/x/>\n</object>\n", 2, "malformed"},
        TemplateCase{"MissingTemplate",
                     "<object name=\"Home\">\n  <object name=\"Ok\"\n          use=\"ui/Nothing\"/>\n</object>\n", 2,
                     "ui/Nothing"},
        TemplateCase{"MissingSprite", "<object>\n\n  <Image sprite=\"ui/gone\"/>\n</object>\n", 3, "sprite"},
        TemplateCase{"MissingSound", "<object>\n  <Button sound=\"Ui_Tap_Gone\"/>\n</object>\n", 2, "sound"},
        TemplateCase{"UseOnlyMattersOnObjects", "<object>\n  <Link use=\"elsewhere\"/>\n</object>\n", 0, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ContentIndex, RefusesTwoSourcesOfOneNameIgnoringCase) {
    ContentIndex index;
    index.Add(Kind::SPRITE, "ui/Star", "art/ui/Star.svg");
    // The files differ in folder and extension, but the names are equal apart from case, and a
    // lookup that ignores case could not tell them apart.
    EXPECT_THROW(index.Add(Kind::SPRITE, "UI/star", "builtin/ui/star.png"), ContentError);
    // Names are kept apart by kind, so a sound may share its name with a sprite.
    EXPECT_NO_THROW(index.Add(Kind::SOUND, "ui/Star", "sound/ui/Star.json"));
}

}  // namespace
}  // namespace content
