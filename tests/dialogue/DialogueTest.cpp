/*
 * Checks a Dialogue from outside: loading and merging programs, asking about nodes, and what gets
 * logged on the way. The fixture supplies the dialogue, and the class here routes its two log
 * callbacks into one list that a test can compare. Programs come from Assemble, so each test
 * states just the nodes it needs. The last two tests use no fixture, since they cover the variable
 * storage and the constructor's own check.
 */
#include "DialogueFixture.h"
#include "ErrorMatchers.h"
#include "dialogue/Dialogue.h"

namespace dialogue {
namespace {

using testing::Assemble;
using testing::RaisesError;

class Dialogues : public testing::DialogueTest {
protected:
    // Both callbacks append to one vector with the level as a prefix, so a test sees the order
    // across levels, not just within one.
    Dialogues() {
        dialogue.LogDebugMessage = [this](std::string_view text) { logged.push_back("debug " + std::string(text)); };
        dialogue.LogErrorMessage = [this](std::string_view text) { logged.push_back("error " + std::string(text)); };
    }
    std::vector<std::string> logged;
};

TEST_F(Dialogues, AddsProgramsInOrderAndKeepsTheLoadedOneOnAClash) {
    dialogue.AddProgram(Assemble({{"A", {}}, {"B", {}}}));
    const auto held = dialogue.GetProgram();  // someone still reading the loaded program
    dialogue.AddProgram(Assemble({{"C", {}}}));
    EXPECT_EQ(dialogue.allNodes(), (std::vector<std::string>{"A", "B", "C"}));
    // The held program still counts two nodes after a third was added, so adding has to install a
    // new program and leave the one already handed out unchanged.
    EXPECT_EQ(held->NodeCount(), 2u);

    EXPECT_TRUE(RaisesError(
        [&] {
            // The new node D stands before the clashing A, so a merge that copied nodes until it
            // met the clash would leave D behind and fail the check below.
            dialogue.AddProgram(Assemble({{"D", {}}, {"A", {}}}));
        },
        ErrorKind::InvalidOperation, "This program already contains a node named A"));
    EXPECT_EQ(dialogue.allNodes(), (std::vector<std::string>{"A", "B", "C"}));
}

TEST_F(Dialogues, AnswersQuestionsAboutNodesWithoutRaising) {
    EXPECT_FALSE(dialogue.NodeExists("Start"));
    EXPECT_FALSE(dialogue.GetStringIDForNode("Start"));
    dialogue.SetProgram(Assemble({}));
    EXPECT_FALSE(dialogue.NodeExists("Start"));
    // The two empty braces are the instructions and the labels; the tags are the fourth member.
    dialogue.SetProgram(Assemble({{"Start", {}, {}, {"pool", "night"}}}));
    EXPECT_TRUE(dialogue.NodeExists("Start"));
    EXPECT_EQ(dialogue.GetStringIDForNode("Start"), "line:Start");
    EXPECT_EQ(dialogue.GetTagsForNode("Start"), (std::vector<std::string>{"pool", "night"}));
    EXPECT_FALSE(dialogue.GetTagsForNode("Gone"));
    // With no program NodeExists logs an error, with an empty program just a debug message, though
    // both answer false. The three successful queries on Start log nothing.
    EXPECT_EQ(
        logged,
        (std::vector<std::string>{
            "error Tried to call NodeExists, but no nodes have been compiled!", "error No nodes are loaded!",
            "debug Called NodeExists, but there are zero nodes. This may be an error.", "error No node named Gone"}));
    EXPECT_TRUE(dialogue.GetByteCode().starts_with("Node Start:\n"));
}

TEST(VariableStorage, WrapsTypedDataIntoValues) {
    testing::MemoryStorage storage;
    // A pointer converts to bool by a standard conversion, which outranks the one to std::string,
    // so a literal needs handling of its own to arrive as text.
    storage.SetValue("$name", "Mia");  // a literal text, not a truth value
    storage.SetValue("$gems", 2.5f);
    storage.SetValue("$met", true);
    EXPECT_EQ(storage.GetValue("$name").GetType(), Value::Type::String);
    EXPECT_EQ(storage.GetValue("$gems").AsString(), "2.5");
    EXPECT_TRUE(storage.GetValue("$met").BoolValue());
}

TEST(Dialogue, NeedsAVariableStorage) {
    EXPECT_TRUE(RaisesError([] { Dialogue dialogue(nullptr); }, ErrorKind::NullArgument,
                            "A dialogue needs a variable storage (variableStorage)"));
}

}  // namespace
}  // namespace dialogue
