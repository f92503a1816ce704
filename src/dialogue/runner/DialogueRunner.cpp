/*
 * Runs a dialogue inside a scene: GetDialogue makes it on first use, wires its handlers to the
 * presenter and to DispatchCommand, and reads the string tables. Start combines the script
 * programs and StartDialogue enters a node; from there ContinueDialogue moves the script on,
 * called by the completions that ContinueAction hands out and by the choice action. A command is
 * offered to the registered handlers, then to scene objects, then to the presenter. A shared
 * generation number ties each completion to the run it was made for, so stopping or restarting has
 * to go through CancelWaits.
 */
#include "dialogue/runner/DialogueRunner.h"

#include <charconv>

#include "base/Format.h"
#include "base/Log.h"
#include "base/Text.h"
#include "dialogue/Errors.h"
#include "dialogue/runner/ScriptAssets.h"
#include "dialogue/runner/VrellCommandTarget.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Object.h"
#include "engine/scene/Registry.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"

namespace dialogue {

namespace {

// Exists for its initialiser, which registers the component type while the program's statics are
// set up.
const bool registered = engine::RegisterComponent<DialogueRunner>("DialogueRunner");

// A duration as "wait" reads it: digits with an optional "." and fraction digits; no sign, blank or exponent. The
// point is always ".", whatever the locale, and a number too large for a double is unreadable.
std::optional<double> ReadDuration(const std::string& word) {
    // The loop admits only digits and one point, because from_chars alone would also take "-1",
    // "1e3" or "inf". So "1.5", ".5" and "5." pass, while "." has no digit and "1.5.2" fails at
    // its second point.
    bool digits = false;
    bool point = false;
    for (char c : word) {
        if (c >= '0' && c <= '9') {
            digits = true;
        } else if (c == '.' && !point) {
            point = true;
        } else {
            return std::nullopt;
        }
    }
    if (!digits) return std::nullopt;
    double seconds = 0;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), seconds);
    if (error != std::errc() || end != word.data() + word.size()) return std::nullopt;
    return seconds;
}

// The active scene is searched before the kept one, and a root's own name before its descendants,
// so with duplicate names the first hit in that order wins. Null when there is no world or no
// match.
engine::Object* FindSceneObject(const std::string& name) {
    engine::World* world = engine::World::CurrentOrNull();
    if (world == nullptr) return nullptr;
    for (engine::Scene* scene : {&world->ActiveScene(), &world->KeptScene()}) {
        for (const auto& root : scene->Roots()) {
            if (!root) continue;
            if (root->Name() == name) return root.Get();
            if (engine::Object* found = root->FindDeep(name)) return found;
        }
    }
    return nullptr;
}

}  // namespace

// Reads and writes through the scene's storage component, and refuses once it is gone rather than dangle.
class DialogueRunner::StorageLink : public VariableStorage {
public:
    explicit StorageLink(engine::Ref<VariableStorageBehaviour> storage) : storage(std::move(storage)) {}
    void SetValue(std::string_view name, const Value& value) override { storage->SetValue(name, value); }
    Value GetValue(std::string_view name) override { return storage->GetValue(name); }
    void Clear() override { storage->Clear(); }

private:
    engine::Ref<VariableStorageBehaviour> storage;
};

DialogueRunner::DialogueRunner() = default;
// Defined here, where StorageLink is complete, since the unique_ptr member needs the full type to
// delete it.
DialogueRunner::~DialogueRunner() = default;

// The keys are the names under which a scene sets these fields, so renaming one breaks the scenes
// that use it.
void DialogueRunner::Bind(engine::Fields& fields) {
    Component::Bind(fields);
    fields.Add("vrellScripts", vrellScripts)
        .Add("textLanguage", textLanguage)
        .Add("variableStorage", variableStorage)
        .Add("dialogueUI", dialogueUI)
        .Add("startNode", startNode)
        .Add("startAutomatically", startAutomatically);
}

Dialogue& DialogueRunner::GetDialogue() {
    if (!dialogue) MakeDialogue();
    return *dialogue;
}

void DialogueRunner::MakeDialogue() {
    // Raised before anything is made, so dialogue stays null and a later call tries again once the
    // storage is set.
    if (!variableStorage) Fail(ErrorKind::NullArgument, "A dialogue needs a variable storage (variableStorage)");
    // The dialogue keeps working through this link. It is declared before the dialogue in the
    // class, and so is destroyed after it.
    storageLink = std::make_unique<StorageLink>(variableStorage);
    dialogue = std::make_unique<Dialogue>(storageLink.get());
    dialogue->LogDebugMessage = [](std::string_view text) { base::Log::Info(text); };
    dialogue->LogErrorMessage = [](std::string_view text) { base::Log::Error(text); };

    // The presenter gets the runner itself as the source of display text, and a completion stamped
    // for the current run.
    dialogue->lineHandler() = [this](const Line& line) { return dialogueUI->RunLine(line, *this, ContinueAction()); };
    dialogue->optionsHandler() = [this](const OptionSet& set) { dialogueUI->RunOptions(set, *this, selectAction); };
    dialogue->commandHandler() = [this](const Command& command) { return DispatchCommand(command); };
    dialogue->nodeStartHandler() = [this](const std::string& node) {
        onNodeStart.Raise(node);
        return HandlerExecutionType::ContinueExecution;
    };
    dialogue->nodeCompleteHandler() = [this](const std::string& node) {
        onNodeComplete.Raise(node);
        return HandlerExecutionType::ContinueExecution;
    };
    dialogue->dialogueCompleteHandler() = [this] {
        // Cleared first, so that the presenter and the listeners already see the dialogue as ended
        // when they are told.
        IsDialogueRunning = false;
        dialogueUI->DialogueComplete();
        onDialogueComplete.Raise();
    };

    AddBuiltInCommands();
    // AddStringTable calls GetDialogue again; that does not recurse into this method because
    // dialogue is already set.
    for (const auto& asset : vrellScripts) {
        if (asset) AddStringTable(*asset);
    }
    // Choosing and continuing form one step, so the guard covers whatever either of them raises.
    selectAction = [this](int option) {
        RunGuarded([this, option] {
            dialogue->SetSelectedOption(option);
            ContinueDialogue();
        });
    };
}

std::optional<std::string> DialogueRunner::CurrentNodeName() {
    return GetDialogue().currentNode();
}

void DialogueRunner::Start() {
    if (variableStorage) variableStorage->ResetToDefaults();
    std::vector<Program> programs;
    for (const auto& asset : vrellScripts) {
        if (asset) programs.push_back(asset->GetProgram());
    }
    if (!programs.empty()) {
        // Pointers are taken only after programs is filled, because a push_back that grows the
        // vector would leave earlier ones dangling.
        std::vector<const Program*> all;
        all.reserve(programs.size());
        for (const Program& program : programs) all.push_back(&program);
        GetDialogue().SetProgram(Program::Combine(all));
    }
    if (startAutomatically) StartDialogue(startNode);
}

void DialogueRunner::Add(const VrellProgram& asset) {
    GetDialogue().AddProgram(asset.GetProgram());
    AddStringTable(asset);
}

void DialogueRunner::AddStringTable(const VrellProgram& asset) {
    // On first use this reads the tables of vrellScripts, so they are in place before this asset's
    // records. An id they already hold then raises for the asset being added.
    GetDialogue();
    ReadStringTable(asset.StringTableFor(textLanguage), strings);
}

void DialogueRunner::StartDialogue(const std::string& nodeName) {
    // Fetched first, so a missing variable storage raises before the waits are cancelled or the
    // running flag changes.
    Dialogue& running = GetDialogue();
    // Must come before the new run begins: completions of the old run are outdated here, while
    // those handed out from now on carry the new generation.
    CancelWaits();
    if (dialogueUI) dialogueUI->StopAllRoutines();
    IsDialogueRunning = true;
    dialogueUI->DialogueStarted();
    running.SetNode(nodeName);
    ContinueDialogue();
}

void DialogueRunner::ResetDialogue() {
    variableStorage->ResetToDefaults();
    StartDialogue(startNode);
}

// Unloads the programs only; the string table and the command handlers stay until ResetAll.
void DialogueRunner::Clear() {
    GetDialogue().UnloadAll();
}

void DialogueRunner::Stop() {
    CancelWaits();
    IsDialogueRunning = false;
    GetDialogue().Stop();
}

void DialogueRunner::ResetAll() {
    Stop();
    Clear();
    // Can be used directly from here on, as Stop has gone through GetDialogue and made the
    // dialogue if there was none.
    dialogue->Stop();
    variableStorage->ResetToDefaults();
    // "wait" goes with the tables, and comes back only with a new dialogue.
    commandHandlers.clear();
    blockingCommandHandlers.clear();
    strings.clear();
    dialogue->UnloadAll();
}

// "wait" is an ordinary table entry: if the game registers that name before the dialogue is made,
// its handler stays and this one is refused with a logged error.
void DialogueRunner::AddBuiltInCommands() {
    AddCommandHandler(
        "wait", BlockingCommandHandler([this](const std::vector<std::string>& words, std::function<void()> onComplete) {
            Command_wait(words, std::move(onComplete));
        }));
}

void DialogueRunner::AddCommandHandler(const std::string& commandName, CommandHandler handler) {
    // A name may be in one of the two tables only. DispatchToRegistered looks in commandHandlers
    // first, so a blocking handler of the same name would never be reached.
    if (commandHandlers.contains(commandName) || blockingCommandHandlers.contains(commandName)) {
        base::Log::Error("Cannot add a command handler for " + commandName + ": one already exists");
        return;
    }
    commandHandlers.emplace(commandName, std::move(handler));
}

void DialogueRunner::AddCommandHandler(const std::string& commandName, BlockingCommandHandler handler) {
    if (commandHandlers.contains(commandName) || blockingCommandHandlers.contains(commandName)) {
        base::Log::Error("Cannot add a command handler for " + commandName + ": one already exists");
        return;
    }
    blockingCommandHandlers.emplace(commandName, std::move(handler));
}

void DialogueRunner::RemoveCommandHandler(const std::string& commandName) {
    commandHandlers.erase(commandName);
    blockingCommandHandlers.erase(commandName);
}

void DialogueRunner::AddFunction(const std::string& name, int parameterCount, ReturningFunction implementation) {
    Library& library = GetDialogue().library;
    // The held function stays; to replace it, call RemoveFunction first.
    if (library.FunctionExists(name)) return;
    library.RegisterFunction(name, parameterCount, std::move(implementation));
}

void DialogueRunner::AddFunction(const std::string& name, int parameterCount, Function implementation) {
    Library& library = GetDialogue().library;
    if (library.FunctionExists(name)) {
        base::Log::Error("Cannot add function " + name + " one already exists");
        return;
    }
    library.RegisterFunction(name, parameterCount, std::move(implementation));
}

void DialogueRunner::RemoveFunction(const std::string& name) {
    GetDialogue().library.DeregisterFunction(name);
}

void DialogueRunner::ContinueDialogue() {
    // Tells DispatchToRegistered that a blocking handler completed before it returned.
    wasCompleteCalled = true;
    GetDialogue().Continue();
}

std::optional<std::string> DialogueRunner::GetLocalisedTextForLine(const Line& line) {
    const auto found = strings.find(line.ID);
    if (found == strings.end()) return std::nullopt;
    std::string text;
    if (OverrideTextForLine) {
        // The override takes the place of marker substitution: it receives the table's text with
        // the markers still in it and has to fill them itself. Format functions are expanded
        // afterwards in both cases.
        text = OverrideTextForLine(line, found->second);
    } else {
        text = Dialogue::SubstituteMarkers(found->second, line.Substitutions);
    }
    return Dialogue::ExpandFormatFunctions(std::move(text), textLanguage);
}

std::vector<std::string> DialogueRunner::UpcomingTexts(int count) {
    std::vector<std::string> texts;
    // Looking ahead does not make a dialogue; without one there are no upcoming lines.
    if (!dialogue) return texts;
    for (const std::string& id : dialogue->Machine().UpcomingLines(count)) {
        if (const auto found = strings.find(id); found != strings.end()) texts.push_back(found->second);
    }
    return texts;
}

HandlerExecutionType DialogueRunner::DispatchCommand(const Command& command) {
    // Cleared before any handler runs, or a completion from an earlier step would pass for this
    // command's own.
    wasCompleteCalled = false;
    if (auto answer = DispatchToRegistered(command)) return *answer;
    if (auto answer = DispatchToSceneObjects(command)) return *answer;
    return dialogueUI->RunCommand(command, ContinueAction());
}

std::optional<HandlerExecutionType> DialogueRunner::DispatchToRegistered(const Command& command) {
    // Repeated blanks are dropped here: "wait  2" gives the name "wait" and the words {"2"}. An
    // empty command matches nothing and falls through to the presenter.
    std::vector<std::string> words = base::Split(command.Text, ' ', base::Pieces::SkipEmpty);
    if (words.empty()) return std::nullopt;
    const std::string name = words.front();
    words.erase(words.begin());
    if (const auto found = commandHandlers.find(name); found != commandHandlers.end()) {
        const CommandHandler handler = found->second;  // a copy: the handler may remove itself
        handler(words.empty() ? std::nullopt : std::optional(std::move(words)));
        return HandlerExecutionType::ContinueExecution;
    }
    if (const auto found = blockingCommandHandlers.find(name); found != blockingCommandHandlers.end()) {
        const BlockingCommandHandler handler = found->second;
        handler(words, ContinueAction());
        // A handler that has already completed must not pause the dialogue, since no later call
        // would resume it.
        return wasCompleteCalled ? HandlerExecutionType::ContinueExecution : HandlerExecutionType::PauseExecution;
    }
    return std::nullopt;
}

std::optional<HandlerExecutionType> DialogueRunner::DispatchToSceneObjects(const Command& command) {
    // Reads "show lamp left" as command "show", object "lamp" and parameters {"left"}. Empty
    // pieces count, so a doubled blank after "lamp" gives two parameters, the first empty, and can
    // change which methods fit.
    const std::vector<std::string> words = base::Split(command.Text, ' ', base::Pieces::KeepEmpty);
    if (words.size() < 2) return std::nullopt;
    engine::Object* object = FindSceneObject(words[1]);
    if (object == nullptr) return std::nullopt;
    const std::vector<std::string> parameters(words.begin() + 2, words.end());

    using Parameters = VrellCommandAttribute::Parameters;
    // Count mismatches are held back and logged only if no method ran, since another component may
    // fit the same command.
    std::vector<std::pair<std::string, int>> unfit;  // method name, parameter count
    int ran = 0;
    bool blocking = false;
    for (std::size_t i = 0; i < object->ComponentCount(); ++i) {
        auto* target = dynamic_cast<VrellCommandTarget*>(&object->ComponentAt(i));
        if (target == nullptr) continue;
        auto& component = object->ComponentAt(i);
        for (VrellCommandAttribute& method : target->VrellCommands()) {
            if (method.CommandString != words[0]) continue;
            if (method.parameters == Parameters::Other) {
                base::Log::Error(base::Format(
                    "Method \"{0}\" wants to respond to Vrell command \"{1}\", but not all of its parameters are "
                    "strings!",
                    method.methodName, words[0]));
                continue;
            }
            if (method.parameters == Parameters::Strings &&
                method.parameterCount != static_cast<int>(parameters.size())) {
                unfit.emplace_back(method.methodName, method.parameterCount);
                continue;
            }
            ++ran;
            if (auto routine = method.method(parameters)) {
                blocking = true;
                // The routine runs on the component that owns the method, not on the runner, and
                // the dialogue stays paused until it ends.
                component.StartRoutine(CR_RunCommandRoutine(std::move(*routine), ContinueAction()));
            }
        }
    }
    if (ran == 0) {
        for (const auto& [methodName, parameterCount] : unfit) {
            base::Log::Error(base::Format(
                "Method \"{0}\" wants to respond to Vrell command \"{1}\", but it has a different number of "
                "parameters ({2}) to those provided ({3}), or is not a string array!",
                methodName, words[0], parameterCount, parameters.size()));
        }
        // Nothing ran, so the command goes on to the presenter even after errors were logged.
        return std::nullopt;
    }
    if (ran > 1) {
        base::Log::Warning(base::Format(
            "The command \"{0}\" found {1} targets. You should only have one - check your scripts.", words[0], ran));
    }
    return blocking ? HandlerExecutionType::PauseExecution : HandlerExecutionType::ContinueExecution;
}

// Both parameters are taken by value so that the coroutine's frame owns them; references could
// dangle once the caller returns.
engine::Routine DialogueRunner::CR_RunCommandRoutine(engine::Routine routine, std::function<void()> onComplete) {
    co_await std::move(routine);
    onComplete();
}

std::function<void()> DialogueRunner::ContinueAction() {
    // A completion handed out before the dialogue was stopped or started again does nothing: it would continue
    // a dialogue that has ended, or skip a step of the one that runs now. The runner's own reference tells when
    // the completion outlives the runner.
    return [runner = engine::Ref<DialogueRunner>(this), stamp = generation] {
        // A completion stamped 3 does nothing once StartDialogue or Stop has moved the generation
        // to 4.
        if (runner && runner->generation == stamp) runner->RunGuarded([&runner] { runner->ContinueDialogue(); });
    };
}

// The guard has to run the step before it returns, because a step may refer to locals of its
// caller.
void DialogueRunner::RunGuarded(const std::function<void()>& step) {
    if (continueGuard) {
        continueGuard(step);
    } else {
        step();
    }
}

void DialogueRunner::Command_wait(const std::vector<std::string>& words, std::function<void()> onComplete) {
    if (words.size() != 1) {
        base::Log::Error("<<wait>> command expects one parameter.");
        // A malformed wait completes at once, so the script goes on without a pause instead of
        // hanging.
        onComplete();
        return;
    }
    const std::optional<double> seconds = ReadDuration(words[0]);
    if (!seconds) {
        base::Log::Error("<<wait>> failed to parse duration " + words[0]);
        onComplete();
        return;
    }
    const std::uint64_t ticket = nextWaitTicket++;
    // Listed before the routine starts, so that CR_Wait finds its entry whenever it ends. The
    // handle is filled in by ticket, not by position: the entry may be gone, or others added, by
    // the time StartRoutine returns.
    pendingWaits.push_back({ticket, {}});
    const engine::RoutineHandle handle = StartRoutine(CR_Wait(*seconds, std::move(onComplete), ticket));
    for (PendingWait& pending : pendingWaits) {
        if (pending.ticket == ticket) pending.routine = handle;
    }
}

engine::Routine DialogueRunner::CR_Wait(double seconds, std::function<void()> onComplete, std::uint64_t ticket) {
    co_await engine::Seconds(seconds);
    // Removed before completing, because the continued script may reach CancelWaits, which would
    // otherwise stop the very routine that is running.
    std::erase_if(pendingWaits, [ticket](const PendingWait& pending) { return pending.ticket == ticket; });
    onComplete();
}

void DialogueRunner::CancelWaits() {
    // A wait that outlived the dialogue it paused would continue whatever runs by then; so would any other
    // completion handed out so far.
    ++generation;
    std::vector<PendingWait> cancelled;
    // The list is emptied before any routine is stopped, so the loop walks a copy that nothing
    // else can change.
    cancelled.swap(pendingWaits);
    for (const PendingWait& pending : cancelled) {
        // The handle is still empty if the wait is cancelled from within its own StartRoutine
        // call; its outdated completion then does nothing.
        if (pending.routine) StopRoutine(pending.routine);
    }
}

}  // namespace dialogue
