// The scene component that the story player talks to. It owns one dialogue wired to the presenter, the variable
// storage and the tables of command handlers and functions that the game registers; it loads script assets with
// their string tables, dispatches every command, runs the built-in command "wait", and builds the display text
// of every line from its string table, its substitutions, an optional override hook and the format functions.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "dialogue/Dialogue.h"
#include "dialogue/VrellProgram.h"
#include "dialogue/runner/DialogueUIBehaviour.h"
#include "dialogue/runner/VariableStorageBehaviour.h"
#include "engine/scene/Component.h"
#include "engine/scene/Event.h"
#include "engine/scene/Ref.h"

namespace dialogue {

class DialogueRunner : public engine::Component, public ILineLocalisationProvider {
public:
    // A command that completes when the call returns; the words after the first, nothing for a one-word command.
    using CommandHandler = std::function<void(const std::optional<std::vector<std::string>>& words)>;
    // A command that completes when it calls its completion action; the words after the first (empty, not
    // nothing, for a one-word command).
    using BlockingCommandHandler = std::function<void(const std::vector<std::string>& words, std::function<void()>)>;
    using CB_OverrideTextForLine = std::function<std::string(const Line& line, const std::string& baseText)>;

    DialogueRunner();
    ~DialogueRunner() override;

    // Set in the scene.
    std::vector<std::shared_ptr<const VrellProgram>> vrellScripts;
    std::string textLanguage = "en";
    engine::Ref<VariableStorageBehaviour> variableStorage;
    engine::Ref<DialogueUIBehaviour> dialogueUI;
    std::string startNode = std::string(Dialogue::DEFAULT_START);
    bool startAutomatically = true;

    bool IsDialogueRunning = false;
    engine::Event<const std::string&> onNodeStart;
    engine::Event<const std::string&> onNodeComplete;
    engine::Event<> onDialogueComplete;
    CB_OverrideTextForLine OverrideTextForLine;
    // When set, every continuation the runner makes (a line's or a command's completion, the end of a wait or of a
    // scene object's routine, a choice) runs through it: the presenter's place to catch what the script does next.
    std::function<void(const std::function<void()>& step)> continueGuard;

    // Made on first use, which also registers "wait" and reads the string tables of vrellScripts.
    Dialogue& GetDialogue();
    std::optional<std::string> CurrentNodeName();

    // Merges the asset's program into the dialogue's, then adds its string table; a failed merge adds no strings.
    void Add(const VrellProgram& asset);
    void AddStringTable(const VrellProgram& asset);
    void StartDialogue() { StartDialogue(startNode); }
    void StartDialogue(const std::string& nodeName);
    void ResetDialogue();
    void Clear();
    void Stop();
    void ResetAll();
    // The runner's own commands ("wait"), which ResetAll takes away with the rest of the tables; a caller that
    // reuses the runner after a reset adds them again.
    void AddBuiltInCommands();
    bool NodeExists(std::string_view nodeName) { return GetDialogue().NodeExists(nodeName); }
    std::optional<std::vector<std::string>> GetTagsForNode(std::string_view nodeName) {
        return GetDialogue().GetTagsForNode(nodeName);
    }

    void AddCommandHandler(const std::string& commandName, CommandHandler handler);
    void AddCommandHandler(const std::string& commandName, BlockingCommandHandler handler);
    void RemoveCommandHandler(const std::string& commandName);

    // A function returning a datum keeps the first registration silently; one without a result logs.
    void AddFunction(const std::string& name, int parameterCount, ReturningFunction implementation);
    void AddFunction(const std::string& name, int parameterCount, Function implementation);
    template <class F>
    requires(!std::is_same_v<std::decay_t<F>, ReturningFunction> &&
             !std::is_same_v<std::decay_t<F>, Function>) void AddFunction(const std::string& name, int parameterCount,
                                                                          F implementation) {
        if constexpr (std::is_void_v<std::invoke_result_t<F, Arguments>>) {
            AddFunction(name, parameterCount, Function(std::move(implementation)));
        } else {
            AddFunction(name, parameterCount, ReturningFunction(std::move(implementation)));
        }
    }
    void RemoveFunction(const std::string& name);

    void ContinueDialogue();
    std::optional<std::string> GetLocalisedTextForLine(const Line& line) override;
    // The texts of the next lines the dialogue runs (VirtualMachine::UpcomingLines) as their table holds them,
    // markers and all; a line without a text is left out.
    std::vector<std::string> UpcomingTexts(int count);

    const StringTable& Strings() const { return strings; }
    // Waits of the built-in "wait" command still running; Stop, ResetAll and StartDialogue end them.
    std::size_t PendingWaits() const { return pendingWaits.size(); }

    void Bind(engine::Fields& fields) override;

protected:
    void Start() override;

private:
    class StorageLink;

    void MakeDialogue();
    HandlerExecutionType DispatchCommand(const Command& command);
    std::optional<HandlerExecutionType> DispatchToRegistered(const Command& command);
    std::optional<HandlerExecutionType> DispatchToSceneObjects(const Command& command);
    void Command_wait(const std::vector<std::string>& words, std::function<void()> onComplete);
    engine::Routine CR_Wait(double seconds, std::function<void()> onComplete, std::uint64_t ticket);
    engine::Routine CR_RunCommandRoutine(engine::Routine routine, std::function<void()> onComplete);
    // What lines, commands and their routines call when they are done.
    std::function<void()> ContinueAction();
    // Runs a continuation through continueGuard when one is set.
    void RunGuarded(const std::function<void()>& step);
    // Ends the waits, and makes every completion handed out so far do nothing.
    void CancelWaits();

    std::unique_ptr<StorageLink> storageLink;
    std::unique_ptr<Dialogue> dialogue;
    std::function<void(int)> selectAction;
    std::unordered_map<std::string, CommandHandler> commandHandlers;
    std::unordered_map<std::string, BlockingCommandHandler> blockingCommandHandlers;
    StringTable strings;
    bool wasCompleteCalled = false;
    struct PendingWait {
        std::uint64_t ticket;
        engine::RoutineHandle routine;
    };
    std::vector<PendingWait> pendingWaits;
    std::uint64_t nextWaitTicket = 1;
    std::uint64_t generation = 0;  // of the completions handed out; Stop, ResetAll and StartDialogue make a new one
};

}  // namespace dialogue
