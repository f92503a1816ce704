/*
 * Runs a dialogue runner in a live scene with a storage and a presenter that only record, and
 * checks how lines, options and commands travel between them. Programs are assembled in code,
 * serialized into script assets and added to the runner. A line pauses the dialogue until the test
 * calls the completion the presenter kept, while waits and command routines go on as frames pass.
 * What happened is read from the presenter's journal and from the log lines gathered by the
 * fixture, so most checks are about order as well as content.
 */
#include <map>

#include "ErrorMatchers.h"
#include "ProgramBuilder.h"
#include "base/Files.h"
#include "base/Log.h"
#include "base/Text.h"
#include "dialogue/runner/DialogueRunner.h"
#include "dialogue/runner/ScriptAssets.h"
#include "dialogue/runner/VrellCommandTarget.h"
#include "engine/assets/Assets.h"
#include "engine/scene/Object.h"
#include "tests/engine/scene/SceneFixture.h"
#include "tests/support/TemporaryFolder.h"

namespace dialogue {
namespace {

using testing::RaisesError;
using testing::S;
using Journal = std::vector<std::string>;
using enum OpCode;

// Variable storage in memory that also counts how often the runner resets it.
class Storage : public VariableStorageBehaviour {
public:
    using VariableStorageBehaviour::SetValue;
    Value GetValue(std::string_view name) override {
        const auto found = values.find(std::string(name));
        return found == values.end() ? Value::NULL_VALUE : found->second;
    }
    void SetValue(std::string_view name, const Value& value) override { values[std::string(name)] = value; }
    void ResetToDefaults() override {
        values.clear();
        ++resets;
    }
    std::map<std::string, Value> values;
    int resets = 0;
};

// Shows lines with their text and waits for the test to tap; records commands.
class Presenter : public DialogueUIBehaviour {
public:
    // Pausing here is what hands control to the test: the dialogue stands still until tap is
    // called. The completion stays in tap until the next line replaces it, so a test can copy it
    // and call it late. A line without an entry in the string table is journaled as "(none)".
    HandlerExecutionType RunLine(const Line& line, ILineLocalisationProvider& provider,
                                 std::function<void()> onComplete) override {
        journal.push_back("line " + provider.GetLocalisedTextForLine(line).value_or("(none)"));
        tap = std::move(onComplete);
        return HandlerExecutionType::PauseExecution;
    }
    void RunOptions(const OptionSet& set, ILineLocalisationProvider&, std::function<void(int)> onSelected) override {
        journal.push_back("options " + std::to_string(set.Options.size()));
        choose = std::move(onSelected);
    }
    // Answers that the dialogue may continue at once, so the completion it is given is not needed.
    HandlerExecutionType RunCommand(const Command& command, std::function<void()>) override {
        journal.push_back("presenter " + command.Text);
        return HandlerExecutionType::ContinueExecution;
    }
    void DialogueStarted() override { journal.push_back("started"); }
    void DialogueComplete() override { journal.push_back("complete"); }

    Journal journal;
    std::function<void()> tap;
    std::function<void(int)> choose;
};

// Fixture with one runner wired to the recording storage and presenter. Tests add their own assets
// and start the dialogue themselves.
class Runner : public engine::testing::SceneTest {
protected:
    Runner() {
        engine::Object& object = engine::Object::Create("Dialogue");
        storage = &object.AddComponent<Storage>();
        presenter = &object.AddComponent<Presenter>();
        runner = &object.AddComponent<DialogueRunner>();
        runner->variableStorage = storage;
        runner->dialogueUI = presenter;
        // Has to be set before the first frame, which is when a runner that starts on its own
        // would do so.
        runner->startAutomatically = false;
        Frames(1);
    }

    // Passes the program through its serialized form, as the asset stores it, so each test also
    // covers reading it back.
    static VrellProgram Asset(const std::vector<testing::NodeSource>& nodes, std::string table) {
        VrellProgram asset;
        asset.compiledProgram = testing::Assemble(nodes).Serialize();
        asset.baseLocalisationStringTable = std::move(table);
        return asset;
    }

    // Every error line logged while the test runs.
    Journal errors;
    // Any level other than Info is kept. The sink is declared after errors, so it is gone before
    // the list it writes to is destroyed, and it already listens while the constructor body sets
    // up the scene.
    base::Log::ScopedSink sink{[this](base::Log::Level level, std::string_view text) {
        if (level != base::Log::Level::Info) errors.emplace_back(text);
    }};
    Storage* storage = nullptr;
    Presenter* presenter = nullptr;
    DialogueRunner* runner = nullptr;
};

TEST_F(Runner, BuildsLineTextFromTableSubstitutionsAndFormatFunctions) {
    // Substitutions keep the order in which they were pushed: a becomes {0} and b becomes {1}, so
    // l1 reads "b and a". For l2 the number 1 is put in first and the plural function then picks
    // "gem". The doubled quotes are CSV escaping inside a quoted field.
    runner->Add(Asset({{"Start",
                        {{PushString, {S("a")}},
                         {PushString, {S("b")}},
                         {RunLine, {S("l1"), 2.0f}},
                         {PushFloat, {1.0f}},
                         {RunLine, {S("l2"), 1.0f}},
                         {RunLine, {S("missing")}},
                         {Stop}}}},
                      "id,text\nl1,{1} and {0}\nl2,\"{0} [plural \"\"{0}\"\" one=\"\"gem\"\" other=\"\"gems\"\"]\"\n"));
    runner->StartDialogue();
    // One tap for each of the three lines; the last one runs on to Stop and completes the
    // dialogue.
    presenter->tap();
    presenter->tap();
    presenter->tap();
    EXPECT_EQ(presenter->journal, (Journal{"started", "line b and a", "line 1 gem", "line (none)", "complete"}));
    EXPECT_FALSE(runner->IsDialogueRunning);

    runner->OverrideTextForLine = [](const Line& line, const std::string& text) {
        return text + "!" + std::to_string(line.Substitutions.size());
    };
    // The markers stay as they are, because the hook took over their replacement, and the 2 shows
    // that it received both substitutions.
    EXPECT_EQ(runner->GetLocalisedTextForLine({"l1", "", {"x", "y"}}), "{1} and {0}!2");
    // The hook replaces the runner's own marker replacement, but the format functions still run.
    EXPECT_TRUE(RaisesError(
        [&] {
            // Here the unreplaced {0} reaches the plural function, which needs a number and fails.
            // The text in the error already carries the hook's "!1", so the hook ran first.
            runner->GetLocalisedTextForLine({"l2", "", {"1"}});
        },
        ErrorKind::Argument,
        "Error while pluralising line '{0} [plural \"{0}\" one=\"gem\" other=\"gems\"]!1': "
        "'{0}' is not a number"));
}

TEST_F(Runner, DispatchesToRegisteredHandlersThenThePresenter) {
    Journal calls;
    // A plain handler gets its words as an optional, empty when the command has none, and the
    // dialogue goes on as soon as it returns.
    runner->AddCommandHandler("pose",
                              DialogueRunner::CommandHandler([&](const std::optional<std::vector<std::string>>& words) {
                                  calls.push_back(words ? "pose " + base::Join(*words, "|") : "pose (none)");
                              }));
    std::function<void()> finishDress;
    // A blocking handler gets a plain list, empty when there are no words, and holds the dialogue
    // until done is called. This one keeps done for later, whereas "quick" calls it before
    // returning and so causes no lasting pause.
    runner->AddCommandHandler("dress", DialogueRunner::BlockingCommandHandler(
                                           [&](const std::vector<std::string>& words, std::function<void()> done) {
                                               calls.push_back("dress " + std::to_string(words.size()));
                                               finishDress = done;
                                           }));
    runner->AddCommandHandler("quick",
                              DialogueRunner::BlockingCommandHandler(
                                  [&](const std::vector<std::string>&, std::function<void()> done) { done(); }));
    // Both kinds of handler share one set of names: neither kind may take a name the other holds.
    // The first registration stays in force, and the refusal is only logged.
    runner->AddCommandHandler(
        "pose", DialogueRunner::BlockingCommandHandler([](const std::vector<std::string>&, std::function<void()>) {}));
    runner->AddCommandHandler("quick", DialogueRunner::CommandHandler([](const auto&) {}));

    runner->Add(Asset({{"Start",
                        {{RunCommand, {S("pose  Mia   happy")}},
                         {RunCommand, {S("pose")}},
                         {RunCommand, {S("quick")}},
                         {RunCommand, {S("dress")}},
                         {RunCommand, {S("sparkle now")}},
                         {Stop}}}},
                      "id,text\n"));
    runner->StartDialogue();
    // StartDialogue has returned with the dialogue held at "dress", so the unregistered "sparkle"
    // has not reached the presenter yet. Calling finishDress lets it through with its full text.
    EXPECT_EQ(calls, (Journal{"pose Mia|happy", "pose (none)", "dress 0"}));
    EXPECT_EQ(presenter->journal, (Journal{"started"}));
    finishDress();
    EXPECT_EQ(presenter->journal, (Journal{"started", "presenter sparkle now", "complete"}));
    EXPECT_EQ(errors, (Journal{"Cannot add a command handler for pose: one already exists",
                               "Cannot add a command handler for quick: one already exists"}));
}

TEST_F(Runner, WaitsInGameTimeAndRefusesBadDurations) {
    runner->Add(Asset({{"Start",
                        {{RunCommand, {S("wait 1.5")}},
                         {RunCommand, {S("wait")}},
                         {RunCommand, {S("wait 1 2")}},
                         {RunCommand, {S("wait -1")}},
                         {RunCommand, {S("wait 1e2")}},
                         {RunCommand, {S("wait " + std::string(309, '9'))}},
                         {Stop}}}},
                      "id,text\n"));
    runner->StartDialogue();
    Frames(60);  // one second
    EXPECT_TRUE(runner->IsDialogueRunning);
    // 1.5 seconds are 90 frames. With 60 already run, 31 more go just past the end, and the
    // refused waits must add no delay of their own.
    Frames(31);
    EXPECT_FALSE(runner->IsDialogueRunning);
    EXPECT_EQ(errors, (Journal{"<<wait>> command expects one parameter.", "<<wait>> command expects one parameter.",
                               "<<wait>> failed to parse duration -1", "<<wait>> failed to parse duration 1e2",
                               "<<wait>> failed to parse duration " + std::string(309, '9')}));
}

// A scene object's command that takes a second.
class Bower : public engine::Component, public VrellCommandTarget {
public:
    std::vector<VrellCommandAttribute> VrellCommands() const override {
        // Returning a routine is what makes the dialogue wait: it goes on when the routine ends,
        // here after one second.
        return {{"bow", "Bow", VrellCommandAttribute::Parameters::StringArray, 0,
                 [](const std::vector<std::string>&) { return std::optional<engine::Routine>(Bow()); }}};
    }
    static engine::Routine Bow() { co_await engine::Seconds(1); }
};

// A wait, a scene object's command routine and a line's completion used to outlive the dialogue they paused:
// finishing late, they ran the stopped dialogue again, or skipped a step of the one started since.
TEST_F(Runner, StopResetAndRestartLeaveLateCompletionsWithoutEffect) {
    engine::Object::Create("Alex").AddComponent<Bower>();
    // The first three nodes each pause in a different way and then show "after", so a late
    // completion that still had an effect would leave a visible entry. "Other" has a second line
    // for the same reason: a stale tap would skip from "other" to "second".
    const VrellProgram asset = Asset({{"Wait", {{RunCommand, {S("wait 1")}}, {RunLine, {S("after")}}, {Stop}}},
                                      {"Bow", {{RunCommand, {S("bow Alex")}}, {RunLine, {S("after")}}, {Stop}}},
                                      {"Tap", {{RunLine, {S("first")}}, {RunLine, {S("after")}}, {Stop}}},
                                      {"Other", {{RunLine, {S("other")}}, {RunLine, {S("second")}}, {Stop}}}},
                                     "id,text\nafter,after\nfirst,first\nother,other\nsecond,second\n");
    const std::pair<const char*, std::function<void()>> interruptions[] = {
        {"Stop", [&] { runner->Stop(); }},
        {"StartDialogue", [&] { runner->StartDialogue("Other"); }},
        {"ResetAll", [&] { runner->ResetAll(); }},
    };
    // Tries each interruption against each kind of pause, nine combinations on the same runner.
    for (const auto& [name, interrupt] : interruptions) {
        for (const char* node : {"Wait", "Bow", "Tap"}) {
            SCOPED_TRACE(std::string(name) + " during " + node);
            // On the first pass this loads the program. Later it must be skipped while the nodes
            // exist, since adding a node twice is refused.
            if (!runner->NodeExists(node)) runner->Add(asset);  // again after ResetAll, which comes last
            runner->StartDialogue(node);
            // Only the wait command counts as a pending wait; a scene object's routine and an
            // untapped line do not.
            EXPECT_EQ(runner->PendingWaits(), node == std::string("Wait") ? 1u : 0u);
            // Copied before the interruption, because starting "Other" shows a line and replaces
            // the presenter's tap. It is called only for the "Tap" node, where it belongs to the
            // line "first".
            const std::function<void()> tap = presenter->tap;
            interrupt();
            EXPECT_EQ(runner->PendingWaits(), 0u);
            // Taken after the interruption, which may write entries of its own, such as the first
            // line of "Other".
            const Journal before = presenter->journal;
            // Two seconds, longer than the one-second wait and bow, so both would have finished by
            // now.
            Frames(120);
            if (node == std::string("Tap")) tap();
            EXPECT_EQ(presenter->journal, before);
        }
    }
    // Holds because ResetAll is the last interruption and nothing is added after the final round.
    EXPECT_EQ(runner->GetDialogue().GetProgram(), nullptr);
}

// The presenter's guard sees every way the dialogue goes on, so that a script failing after any of them is caught.
TEST_F(Runner, EveryContinuationRunsThroughTheGuard) {
    engine::Object::Create("Alex").AddComponent<Bower>();
    // Throws a standard exception, so the guard has to catch something that is not one of the
    // dialogue's own errors.
    runner->AddCommandHandler(
        "fail", DialogueRunner::CommandHandler([](const auto&) -> void { throw std::out_of_range("broken"); }));
    std::function<void()> finishLater;
    runner->AddCommandHandler("later", DialogueRunner::BlockingCommandHandler(
                                           [&](const std::vector<std::string>&, std::function<void()> done) {
                                               finishLater = std::move(done);
                                           }));
    Journal caught;
    // The runner hands over the next stretch of dialogue as a step. An exception thrown in it
    // comes out of step and is noted here instead of reaching the frame loop or the tap.
    runner->continueGuard = [&caught](const std::function<void()>& step) {
        try {
            step();
        } catch (const std::exception& error) {
            caught.emplace_back(error.what());
        }
    };
    // Builds a node that pauses with the given operations and fails right after. Stop ends the
    // node in regular form but is not reached, since "fail" throws before it.
    const auto failing = [](std::vector<testing::Op> first) {
        first.push_back({RunCommand, {S("fail")}});
        first.emplace_back(Stop);
        return first;
    };
    runner->Add(Asset({{"Wait", failing({{RunCommand, {S("wait 0.01")}}})},
                       {"Bow", failing({{RunCommand, {S("bow Alex")}}})},
                       {"Tap", failing({{RunLine, {S("first")}}})},
                       {"Later", failing({{RunCommand, {S("later")}}})},
                       {"Choice", {{AddOption, {S("o"), S("Broken")}}, {ShowOptions}, {RunNode}}},
                       {"Broken", failing({})}},
                      "id,text\nfirst,first\no,o\n"));
    // Each entry ends the pause of its node in its own way: two frames outlast the wait of 0.01
    // seconds, 61 frames outlast the one-second bow, and the rest are called by hand.
    const std::pair<const char*, std::function<void()>> continuations[] = {
        {"Wait", [&] { Frames(2); }},
        {"Bow", [&] { Frames(61); }},
        {"Tap", [&] { presenter->tap(); }},
        {"Later", [&] { finishLater(); }},
        {"Choice", [&] { presenter->choose(0); }},
    };
    for (const auto& [node, goOn] : continuations) {
        SCOPED_TRACE(node);
        caught.clear();
        runner->StartDialogue(node);
        // Nothing may have failed yet. This shows that the exception caught below comes from the
        // continuation and not from the start.
        EXPECT_TRUE(caught.empty());
        goOn();
        EXPECT_EQ(caught, Journal{"broken"});
        // The failing script never reached its end, so the dialogue is stopped by hand before the
        // next node starts.
        runner->Stop();
    }
}

TEST_F(Runner, ResetAllEmptiesTheTablesButKeepsFunctions) {
    // A repeated function that returns a value is ignored without a log line, while a repeated one
    // without a result is logged. In both cases no exception is raised, and the 5 read further
    // down shows that the first "gems" was kept.
    runner->AddFunction("gems", 0, [](Arguments) -> Datum { return 5; });
    runner->AddFunction("gems", 0, [](Arguments) -> Datum { return 6; });
    runner->AddFunction("ping", 0, [](Arguments) {});
    runner->AddFunction("ping", 0, [](Arguments) {});
    EXPECT_EQ(errors, Journal{"Cannot add function ping one already exists"});
    runner->Add(Asset({{"Start", {{Stop}}}}, "id,text\nl,x\n"));
    // Compared as a difference, so resets from earlier setup do not matter.
    const int resetsBefore = storage->resets;

    runner->ResetAll();
    EXPECT_TRUE(runner->Strings().empty());
    EXPECT_EQ(storage->resets, resetsBefore + 1);
    // Functions survive the reset, unlike strings, nodes and command handlers.
    EXPECT_EQ(runner->GetDialogue().library.GetFunction("gems").Invoke({}).AsNumber(), 5);

    runner->Add(Asset({{"Start", {{RunCommand, {S("wait 1")}}, {Stop}}}}, "id,text\n"));
    runner->StartDialogue();
    EXPECT_EQ(presenter->journal[1], "presenter wait 1");  // "wait" went with the tables
}

TEST_F(Runner, AddsAssetsAndRefusesADuplicateNodeWithoutItsStrings) {
    const VrellProgram asset = Asset({{"Start", {{Stop}}}}, "id,text\nl,x\n");
    runner->Add(asset);
    // The error names the node and not the string id, although both are duplicates, so the program
    // is checked before the strings are touched.
    EXPECT_TRUE(RaisesError([&] { runner->Add(asset); }, ErrorKind::InvalidOperation,
                            "This program already contains a node named Start"));
    EXPECT_EQ(runner->Strings().size(), 1u);
    // Adding only the strings gets past the node check and fails on the repeated id instead.
    EXPECT_TRUE(RaisesError([&] { runner->AddStringTable(asset); }, ErrorKind::Argument,
                            "The string table holds the id l twice"));
    EXPECT_TRUE(runner->NodeExists("Start"));
    // Node names are matched with case.
    EXPECT_FALSE(runner->NodeExists("start"));
}

TEST_F(Runner, AnswersOptionsAndStartsOnItsOwn) {
    engine::Object& object = engine::Object::Create("Second");
    auto& second = object.AddComponent<DialogueRunner>();
    auto* shown = &object.AddComponent<Presenter>();
    second.variableStorage = storage;
    second.dialogueUI = shown;
    // Set before the first frame and with automatic start left at its default, so the single frame
    // below is enough to load the script and run "Start".
    second.vrellScripts = {std::make_shared<const VrellProgram>(
        Asset({{"Start", {{AddOption, {S("o"), S("End")}}, {ShowOptions}, {RunNode}}},
               {"End", {{RunLine, {S("bye")}}, {Stop}}}},
              "id,text\nbye,Bye\n"))};
    Frames(1);
    EXPECT_EQ(shown->journal, (Journal{"started", "options 1"}));
    // Choosing option 0 puts its destination "End" in place for RunNode, which jumps there and
    // shows the line "bye".
    shown->choose(0);
    EXPECT_EQ(shown->journal.back(), "line Bye");
    EXPECT_EQ(second.CurrentNodeName(), "End");
}

TEST_F(Runner, LoadsScriptAssetsByLogicalPathThatAlsoReadAsBytes) {
    const base::testing::TemporaryFolder root("dialogue-assets");
    const std::string bytes = Asset({{"S05_E003", {{Stop}}}}, "id,text\n").Serialize();
    // The file carries the extension .bytes, while the path used for loading below leaves it out.
    ASSERT_TRUE(base::WriteFileAtomic(root / "Books/BooksData/sunvara_5/Narrative/Narrative_S05_E003.bytes", bytes));
    engine::Assets assets;
    assets.Mount(std::make_shared<engine::FolderSource>("builtin", root.Path()));

    const std::string path = "Books/BooksData/sunvara_5/Narrative/Narrative_S05_E003";
    // The loader takes only the path and finds the file through the mounted assets, so the mount
    // has to come first.
    const auto asset = LoadVrellProgram(path);
    ASSERT_NE(asset, nullptr);
    runner->Add(*asset);
    EXPECT_TRUE(runner->NodeExists("S05_E003"));
    // The same path also yields the stored bytes unchanged when it is read as plain text.
    EXPECT_EQ(assets.ReadText(path), bytes);
    // An asset that does not exist gives null instead of an error.
    EXPECT_EQ(LoadVrellProgram(path + "_B"), nullptr);
}

// Commands addressed to a scene object by name reach the methods its components list for them.
class Waver : public engine::Component, public VrellCommandTarget {
public:
    std::vector<VrellCommandAttribute> VrellCommands() const override {
        using P = VrellCommandAttribute::Parameters;
        // The three entries cover the ways a method can declare its parameters: a string array
        // that takes any number of words, a fixed count of two strings, and parameters that are
        // not all strings. The last has no function to call, so it must be refused before any call
        // is made.
        return {{"wave", "Wave", P::StringArray, 1,
                 [this](const std::vector<std::string>& words) {
                     heard->push_back("wave " + base::Join(words, "|"));
                     return std::optional<engine::Routine>();
                 }},
                {"bow", "Bow", P::Strings, 2,
                 [](const std::vector<std::string>&) { return std::optional<engine::Routine>(); }},
                {"spin", "Spin", P::Other, 1, nullptr}};
    }
    // Points to the test's journal and has to be set before a "wave" command arrives.
    Journal* heard = nullptr;
};

TEST_F(Runner, OffersUnhandledCommandsToNamedSceneObjects) {
    engine::Object& alex = engine::Object::Create("Alex");
    Journal heard;
    alex.AddComponent<Waver>().heard = &heard;
    runner->Add(Asset(
        {{"Start",
          {{RunCommand, {S("wave Alex  hi")}}, {RunCommand, {S("bow Alex")}}, {RunCommand, {S("spin Alex")}}, {Stop}}}},
        "id,text\n"));
    runner->StartDialogue();
    EXPECT_EQ(heard, Journal{"wave |hi"});
    // A command whose method does not fit is logged and then passed on to the presenter, while
    // "wave" was handled and does not show up there.
    EXPECT_EQ(presenter->journal, (Journal{"started", "presenter bow Alex", "presenter spin Alex", "complete"}));
    EXPECT_EQ(errors,
              (Journal{"Method \"Bow\" wants to respond to Vrell command \"bow\", but it has a different number of "
                       "parameters (2) to those provided (0), or is not a string array!",
                       "Method \"Spin\" wants to respond to Vrell command \"spin\", but not all of its "
                       "parameters are strings!"}));
}

}  // namespace
}  // namespace dialogue
