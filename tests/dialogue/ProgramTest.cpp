/*
 * Tests compiled programs and the data stored with them. Program is checked for reading, writing
 * and combining, with messages built by the helpers in ProgramBuilder.h. The string table tests
 * feed CSV text to ReadStringTable, which fills a table the caller owns. The last test covers
 * VrellProgram, which picks one of several such texts by language code and falls back to a base
 * text.
 */
#include <gtest/gtest.h>

#include "ErrorMatchers.h"
#include "ProgramBuilder.h"
#include "dialogue/Program.h"
#include "dialogue/VrellProgram.h"

namespace dialogue {
namespace {

using testing::Assemble;
using testing::AssembleMessage;
using testing::RaisesError;

TEST(Program, ReadsWhatItWritesKeepingOrderAndUnknownFields) {
    // B comes before A on purpose, so that sorting the nodes by name would show. Its label "end"
    // points at index 1, the Stop instruction.
    auto message =
        AssembleMessage({{"B", {{OpCode::PushString, {testing::S("x")}}, {OpCode::Stop}}, {{"end", 1}}, {"tag"}},
                         {"A", {{OpCode::Stop}}}});
    message.set_name("episode");
    // A field this format does not define, on the node: it must survive a round trip.
    message.mutable_nodes(0)
        ->mutable_value()
        ->GetReflection()
        ->MutableUnknownFields(message.mutable_nodes(0)->mutable_value())
        ->AddVarint(99, 7);
    const Program program = Program::Parse(message.SerializeAsString());

    EXPECT_EQ(program.Name(), "episode");
    EXPECT_EQ(program.NodeNames(), (std::vector<std::string>{"B", "A"}));
    EXPECT_EQ(program.GetTagsForNode("B"), std::vector<std::string>{"tag"});
    EXPECT_EQ(*program.FindNode("B")->FindLabel("end"), 1);
    // Comparing the bytes covers what the checks above do not, the unknown field among them.
    EXPECT_EQ(program.Serialize(), message.SerializeAsString());
}

TEST(Program, RefusesMalformedBytes) {
    EXPECT_TRUE(RaisesError(
        [] {
            // The literal is split because a hex escape takes as many hex digits as follow, and
            // "ab" would be read as part of it.
            Program::Parse(
                std::string("\x0a\x05"
                            "ab"));
        },
        ErrorKind::Format, "The program's bytes are not a compiled program"));
    // No bytes at all are a valid protobuf message with no fields set, hence a program without
    // nodes and not an error.
    EXPECT_EQ(Program::Parse("").NodeCount(), 0u);
}

// Reading the wrong member gives a default and does not raise, so code that needs to tell "unset"
// from "empty" cannot rely on the value alone.
TEST(Program, ReadsTheOperandMemberThatIsNotSetAsEmpty) {
    messages::Operand number;
    number.set_floatvalue(2.5f);
    EXPECT_EQ(number.stringvalue(), "");
    messages::Operand text;
    text.set_stringvalue("2.5");
    EXPECT_EQ(text.floatvalue(), 0);
    EXPECT_FALSE(text.boolvalue());
}

TEST(Program, CombinesInOrderAndRefusesADuplicateNode) {
    const Program first = Assemble({{"A", {}}, {"B", {}}});
    const Program second = Assemble({{"C", {}}});
    const Program* both[] = {&first, &second};
    const Program combined = Program::Combine(both);
    EXPECT_EQ(combined.NodeNames(), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(combined.Name(), "");

    const Program clash = Assemble({{"D", {}}, {"B", {}}});
    const Program* clashing[] = {&first, &clash};
    // Names must be unique across all inputs, not just within one program.
    EXPECT_TRUE(RaisesError([&] { Program::Combine(clashing); }, ErrorKind::InvalidOperation,
                            "This program already contains a node named B"));
    EXPECT_TRUE(
        RaisesError([] { Program::Combine({}); }, ErrorKind::Argument, "At least one program must be provided."));
}

TEST(StringTable, ReadsColumnsByNameWithQuotedFields) {
    StringTable strings;
    // Columns are found by the header, so id may come last and note is ignored. Doubled quotes
    // inside a quoted field become one, and its comma does not split it. Both line endings work,
    // and the blank line adds no record. The last record has just its first field, which is text
    // here, so it is stored under an empty id.
    ReadStringTable("text,note,id\r\n\"Hi, \"\"you\"\"\",x,line:1\n\nBye,,line:2\nshort\n", strings);
    EXPECT_EQ(strings.at("line:1"), "Hi, \"you\"");
    EXPECT_EQ(strings.at("line:2"), "Bye");
    EXPECT_EQ(strings.at(""), "short");  // a short record has an empty id

    StringTable late;  // blank lines before the header used to be taken for it
    ReadStringTable("\n\r\nid,text\nline:3,Later\n", late);
    EXPECT_EQ(late, (StringTable{{"line:3", "Later"}}));
}

TEST(StringTable, KeepsTheRecordsBeforeAFault) {
    StringTable strings;
    // The reader writes straight into the caller's table. Records a and b are in when the third
    // repeats a and raises; c is never reached, and nothing is rolled back, which leaves two
    // entries.
    EXPECT_TRUE(RaisesError([&] { ReadStringTable("id,text\na,1\nb,2\na,3\nc,4\n", strings); }, ErrorKind::Argument,
                            "The string table holds the id a twice"));
    EXPECT_EQ(strings.size(), 2u);
    EXPECT_FALSE(strings.contains("c"));
    EXPECT_TRUE(RaisesError([&] { ReadStringTable("id,words\nz,1\n", strings); }, ErrorKind::Format,
                            "The string table has no column \"text\""));
}

TEST(VrellProgram, ChoosesTheTranslationByExactCodeAndFallsBack) {
    VrellProgram asset;
    asset.baseLocalisationStringTable = "id,text\nl,base\n";
    // Three states of an entry: with text, with empty text, and with no text at all. The last two
    // both lead to the base table, as does a code that has no exact match.
    asset.localizations = {{"fr", "id,text\nl,fr\n"}, {"de", ""}, {"es", std::nullopt}};
    EXPECT_EQ(asset.StringTableFor("fr"), "id,text\nl,fr\n");
    for (const char* code : {"de", "es", "FR", "fr-FR", "en"}) {
        EXPECT_EQ(asset.StringTableFor(code), "id,text\nl,base\n") << code;
    }

    const VrellProgram read = VrellProgram::Parse(asset.Serialize());
    EXPECT_EQ(read.localizations.size(), 3u);
    // The order of the entries survives the round trip, so index 2 is still "es", and its absent
    // text has not turned into an empty one.
    EXPECT_FALSE(read.localizations[2].text.has_value());
    EXPECT_EQ(read.StringTableFor("fr"), "id,text\nl,fr\n");
}

}  // namespace
}  // namespace dialogue
