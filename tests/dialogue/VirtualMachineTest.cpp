/*
 * Runs small hand-written instruction lists through a dialogue and checks the machine by what its
 * handlers were told, which state it is left in and what its stack and the variable storage hold.
 * Load puts in the nodes, Run plays one of them, "Start" unless another is named, and the journal
 * gathers the handler calls in order, so most tests compare it with a full transcript. Where an
 * error is expected, SetNode and Continue are called by hand so that only the failing call is
 * inside RaisesError. A handler's answer decides whether the machine goes straight on or waits for
 * the next Continue, and the NodePush tests nest one run inside another by taking a snapshot in a
 * command and restoring it when the pushed node ends.
 */
#include <cmath>
#include <limits>
#include <map>

#include "DialogueFixture.h"
#include "ErrorMatchers.h"
#include "dialogue/VirtualMachine.h"

namespace dialogue {
namespace {

using testing::Op;
using testing::RaisesError;
using testing::S;
using Journal = std::vector<std::string>;
using enum OpCode;
using ExecutionState = VirtualMachine::ExecutionState;

// Adds nothing to the fixture and only names the suite. GoogleTest builds a new fixture for each
// test, so handlers and storage changed in one do not reach the next.
class Machine : public testing::DialogueTest {};

TEST_F(Machine, ReportsAStopOnceAsNodeAndDialogueCompletion) {
    Load({{"Start", {{Stop}}}});
    Run();
    // The node completes before the dialogue does, and each is reported once.
    EXPECT_EQ(journal, (Journal{"start Start", "complete Start", "end"}));
    EXPECT_EQ(State(), ExecutionState::Stopped);
    EXPECT_FALSE(dialogue.currentNode().has_value());
}

// The number after a line's or command's text says how many values it takes from the stack. With
// a, b and c pushed, a count of 3 makes {0} the deepest of them, a, and {2} the last pushed, c.
TEST_F(Machine, FillsSubstitutionsFromTheBottomOfTheStack) {
    Load({{"Start",
           {{PushString, {S("a")}},
            {PushString, {S("b")}},
            {PushString, {S("c")}},
            {RunLine, {S("l1"), 3.0f}},
            {RunLine, {S("l2")}},
            {PushString, {S("x")}},
            {PushString, {S("y")}},
            {RunCommand, {S("walk {0} {1}"), 2.0f}},
            {PushString, {S("a")}},
            {PushString, {S("{0}")}},
            {RunCommand, {S("{0} {1}"), 2.0f}},
            {Stop}}}});
    Run();
    // "l2" has no count and so gets no values. The last command shows that the highest index is
    // filled first: {1} turns "{0} {1}" into "{0} {0}", and {0} then makes it "a a". Filling
    // upwards would leave "a {0}".
    EXPECT_EQ(journal, (Journal{"start Start", "line l1 [a,b,c]", "line l2", "command walk x y", "command a a",
                                "complete Start", "end"}));
}

// Both handlers ask for a pause, so the three instructions need one Run and two Continue calls,
// each stopping right after the handler that paused.
TEST_F(Machine, PausesOnLinesAndCommandsThatAskIt) {
    Load({{"Start", {{RunLine, {S("l1")}}, {RunCommand, {S("fade")}}, {Stop}}}});
    lineAnswer = HandlerExecutionType::PauseExecution;
    onCommand = [](const Command&) { return HandlerExecutionType::PauseExecution; };
    Run();
    EXPECT_EQ(State(), ExecutionState::Suspended);
    dialogue.Continue();
    EXPECT_EQ(journal.back(), "command fade");
    dialogue.Continue();
    EXPECT_EQ(journal.back(), "end");
}

// A call finds its arguments pushed from first to last with their count on top. Here 7, 2 and the
// count 2 give Minus(7, 2) = 5; taken the other way round the result would be -5.
TEST_F(Machine, CallsFunctionsWithTheTopOfTheStackLast) {
    Load({{"Start",
           {{PushFloat, {7.0f}},
            {PushFloat, {2.0f}},
            {PushFloat, {2.0f}},
            {CallFunc, {S("Minus")}},
            {StoreVariable, {S("$r")}},
            {Pop},
            {PushFloat, {0.0f}},
            {CallFunc, {S("note")}},
            {Stop}}}});
    int noted = 0;
    // A function registered as Function returns nothing, so no Pop follows its call in the program
    // above, while the result of "Minus" needs one.
    dialogue.library.RegisterFunction("note", 0, Function([&](Arguments) { ++noted; }));
    Run();
    EXPECT_EQ(storage.values.at("$r").AsNumber(), 5);
    EXPECT_EQ(noted, 1);
    EXPECT_TRUE(dialogue.Machine().GetState().stack.empty());  // Pop took the result; "note" pushed nothing
}

TEST_F(Machine, RefusesACallWithAnotherArgumentCount) {
    // The 3 is the count itself and nothing lies below it, yet the error is about the count: it is
    // compared with the two that Add takes before any argument is looked for.
    Load({{"Start", {{PushFloat, {3.0f}}, {CallFunc, {S("Add")}}, {Stop}}}});
    dialogue.SetNode("Start");
    EXPECT_TRUE(RaisesError([&] { dialogue.Continue(); }, ErrorKind::InvalidOperation,
                            "Function Add expected 2, but received 3"));
    // An error out of a call leaves the machine Running, so only a Stop makes it usable again.
    EXPECT_EQ(State(), ExecutionState::Running);
    dialogue.Continue();  // ignored while the machine runs
    // The counter still stands on CallFunc, instruction 1, counted from zero.
    EXPECT_EQ(dialogue.Machine().GetState().programCounter, 1);
}

// A variable that was never stored reads as null instead of raising. StoreVariable leaves its
// value on the stack, which is why a Pop follows each store.
TEST_F(Machine, ReadsAndStoresVariablesThroughTheStorage) {
    storage.values["$gems"] = Value(4);
    Load({{"Start",
           {{PushVariable, {S("$gems")}},
            {PushVariable, {S("$never")}},
            {RunLine, {S("l"), 2.0f}},
            {PushBool, {true}},
            {StoreVariable, {S("$seen")}},
            {Pop},
            {PushNull},
            {StoreVariable, {S("$n")}},
            {Pop},
            {Stop}}}});
    Run();
    // Entry 0 is "start Start", so the first line shown is entry 1.
    EXPECT_EQ(journal[1], "line l [4,null]");
    EXPECT_TRUE(storage.values.at("$seen").AsBool());
    EXPECT_EQ(storage.values.at("$n").GetType(), Value::Type::Null);
}

// Labels hold instruction numbers counted from zero. JumpIfFalse goes to 3 and leaves the false on
// the stack for the Pop there; Jump then takes its label "far" from the stack and goes to 7, and
// JumpTo names "end", 10, in its operand.
TEST_F(Machine, JumpsToLabelsByOperandAndByStack) {
    Load({{"Start",
           {{PushBool, {false}},
            {JumpIfFalse, {S("skip")}},
            {RunLine, {S("skipped")}},
            {Pop},
            {PushString, {S("far")}},
            {Jump},
            {RunLine, {S("skipped too")}},
            {RunLine, {S("far")}},
            {JumpTo, {S("end")}},
            {RunLine, {S("never")}},
            {Stop}},
           {{"skip", 3}, {"far", 7}, {"end", 10}}}});
    Run();
    EXPECT_EQ(journal, (Journal{"start Start", "line far", "complete Start", "end"}));

    // A label is looked up when the jump runs, so loading this program succeeds and Continue
    // raises.
    Load({{"Start", {{JumpTo, {S("nowhere")}}}}});
    dialogue.SetNode("Start");
    EXPECT_TRUE(
        RaisesError([&] { dialogue.Continue(); }, ErrorKind::IndexOutOfRange, "Unknown label nowhere in node Start"));
}

// A presenter showing a line can read the next ones without running them: a condition is read as holding, a jump to
// a label is followed, and an option set, a jump the stack decides or the end stops the reading.
TEST_F(Machine, ReadsTheLinesAheadOfTheOneShownWithoutRunningThem) {
    // Read from "a", the condition is taken as holding: "b" follows, the jump leads to 6, the
    // command is passed over and "d" comes before the options, which gives two lines although
    // three were asked for. The real run finds $met unset, which counts as false, and jumps to 5,
    // so it shows "c" instead of "b".
    Load({{"Start",
           {{RunLine, {S("a")}},
            {PushVariable, {S("$met")}},
            {JumpIfFalse, {S("else")}},
            {RunLine, {S("b")}},
            {JumpTo, {S("after")}},
            {RunLine, {S("c")}},
            {RunCommand, {S("scene pool")}},
            {RunLine, {S("d")}},
            {AddOption, {S("o"), S("Next")}},
            {ShowOptions},
            {RunLine, {S("never")}}},
           {{"else", 5}, {"after", 6}}}});
    std::map<std::string, std::vector<std::string>> ahead;
    std::map<std::string, std::vector<std::string>> next;
    // The lines ahead are asked for from inside the handler, while the machine stands on the line
    // being shown, and that line is not among them. This handler replaces the fixture's own, so
    // the test compares these maps and not the journal.
    dialogue.lineHandler() = [&](const Line& line) {
        ahead[line.ID] = dialogue.Machine().UpcomingLines(3);
        next[line.ID] = dialogue.Machine().UpcomingLines(1);
        return HandlerExecutionType::ContinueExecution;
    };
    Run();
    EXPECT_EQ(ahead["a"], (std::vector<std::string>{"b", "d"}));
    EXPECT_EQ(ahead["c"], (std::vector<std::string>{"d"})) << "the line the condition took";
    EXPECT_TRUE(ahead["d"].empty()) << "options come next";
    // Neither reading ahead nor running the program creates the variable it looked at.
    EXPECT_EQ(storage.values.count("$met"), 0u);

    // The first program is still waiting for an option, so it is ended before another one is
    // loaded.
    dialogue.Stop();
    Load({{"Start", {{RunLine, {S("a")}}, {RunLine, {S("b")}}, {RunLine, {S("c")}}, {Stop}}}});
    Run();
    EXPECT_EQ(ahead["a"], (std::vector<std::string>{"b", "c"}));
    // The argument is an upper limit: two lines follow "a", and a limit of 1 gives only the
    // nearer.
    EXPECT_EQ(next["a"], std::vector<std::string>{"b"});
    EXPECT_TRUE(ahead["c"].empty()) << "the last line";

    // Labels that jump in a circle end the reading too.
    dialogue.lineHandler() = [&](const Line& line) {
        ahead[line.ID] = dialogue.Machine().UpcomingLines(3);
        return HandlerExecutionType::PauseExecution;
    };
    // "top" is the jump itself, so running past "a" would never end. The handler pauses on "a" to
    // keep the run out of the circle, and only the reading ahead goes into it.
    Load({{"Loop", {{RunLine, {S("a")}}, {JumpTo, {S("top")}}}, {{"top", 1}}}});
    Run("Loop");
    EXPECT_TRUE(ahead["a"].empty());
}

// An option's operands are its line, its destination and, if it takes values, their count; "o1"
// uses the one value on the stack, Mia. Options are numbered from 0 in the order they were added.
// RunNode has no operand here, so it goes to the destination that the choice pushed.
TEST_F(Machine, OffersOptionsAndPushesTheChosenDestination) {
    Load({{"Start",
           {{PushString, {S("Mia")}},
            {AddOption, {S("o1"), S("Pool"), 1.0f}},
            {AddOption, {S("o2"), S("Garden")}},
            {ShowOptions},
            {RunNode}}},
          {"Garden", {{RunLine, {S("g")}}, {Stop}}},
          {"Pool", {{Stop}}}});
    Run();
    EXPECT_EQ(journal.back(), "options 0:o1>Pool [Mia] 1:o2>Garden");
    EXPECT_EQ(State(), ExecutionState::WaitingOnOptionSelection);
    // The refused Continue does not end the wait, since the choice below is still accepted.
    EXPECT_TRUE(RaisesError([&] { dialogue.Continue(); }, ErrorKind::Dialogue,
                            "Cannot continue running dialogue. Still waiting on option selection."));
    // -1 and 2 lie just outside the two options on either side. A refused number leaves the
    // options as they were, so a presenter may ask again.
    for (int wrong : {-1, 2}) {
        EXPECT_TRUE(
            RaisesError([&] { dialogue.SetSelectedOption(wrong); }, ErrorKind::ArgumentOutOfRange,
                        std::to_string(wrong) + " is not a valid option ID (expected a number between 0 and 1."));
    }
    // Choosing empties the option list and pushes "Garden", but the next node starts only at the
    // Continue below.
    dialogue.SetSelectedOption(1);
    EXPECT_TRUE(dialogue.Machine().GetState().currentOptions.empty());
    dialogue.Continue();
    EXPECT_EQ(journal, (Journal{"start Start", "options 0:o1>Pool [Mia] 1:o2>Garden", "complete Start", "start Garden",
                                "line g", "complete Garden", "end"}));
    // The dialogue has ended by now, so there is no selection to make. The line break and the run
    // of spaces belong to the message and have to match exactly.
    EXPECT_TRUE(
        RaisesError([&] { dialogue.SetSelectedOption(0); }, ErrorKind::Dialogue,
                    "SetSelectedOption was called, but Dialogue wasn't waiting for a selection.\n                "
                    "This method should only be called after the Dialogue is waiting for the user to select "
                    "an option."));
}

// With nothing to choose from, ShowOptions ends the whole dialogue at once: no "complete Start" is
// reported and the line after it is not run.
TEST_F(Machine, EndsWithoutNodeCompletionWhenNoOptionsWereGathered) {
    Load({{"Start", {{ShowOptions}, {RunLine, {S("never")}}}}});
    Run();
    EXPECT_EQ(journal, (Journal{"start Start", "end"}));
}

TEST_F(Machine, RunsTheNextNodeAtOnceOrAfterAPause) {
    Load({{"Start", {{RunNode, {S("Next")}}}}, {"Next", {{RunLine, {S("n")}}, {Stop}}}});
    Run();
    EXPECT_EQ(journal, (Journal{"start Start", "complete Start", "start Next", "line n", "complete Next", "end"}));

    // The journal keeps growing from run to run, so it is emptied before the same program is
    // played again.
    journal.clear();
    nodeCompleteAnswer = HandlerExecutionType::PauseExecution;
    Run();
    // The pause asked for at the end of "Start" takes effect after "Next" has been started but
    // before its first instruction, so a handler of node starts hears of "Next" before the
    // Continue.
    EXPECT_EQ(journal, (Journal{"start Start", "complete Start", "start Next"}));
    EXPECT_EQ(State(), ExecutionState::Suspended);
    dialogue.Continue();
    EXPECT_EQ(journal[3], "line n");
}

TEST_F(Machine, StopsOnAnUnknownOpcode) {
    // 42 is outside the known opcodes and reaches the machine as a plain number.
    Load({{"Start", {{Op(42)}}}});
    dialogue.SetNode("Start");
    EXPECT_TRUE(RaisesError([&] { dialogue.Continue(); }, ErrorKind::ArgumentOutOfRange, "Unknown opcode 42"));
    // Unlike a refused function call, which leaves the machine Running, an unknown opcode stops
    // it.
    EXPECT_EQ(State(), ExecutionState::Stopped);
}

// Each step removes the reason for the error before it, so the checks are met one at a time: nodes
// loaded, node selected, handlers set.
TEST_F(Machine, ExplainsWhyItCannotStartOrGoOn) {
    EXPECT_TRUE(RaisesError([&] { dialogue.SetNode("Start"); }, ErrorKind::Dialogue,
                            "Cannot load node Start: No nodes have been loaded."));
    EXPECT_TRUE(RaisesError([&] { dialogue.Continue(); }, ErrorKind::Dialogue,
                            "Cannot continue running dialogue. No node has been selected."));
    Load({{"Start", {{Stop}}}});
    EXPECT_TRUE(RaisesError([&] { dialogue.SetNode("Elsewhere"); }, ErrorKind::Dialogue,
                            "No node named Elsewhere has been loaded."));
    dialogue.SetNode("Start");
    // The node is selected first, because Continue would otherwise complain about that and not
    // about the handler.
    dialogue.commandHandler() = nullptr;
    EXPECT_TRUE(RaisesError([&] { dialogue.Continue(); }, ErrorKind::Dialogue,
                            "Cannot continue running dialogue. commandHandler has not been set."));
    // Both handlers are missing now and the message names lineHandler, so that one is checked
    // first. This also shows that a refused Continue does not leave the machine Running, as it
    // would then be ignored.
    dialogue.lineHandler() = nullptr;
    EXPECT_TRUE(RaisesError([&] { dialogue.Continue(); }, ErrorKind::Dialogue,
                            "Cannot continue running dialogue. lineHandler has not been set."));
}

// Programs that indexed past their instructions or operands, or took a count the stack cannot give, used to run
// into undefined behaviour; they now raise, and an empty node just completes.
TEST_F(Machine, RaisesOnBrokenInstructionsInsteadOfReadingPastThem) {
    // Every ordered comparison with NaN is false, so a check such as count < 0 alone would let it
    // through.
    const float NaN = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* name;
        std::vector<Op> instructions;
        ErrorKind kind;
        std::string message;
    };
    // Counts are floats, so each way of being no usable count has its case: NaN, negative, too
    // large for an integer, or more than the stack holds. By the time arguments are looked for the
    // count is off the stack, so a lone 2 leaves 0 values. With a fixed count the message shows
    // the number cut to a whole one: -1.5 is reported as -1.
    const Case cases[] = {
        {"no operand",
         {{RunLine}},
         ErrorKind::IndexOutOfRange,
         "Instruction 0 (RunLine) of node Start has no operand 0"},
        {"no destination",
         {{AddOption, {S("o")}}},
         ErrorKind::IndexOutOfRange,
         "Instruction 0 (AddOption) of node Start has no operand 1"},
        {"negative label",
         {{JumpTo, {S("back")}}},
         ErrorKind::IndexOutOfRange,
         "Label back in node Start points to instruction -1, outside the node"},
        {"label past the end",
         {{JumpTo, {S("far")}}},
         ErrorKind::IndexOutOfRange,
         "Label far in node Start points to instruction 9, outside the node"},
        {"NaN count",
         {{RunLine, {S("l"), NaN}}},
         ErrorKind::ArgumentOutOfRange,
         "Instruction 0 of node Start asks for NaN substitutions, but the stack holds 0 values"},
        {"negative count",
         {{PushNull}, {RunCommand, {S("c"), -1.0f}}},
         ErrorKind::ArgumentOutOfRange,
         "Instruction 1 of node Start asks for -1 substitutions, but the stack holds 1 values"},
        {"huge count",
         {{RunLine, {S("l"), 3e9f}}},
         ErrorKind::ArgumentOutOfRange,
         "Instruction 0 of node Start asks for 3E+09 substitutions, but the stack holds 0 values"},
        {"huge argument count",
         {{PushFloat, {1e30f}}, {CallFunc, {S("count")}}},
         ErrorKind::ArgumentOutOfRange,
         "Function count was called with 1E+30 arguments"},
        {"negative count for a fixed count",
         {{PushFloat, {-1.5f}}, {CallFunc, {S("pair")}}},
         ErrorKind::InvalidOperation,
         "Function pair expected 2, but received -1"},
        {"huge count for a fixed count",
         {{PushFloat, {1e30f}}, {CallFunc, {S("pair")}}},
         ErrorKind::InvalidOperation,
         "Function pair expected 2, but received 1E+30"},
        {"NaN count for a fixed count",
         {{PushFloat, {NaN}}, {CallFunc, {S("pair")}}},
         ErrorKind::ArgumentOutOfRange,
         "Function pair was called with NaN arguments"},
        {"negative count",
         {{PushFloat, {-1.0f}}, {CallFunc, {S("count")}}},
         ErrorKind::ArgumentOutOfRange,
         "Function count was called with -1 arguments"},
        {"arguments missing",
         {{PushFloat, {2.0f}}, {CallFunc, {S("count")}}},
         ErrorKind::ArgumentOutOfRange,
         "Instruction 1 of node Start asks for 2 arguments, but the stack holds 0 values"},
        {"empty stack", {{Pop}}, ErrorKind::InvalidOperation, "The value stack is empty"},
    };
    // Registered with -1, "count" sets no number of its own, so its errors come from the range or
    // from the stack. "pair" insists on 2 and reports a mismatch instead. No case gets as far as
    // running either function.
    dialogue.library.RegisterFunction("count", -1, ReturningFunction([](Arguments) -> Datum { return 0; }));
    dialogue.library.RegisterFunction("pair", 2, ReturningFunction([](Arguments) -> Datum { return 0; }));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case carries both bad labels, though only two jump to them: a label outside the
        // node does no harm until a jump uses it.
        Load({{"Start", c.instructions, {{"back", -1}, {"far", 9}}}});
        dialogue.SetNode("Start");
        EXPECT_TRUE(RaisesError([&] { dialogue.Continue(); }, c.kind, c.message));
        // A failed instruction can leave the machine Running, and Continue would then be ignored
        // in the next case.
        dialogue.Stop();
    }
}

// Running past the last instruction ends a node just as Stop does. The second half takes both ways
// out with two handlers unset: those for node start and dialogue end may be missing, while
// Continue refuses to run without the line or command handler.
TEST_F(Machine, CompletesAnEmptyNodeAndSkipsUnsetCallbacks) {
    Load({{"Start", {}}, {"Stopper", {{Stop}}}});
    Run();
    EXPECT_EQ(journal, (Journal{"start Start", "complete Start", "end"}));

    dialogue.dialogueCompleteHandler() = nullptr;
    dialogue.nodeStartHandler() = nullptr;
    journal.clear();
    Run("Stopper");
    Run("Start");
    EXPECT_EQ(journal, (Journal{"complete Stopper", "complete Start"}));
    EXPECT_EQ(State(), ExecutionState::Stopped);
}

// The budget used to count itself down to zero, which then meant no budget at all, and a budget of one ran
// nothing.
TEST_F(Machine, GivesUpWhenItsInstructionBudgetRunsOutAndStaysSpent) {
    Load({{"Start", {{RunLine, {S("l")}}, {JumpTo, {S("top")}}}, {{"top", 0}}}});
    // The program alternates between a line and a jump back, so an odd budget ends on a line: 1
    // shows one line, (1 + 1) / 2, and 1000 shows 500, as 1001 / 2 is cut down.
    for (const std::uint64_t budget : {1u, 1000u}) {
        SCOPED_TRACE(budget);
        journal.clear();
        dialogue.Machine().SetInstructionBudget(budget);
        // The second attempt starts from a fresh node but with the spent budget, and must add no
        // line. The journal is not cleared between the two, so a line shown by the second would
        // upset the count below.
        for (int attempt = 0; attempt < 2; ++attempt) {
            dialogue.Stop();
            dialogue.SetNode("Start");
            EXPECT_TRUE(RaisesError([&] { dialogue.Continue(); }, ErrorKind::Dialogue,
                                    "The program ran past its instruction budget"));
        }
        EXPECT_EQ(std::count(journal.begin(), journal.end(), "line l"), static_cast<long>((budget + 1) / 2));
    }
}

// Takes the part of a game that pushes one node from within another. The command handler stores a
// snapshot and the dialogue's end restores it, so the two meet only through the snapshots list.
class NodePush : public testing::DialogueTest {
protected:
    // "Start" pushes "Side" from its command "visit", keeping 7 on the stack; it shows what it has after the pop.
    void LoadVisit(std::vector<Op> side) {
        // "back" takes one value, so it shows [7] only if the stack of "Start" has come back whole
        // and nothing of "Side" was left on it.
        Load({{"Start", {{PushFloat, {7.0f}}, {RunCommand, {S("visit")}}, {RunLine, {S("back"), 1.0f}}, {Stop}}},
              {"Side", std::move(side)}});
        onCommand = [this](const Command&) {
            snapshots.push_back(dialogue.ZD_PushNetwork("Side"));
            return HandlerExecutionType::ContinueExecution;
        };
        onDialogueComplete = [this] {
            // The end of "Start" is reported here as well. By then no snapshot is left, and
            // returning lets the dialogue really end.
            if (snapshots.empty()) return;
            // The snapshot leaves the list before it is restored, so that an end reported during
            // the restoring could not use it twice.
            Dialogue::ZD_Snapshot snapshot = std::move(snapshots.back());
            snapshots.pop_back();
            dialogue.ZD_PopNetwork(snapshot);
        };
    }
    // Used as a stack: the last push is the first to be restored.
    std::vector<Dialogue::ZD_Snapshot> snapshots;
};

TEST_F(NodePush, ComesBackAfterThePushWithItsStack) {
    LoadVisit({{PushString, {S("side")}}, {RunLine, {S("there"), 1.0f}}, {Stop}});
    Run();
    // The pushed node reports an "end" of its own before "Start" is started again. The second
    // "start Start" is not a new beginning: "command visit" is not repeated, and the run goes on
    // with the instruction after it.
    EXPECT_EQ(journal, (Journal{"start Start", "command visit", "start Side", "line there [side]", "complete Side",
                                "end", "start Start", "line back [7]", "complete Start", "end"}));
}

TEST_F(NodePush, ComesBackOnceFromAnEmptyNode) {
    // With no instructions "Side" completes right after its start, and "back" must still be shown
    // exactly once.
    LoadVisit({});
    Run();
    EXPECT_EQ(journal, (Journal{"start Start", "command visit", "start Side", "complete Side", "end", "start Start",
                                "line back [7]", "complete Start", "end"}));
}

TEST_F(NodePush, StopsWhenThePushedNodeIsMissing) {
    Load({{"Start", {{RunCommand, {S("visit")}}, {Stop}}}});
    // The error comes out of the Continue that ran the command, and the handler never gets to
    // return its answer.
    onCommand = [this](const Command&) {
        dialogue.ZD_PushNetwork("Nowhere");
        return HandlerExecutionType::ContinueExecution;
    };
    dialogue.SetNode("Start");
    EXPECT_TRUE(
        RaisesError([&] { dialogue.Continue(); }, ErrorKind::Dialogue, "No node named Nowhere has been loaded."));
    EXPECT_EQ(State(), ExecutionState::Stopped);
}

TEST_F(NodePush, StartsThePushedNodeAtTheNextContinueAfterAPause) {
    LoadVisit({{RunLine, {S("there")}}, {Stop}});
    // Must come after LoadVisit, which sets a command handler of its own. The end handler set
    // there stays in use and does the restoring.
    onCommand = [this](const Command&) {
        snapshots.push_back(dialogue.ZD_PushNetwork("Side"));
        return HandlerExecutionType::PauseExecution;
    };
    Run();
    // The push has already announced "Side", but the pause holds back its first instruction.
    EXPECT_EQ(journal.back(), "start Side");
    dialogue.Continue();
    EXPECT_EQ(journal[3], "line there");
    EXPECT_EQ(journal.back(), "end");
    // A single Continue finishes both nodes. The journal then ends with "line back [7]", "complete
    // Start" and "end", so the line is the third from last.
    EXPECT_EQ(journal[journal.size() - 3], "line back [7]");
}

}  // namespace
}  // namespace dialogue
