// The scripts' vocabulary: every command and function name a story may use, with the story player's method that
// serves it, in the order they are registered at each episode start.
#include <variant>

#include "player/canvas/NarrativeCanvas.h"

namespace core {

namespace {

using Blocking = void (NarrativeCanvas::*)(const NarrativeCanvas::Words&, NarrativeCanvas::Completion);
using NonBlocking = void (NarrativeCanvas::*)(const NarrativeCanvas::OptionalWords&);
struct Function {
    int argumentCount;  // -1 for any number
    dialogue::Datum (NarrativeCanvas::*call)(dialogue::Arguments);
};

}  // namespace

struct NarrativeCanvas::CommandEntry {
    std::string_view name;
    std::variant<Blocking, NonBlocking, Function> handler;
};

namespace {

using Entry = NarrativeCanvas::CommandEntry;

const Entry FLOW[] = {
    {"delayMS", &NarrativeCanvas::Command_Delay},
    {"exit", &NarrativeCanvas::Command_Exit},
    {"pushNetwork", &NarrativeCanvas::Command_PushNetwork},
    {"popNetwork", &NarrativeCanvas::Command_PopNetwork},
};

// Every group in registration order.
const std::span<const Entry> GROUPS[] = {FLOW};

NarrativeCanvas::VocabularyEntry Describe(const Entry& entry) {
    using Kind = NarrativeCanvas::VocabularyEntry::Kind;
    if (const auto* function = std::get_if<Function>(&entry.handler)) {
        return {entry.name, Kind::Function, function->argumentCount};
    }
    return {entry.name, std::holds_alternative<Blocking>(entry.handler) ? Kind::Blocking : Kind::NonBlocking, 0};
}

}  // namespace

std::vector<NarrativeCanvas::VocabularyEntry> NarrativeCanvas::Vocabulary() {
    std::vector<VocabularyEntry> names;
    for (const std::span<const Entry> group : GROUPS) {
        for (const Entry& entry : group) {
            names.push_back(Describe(entry));
        }
    }
    return names;
}

void NarrativeCanvas::RegisterCommands() {
    RegisterCommands_Traits();
    RegisterCommands_Misc();
    RegisterCommands_Villa();
    RegisterCommands_GraphicButtons();
    RegisterCommands_Avatars();
    RegisterCommands_Flow();
    RegisterCommands_S5();
    RegisterCommands_S6();
    RegisterCommands_S7();
}

void NarrativeCanvas::RegisterCommands_Traits() {}

void NarrativeCanvas::RegisterCommands_Misc() {}

void NarrativeCanvas::RegisterCommands_Villa() {}

// The picture choices come with their own screen, which this build does not have yet.
void NarrativeCanvas::RegisterCommands_GraphicButtons() {}

void NarrativeCanvas::RegisterCommands_Avatars() {}

void NarrativeCanvas::RegisterCommands_Flow() {
    RegisterGroup(FLOW);
}

void NarrativeCanvas::RegisterCommands_S5() {}

// The outfit previews come with the wardrobe in the story, which this build does not have yet.
void NarrativeCanvas::RegisterCommands_S6() {}

void NarrativeCanvas::RegisterCommands_S7() {}

void NarrativeCanvas::RegisterGroup(std::span<const CommandEntry> group) {
    for (const Entry& entry : group) {
        const std::string name(entry.name);
        if (const auto* blocking = std::get_if<Blocking>(&entry.handler)) {
            vrellRunner->AddCommandHandler(
                name, dialogue::DialogueRunner::BlockingCommandHandler(
                          [this, call = *blocking](const Words& words, std::function<void()> onComplete) {
                              (this->*call)(words, Guarded(std::move(onComplete)));
                          }));
        } else if (const auto* nonBlocking = std::get_if<NonBlocking>(&entry.handler)) {
            vrellRunner->AddCommandHandler(
                name, dialogue::DialogueRunner::CommandHandler(
                          [this, call = *nonBlocking](const OptionalWords& words) { (this->*call)(words); }));
        } else {
            const Function function = std::get<Function>(entry.handler);
            vrellRunner->AddFunction(
                name, function.argumentCount,
                dialogue::ReturningFunction(
                    [this, call = function.call](dialogue::Arguments arguments) { return (this->*call)(arguments); }));
        }
    }
}

}  // namespace core
