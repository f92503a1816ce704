/*
 * Compiles story scripts given as text and checks them from the outside. Working scripts are
 * played with the answers fed in as input, and the printed transcript is compared; faulty ones
 * must raise a StoryError with the right place and message. The remaining tests look at the
 * compiled story itself, at the ids of its lines and at the asset written from it, which is parsed
 * again. Everything happens in memory, and the file names passed in only appear in messages.
 */
#include <sstream>

#include <gtest/gtest.h>

#include "tools/story/compiler/StoryCompiler.h"
#include "tools/story/compiler/StorySyntax.h"
#include "tools/story/compiler/TerminalPlayer.h"

namespace story {
namespace {

// One script that covers most of the language. With 25 gems the option that needs 30 is hidden and
// the one that needs 20 is offered. The backslash before "if" makes the rest an ordinary line
// instead of a condition. Nothing after "stop" may appear in a transcript.
const char* const VILLA = R"(// The first evening at the villa.
=== Start
tags: intro evening
@ scene pool_night
Mia (happy): Welcome to the villa!
You (thinking, sad): She seems nice.
set $gems = 25
choose
  - Ask Mia about the party
      Mia (excited): Everyone will be there!
      set $affinity_mia = $affinity_mia + 1
  - when $gems >= 30: * Take the yacht -> Yacht
  - when $gems >= 20: Walk to the pier with {= $gems} gems -> Yacht
  - Stay in your room
      -> Room
end
Mia: You have {= $gems - 5} gems, [plural "{0}" one="% friend" other="% friends"].
@ wait {= 1 + 0.5}
if $affinity_mia > 1
  Mia: Too much.
elif $affinity_mia == 1 and not $left
  Mia (blushing): I'm glad you came.
else
  Mia: See you later.
end
=== Yacht
\if only the yacht had a name
-> Room
=== Room
You rest.
stop
Never shown.
)";

// Compiles and plays the script afresh on each call, so no variable carries over from one set of
// answers to the next. The answers are given as lines of input, and the status is handed out only
// if a pointer is passed.
std::string PlayVilla(const std::string& choices, int* status = nullptr) {
    const CompiledStory story = CompileStory(VILLA, "villa.story");
    std::istringstream input(choices);
    std::ostringstream output;
    const int code = Play(story.program, story.Strings(), {}, input, output);
    if (status != nullptr) *status = code;
    return output.str();
}

TEST(StoryCompiler, PlaysLinesChoicesCommandsAndConditions) {
    // Options are numbered among those shown, so with the yacht hidden the pier is 1 and staying
    // is 2. The speaker and the expressions are joined in lower case, while a speaker without an
    // expression keeps the name as written.
    const std::string opening =
        "command: scene pool_night\n"
        "line: mia_happy: Welcome to the villa!\n"
        "line: you_thinking_sad: She seems nice.\n"
        "option 0: Ask Mia about the party\n"
        "option 1: Walk to the pier with 25 gems\n"
        "option 2: Stay in your room\n";
    // The value 25 - 5 = 20 fills {0}, and the plural form "other" puts it in place of %.
    // $affinity_mia was never set and counts as 0, so adding 1 makes it 1: "> 1" fails, and "== 1
    // and not $left" holds because $left is unset too. After the last "end" the node is over and
    // does not run on into "Yacht".
    EXPECT_EQ(PlayVilla("0\n"), opening +
                                    "line: mia_excited: Everyone will be there!\n"
                                    "line: Mia: You have 20 gems, 20 friends.\n"
                                    "command: wait 1.5\n"
                                    "line: mia_blushing: I'm glad you came.\n"
                                    "end\n");
    // An option with an arrow leaves the node, so nothing after the "choose" is played.
    EXPECT_EQ(PlayVilla("1\n"), opening + "line: if only the yacht had a name\nline: You rest.\nend\n");
    EXPECT_EQ(PlayVilla("2\n"), opening + "line: You rest.\nend\n");
}

TEST(StoryCompiler, ReportsAnAnswerItCannotTake) {
    // Three options are shown, so 3 is the first number too high. Input that has run out and input
    // that is no number get the same message.
    const std::pair<std::string, std::string> cases[] = {
        {"3\n", "error: 3 is not a valid option ID (expected a number between 0 and 2.\n"},
        {"", "error: Expected the number of an option\n"},
        {"two\n", "error: Expected the number of an option\n"},
    };
    for (const auto& [answer, last] : cases) {
        int status = 0;
        const std::string output = PlayVilla(answer, &status);
        EXPECT_EQ(status, 1);
        // Only the end is compared, because the opening lines and the options were printed before
        // the answer was read.
        EXPECT_TRUE(output.ends_with(last)) << output;
    }
}

// A node that only jumps to itself used to keep the player busy for ever.
TEST(StoryCompiler, PlayerGivesUpOnAScriptThatRunsWithoutEnd) {
    const CompiledStory story = CompileStory("=== Start\nMia: Hi.\n-> Loop\n=== Loop\n-> Loop\n", "loop.story");
    std::istringstream input;
    std::ostringstream output;
    PlayOptions options;
    // The script offers no options, so this limit is what brings Play back. The line before the
    // loop is still shown, and the result is 1 as for any other error.
    options.instructionsPerAnswer = 10'000;
    EXPECT_EQ(Play(story.program, story.Strings(), options, input, output), 1);
    EXPECT_EQ(output.str(), "line: Mia: Hi.\nerror: The program ran past its instruction budget\n");
}

TEST(StoryCompiler, KeepsLineIdsWhenOtherLinesAreAdded) {
    const CompiledStory before = CompileStory("=== Start\nMia: Hi.\nMia: Hi.\nYou: Bye.\n", "a.story");
    // The lines of "Start" are moved by a new node, a new first line and a block between them, and
    // each must keep its id with its text, so an id cannot come from a line's position in the
    // file.
    const CompiledStory after = CompileStory(
        "=== Intro\nNew.\n=== Start\nFirst.\nMia: Hi.\nMia: Hi.\nif true\n  More.\nend\nYou: Bye.\n", "a.story");
    const auto strings = after.Strings();
    for (const auto& [id, text] : before.lines) {
        // Asserted and not just expected, since at() below throws for an id that is not there.
        ASSERT_TRUE(strings.contains(id)) << id;
        EXPECT_EQ(strings.at(id), text);
    }
    // Two lines with the same text in one node still need ids of their own.
    EXPECT_NE(before.lines[0].first, before.lines[1].first);
    EXPECT_TRUE(before.lines[0].first.starts_with("line:Start."));
}

TEST(StoryCompiler, PointsAtEachMistake) {
    // Places are line and column, both counted from 1. A value missing at the end is reported one
    // past the last character: "set $gems = 1 +" has 15, so column 16. A block never closed is
    // reported where it opens. In the formatting messages {= $n} appears as six x, its own length,
    // so columns after it still fit the source. {00} is refused although {0} exists.
    const std::pair<std::string, std::string> cases[] = {
        {"Mia: hi\n", "s:1:1: Expected a node, such as \"=== Start\""},
        {"=== Start\n-> Nowhere\n", "s:2:4: There is no node named Nowhere"},
        {"=== Start\n  choose\n  - a -> Gone\n  end\n", "s:3:10: There is no node named Gone"},
        {"=== A\n=== A\n", "s:2:5: There is already a node named A (line 1)"},
        {"=== Start\nif $a >\nend\n", "s:2:8: Expected a value, not end of the expression"},
        {"=== Start\nif $a\n  Mia: x\n", "s:2:1: This \"if\" has no \"end\""},
        {"=== Start\nend\n", "s:2:1: This \"end\" closes nothing"},
        {"=== Start\nelse\n", "s:2:1: This belongs to no \"if\" or \"choose\""},
        {"=== Start\nchoose\nend\n", "s:2:1: A \"choose\" needs at least one option"},
        {"=== Start\nchoose\n  - a\n", "s:2:1: This \"choose\" has no \"end\""},
        {"=== Start\nset gems = 1\n", "s:2:5: \"set\" takes a variable, such as \"set $met_mia = true\""},
        {"=== Start\nset $gems = 1 +\n", "s:2:16: Expected a value, not end of the expression"},
        {"=== Start\nset $g = (1\n", "s:2:12: Expected \")\""},
        {"=== Start\nset $g = gems\n", "s:2:10: Unknown word \"gems\"; variables begin with \"$\""},
        {"=== Start\nYou have {= $gems gems.\n", "s:2:10: This \"{=\" has no closing \"}\""},
        {"=== Start\nYou have {= $a # 2} gems.\n", "s:2:16: \"#\" has no meaning in an expression"},
        {"=== Start\nMia (happy, sad): Hi\n", "s:2:5: A line has one expression at most"},
        {"=== Start\nchoose\n  - when $a Swim\nend\n",
         "s:3:10: Expected \":\" between the condition and the option's text"},
        {"=== Bad name\n", "s:1:5: A node's name is made of letters, digits, \"_\" and \".\""},
        {"=== Start\ntags: caf\xc3\n", "s:2:10: The script is not UTF-8 from here on"},
        {"=== Start\nMia: [plural \"{= $n}\" one=\"a\"] and [shout \"b\"]\n",
         "s:2:36: Invalid formatting function shout in line \"Mia: [plural \"xxxxxx\" one=\"a\"] and [shout \"b\"]\""},
        {"=== Start\nchoose\n  - Take [select \"{= $n}\" a=\"b\"\nend\n",
         "s:3:10: Unexpected end of line inside a format function in line \"Take [select \"xxxxxx\" a=\"b\""},
        {"=== Start\nYou have {= $a} and {1} gems.\n",
         "s:2:21: \"{1}\" names no value: this text has 1 (written \"{= expression}\", from {0})"},
        {"=== Start\nchoose\n  - {= $a}{00}\nend\n",
         "s:3:11: \"{00}\" names no value: this text has 1 (written \"{= expression}\", from {0})"},
    };
    for (const auto& [source, message] : cases) {
        try {
            CompileStory(source, "s");
            // Records the failure without leaving the test, so the remaining cases are still
            // tried.
            ADD_FAILURE() << "no mistake found in " << source;
        } catch (const StoryError& error) {
            const Mistake& where = error.Where();
            EXPECT_EQ(where.file + ":" + std::to_string(where.line) + ":" + std::to_string(where.column) + ": " +
                          where.message,
                      message)
                << source;
        }
    }
}

// Far more nesting than the limit is a mistake at the first level too many, not an overflowing stack.
TEST(StoryCompiler, RefusesNestingTooDeep) {
    const auto repeat = [](std::string_view piece, int count) {
        std::string text;
        for (int i = 0; i < count; ++i) text += piece;
        return text;
    };
    const std::pair<std::string, std::string> cases[] = {
        {"=== Start\nset $a = " + repeat("(", 5000) + "1\n", "s:2:110:"},
        {"=== Start\nset $a = " + repeat("-", 500000) + "1\n", "s:2:110:"},
        {"=== Start\nset $a = " + repeat("f(", 5000) + "\n", "s:2:210:"},
        {"=== Start\n" + repeat("if true\n", 10000) + repeat("end\n", 10000), "s:102:1:"},
        {"=== Start\n" + repeat("choose\n- a\n", 10000), "s:202:1:"},
    };
    for (const auto& [source, place] : cases) {
        try {
            CompileStory(source, "s");
            // Cut short because these sources run to half a million characters.
            ADD_FAILURE() << "no mistake found in " << source.substr(0, 40);
        } catch (const StoryError& error) {
            const Mistake& where = error.Where();
            EXPECT_EQ(where.file + ":" + std::to_string(where.line) + ":" + std::to_string(where.column) + ":", place);
            EXPECT_EQ(where.message, NESTED_TOO_DEEPLY);
        }
    }
    // Just under the limit, 99 brackets around a value still compile.
    EXPECT_NO_THROW(CompileStory("=== Start\nset $a = " + repeat("(", 99) + "1" + repeat(")", 99) + "\n", "s"));
}

TEST(StoryCompiler, ShowsTheLineAndACaretUnderTheMistake) {
    try {
        CompileStory("=== Start\n\tset $g = 1 +\n", "villa.story");
        FAIL();
    } catch (const StoryError& error) {
        // The tab counts as one column: with 13 characters before it, the mistake is at 14. The
        // caret's line repeats the tab and adds 12 spaces, so the caret stands under the right
        // place at any tab width.
        EXPECT_STREQ(
            error.what(),
            "villa.story:2:14: Expected a value, not end of the expression\n    \tset $g = 1 +\n    \t            ^");
    }
}

TEST(StoryCompiler, WritesAnAssetThatReadsBack) {
    // The quotes and commas in this line would break a comma-separated table that did not quote
    // its fields.
    const CompiledStory story = CompileStory("=== Start\nMia: \"Hi\", she says, waving.\n", "a.story");
    // Written out and parsed again, so the checks below see only what survives in the text. The
    // French table has a header and no rows.
    const dialogue::VrellProgram asset =
        dialogue::VrellProgram::Parse(MakeScriptAsset(story, "en", {{"fr", "id,text\n"}}).Serialize());
    EXPECT_EQ(asset.baseLocalizationId, "en");
    EXPECT_EQ(asset.GetProgram().NodeNames(), std::vector<std::string>{"Start"});
    dialogue::StringTable strings;
    dialogue::ReadStringTable(asset.StringTableFor("en"), strings);
    EXPECT_EQ(strings.at(story.lines[0].first), "Mia: \"Hi\", she says, waving.");
    EXPECT_EQ(asset.localizations.at(0).languageName, "fr");
}

}  // namespace
}  // namespace story
