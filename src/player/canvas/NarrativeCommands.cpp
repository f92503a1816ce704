// The scripts' vocabulary: every command and function name a story may use, with the story player's method that
// serves it, in the order they are registered at each episode start.
#include <variant>

#include "player/canvas/NarrativeCanvas.h"

namespace core {

namespace {

using Blocking = void (NarrativeCanvas::*)(const NarrativeCanvas::Words&, NarrativeCanvas::Completion);
using NonBlocking = void (NarrativeCanvas::*)(const NarrativeCanvas::OptionalWords&);
// The variant's third alternative: a name used inside a script expression, whose result goes back
// to the script, where the other two alternatives return nothing.
struct Function {
    int argumentCount;  // -1 for any number
    // A pointer to member, so it is called on the canvas that registered it; one method may serve
    // two names, as Function_PremiumOutfit does for "premiumOutfit" with one argument and
    // "dressClass" with any number.
    dialogue::Datum (NarrativeCanvas::*call)(dialogue::Arguments);
};

}  // namespace

// One row of the tables below. A row doesn't say its kind: the signature of the method it points
// to picks the alternative. Command_ItemShop takes only OptionalWords, so its row holds a
// NonBlocking; giving it a Completion parameter as well would turn the same row into a blocking
// command with no change to the table.
struct NarrativeCanvas::CommandEntry {
    // A view without ownership. The tables fill it from string literals, which live as long as the
    // program, so the names handed out by Vocabulary stay valid.
    std::string_view name;
    std::variant<Blocking, NonBlocking, Function> handler;
};

namespace {

using Entry = NarrativeCanvas::CommandEntry;

// Registered by the set-up itself, before the groups.
const Entry INITIALIZE[] = {
    {"scene", &NarrativeCanvas::Command_Scene},
    {"sceneFlash", &NarrativeCanvas::Command_SceneFlash},
    {"sceneDress", &NarrativeCanvas::Command_SceneDress},
    {"actor", &NarrativeCanvas::Command_Actor},
    {"showtop", &NarrativeCanvas::Command_ShowTop7},
    {"marovanIntro", &NarrativeCanvas::Command_MarovanIntro},
    {"couple", &NarrativeCanvas::Command_Couple},
    {"coupleNoView", &NarrativeCanvas::Command_CoupleNoView},
    {"uncouple", &NarrativeCanvas::Command_Uncouple},
    {"leave", &NarrativeCanvas::Command_Leave},
    {"goout", &NarrativeCanvas::Command_Goout},
    {"closet", &NarrativeCanvas::Command_Closet},
    {"hideText", &NarrativeCanvas::Command_HideText},
    {"hidePanel", &NarrativeCanvas::Command_HidePanel},
    {"lights", &NarrativeCanvas::Command_Lights},
    {"switchView", &NarrativeCanvas::Command_SwitchView},
    {"quest", &NarrativeCanvas::Command_CheckQuest},
    {"FTUE", &NarrativeCanvas::Command_CheckFTUE},
    {"premiumOutfit", Function{1, &NarrativeCanvas::Function_PremiumOutfit}},
    {"dressClass", Function{-1, &NarrativeCanvas::Function_PremiumOutfit}},
    {"cutscene", &NarrativeCanvas::Command_CutScene},
};

// Affinity and the traits.
const Entry TRAITS[] = {
    {"resetAffinity", &NarrativeCanvas::Command_ResetAffinity},
    {"affinity", &NarrativeCanvas::Command_Affinity},
    {"exploji", &NarrativeCanvas::Command_Explojis},
    {"trait", Function{2, &NarrativeCanvas::Function_Trait}},
    {"traitAffinity", Function{1, &NarrativeCanvas::Function_TraitAffinity}},
    {"minAffinity", Function{2, &NarrativeCanvas::Function_MinAffinity}},
    {"maxAffinity", Function{2, &NarrativeCanvas::Function_MaxAffinity}},
    {"affinityEX", Function{-1, &NarrativeCanvas::Function_AffinityEX}},
};

// Texts and numbers, the log and naming things.
const Entry MISC[] = {
    {"hashtag", Function{1, &NarrativeCanvas::Function_HashTag}},
    {"name", Function{1, &NarrativeCanvas::Function_Name}},
    {"max3", Function{3, &NarrativeCanvas::Function_Max3}},
    {"max2", Function{2, &NarrativeCanvas::Function_Max2}},
    {"min3", Function{3, &NarrativeCanvas::Function_Min3}},
    {"min2", Function{2, &NarrativeCanvas::Function_Min2}},
    {"log", &NarrativeCanvas::Command_Log},
    {"objectName", &NarrativeCanvas::Command_ObjectName},
    {"itemShop", &NarrativeCanvas::Command_ItemShop},
};

// How the next option set is offered.
const Entry VILLA[] = {
    {"optionGroup", &NarrativeCanvas::Command_OptionGroup},
    {"optionPrices", &NarrativeCanvas::Command_OptionPrices},
    {"openVilla", &NarrativeCanvas::Command_OpenVilla},
};

// The next option set as a picture choice.
const Entry GRAPHIC_BUTTONS[] = {
    {"graphicButtons", &NarrativeCanvas::Command_GraphicButtons},
};

// The cast's looks and expressions.
const Entry AVATARS[] = {
    {"setExpression", &NarrativeCanvas::Command_SetExpression},
    {"actorDress", &NarrativeCanvas::Command_ActorDress},
    {"actorSceneSkin", &NarrativeCanvas::Command_ActorSceneSkin},
    {"playerDress", &NarrativeCanvas::Command_PlayerDress},
    {"playerExp", &NarrativeCanvas::Command_PlayerExp},
    {"topExp", &NarrativeCanvas::Command_TopExp},
    {"groupSceneOverlay", &NarrativeCanvas::Command_GroupSceneOverlay},
    {"groupSceneWear", &NarrativeCanvas::Command_GroupSceneWear},
};

// Waits, the end of the episode, and leaving for another node and coming back.
const Entry FLOW[] = {
    {"delayMS", &NarrativeCanvas::Command_Delay},
    {"exit", &NarrativeCanvas::Command_Exit},
    {"pushNetwork", &NarrativeCanvas::Command_PushNetwork},
    {"popNetwork", &NarrativeCanvas::Command_PopNetwork},
};

// The narrator's night background.
const Entry S5[] = {
    {"narratorBackground", &NarrativeCanvas::Command_NarratorBackground},
};

// The outfit previews and what the player wears.
const Entry S6[] = {
    {"tryOutfit_start", &NarrativeCanvas::Command_TryOutfit},
    {"tryOutfit_end", &NarrativeCanvas::Command_TryOutfitEnd},
    {"tryOutfit_zoom", &NarrativeCanvas::Command_TryOutfitZoom},
    {"dressUsed", &NarrativeCanvas::Command_DressUsed},
    {"getPlayerEyeColour", Function{-1, &NarrativeCanvas::Function_GetPlayerEyeColour}},
    {"getPlayerDressColour", Function{-1, &NarrativeCanvas::Function_GetPlayerDressColour}},
};

// Keeping a character's slot, and the sounds.
const Entry S7[] = {
    {"lock", &NarrativeCanvas::Command_ActorLock},
    {"playSound", &NarrativeCanvas::Command_PlaySound},
    {"playMusic", &NarrativeCanvas::Command_PlayMusic},
};

// Every group in registration order.
const std::span<const Entry> GROUPS[] = {INITIALIZE, TRAITS, MISC, VILLA, GRAPHIC_BUTTONS, AVATARS, FLOW, S5, S6, S7};

// Turns a row into its public description, leaving out the method pointer. The argument count has
// a meaning for functions alone: "trait" gives Function with 2, "dressClass" Function with -1, and
// "itemShop" gives NonBlocking with a plain 0.
NarrativeCanvas::VocabularyEntry Describe(const Entry& entry) {
    using Kind = NarrativeCanvas::VocabularyEntry::Kind;
    if (const auto* function = std::get_if<Function>(&entry.handler)) {
        return {entry.name, Kind::Function, function->argumentCount};
    }
    return {entry.name, std::holds_alternative<Blocking>(entry.handler) ? Kind::Blocking : Kind::NonBlocking, 0};
}

}  // namespace

// Reads nothing but the tables, with no need of the runner. GROUPS and RegisterCommands are two
// separate lists of the same groups: a new group has to be entered in both, at the same place, or
// the vocabulary told here would differ from what the runner accepts.
std::vector<NarrativeCanvas::VocabularyEntry> NarrativeCanvas::Vocabulary() {
    std::vector<VocabularyEntry> names;
    for (const std::span<const Entry> group : GROUPS) {
        for (const Entry& entry : group) {
            names.push_back(Describe(entry));
        }
    }
    return names;
}

// Needs vrellRunner to be set already, since RegisterGroup uses it for every row. The calls follow
// the order of GROUPS, which is what makes the order of Vocabulary the true order of registration.
void NarrativeCanvas::RegisterCommands() {
    // This group has no method of its own, unlike the nine that follow.
    RegisterGroup(INITIALIZE);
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

// Like the other group methods below, only ties a table to RegisterGroup; new names of a group go
// into its table and need no change here.
void NarrativeCanvas::RegisterCommands_Traits() {
    RegisterGroup(TRAITS);
}

void NarrativeCanvas::RegisterCommands_Misc() {
    RegisterGroup(MISC);
}

void NarrativeCanvas::RegisterCommands_Villa() {
    RegisterGroup(VILLA);
}

void NarrativeCanvas::RegisterCommands_GraphicButtons() {
    RegisterGroup(GRAPHIC_BUTTONS);
}

void NarrativeCanvas::RegisterCommands_Avatars() {
    RegisterGroup(AVATARS);
}

void NarrativeCanvas::RegisterCommands_Flow() {
    RegisterGroup(FLOW);
}

void NarrativeCanvas::RegisterCommands_S5() {
    RegisterGroup(S5);
}

void NarrativeCanvas::RegisterCommands_S6() {
    RegisterGroup(S6);
}

void NarrativeCanvas::RegisterCommands_S7() {
    RegisterGroup(S7);
}

// Unwraps each row and gives the runner a closure of the matching kind. The closures hold this
// canvas as a plain pointer, so the runner must not call them once the canvas is gone.
void NarrativeCanvas::RegisterGroup(std::span<const CommandEntry> group) {
    for (const Entry& entry : group) {
        // The row holds only a view, so the runner is given a string of its own.
        const std::string name(entry.name);
        if (const auto* blocking = std::get_if<Blocking>(&entry.handler)) {
            // The story stands still until the method calls the completion it was handed. A
            // blocking command therefore has to call it on every path, early returns included, or
            // the episode stops there. The method pointer is copied into the closure, which keeps
            // no tie to the row.
            vrellRunner->AddCommandHandler(
                name, dialogue::DialogueRunner::BlockingCommandHandler(
                          [this, call = *blocking](const Words& words, std::function<void()> onComplete) {
                              (this->*call)(words, std::move(onComplete));
                          }));
        } else if (const auto* nonBlocking = std::get_if<NonBlocking>(&entry.handler)) {
            // No completion is passed: the dialogue goes on as soon as the method returns, even if
            // the method has started a routine. The words are optional, so a method has to check
            // for their absence before it reads them, as Command_ItemShop does.
            vrellRunner->AddCommandHandler(
                name, dialogue::DialogueRunner::CommandHandler(
                          [this, call = *nonBlocking](const OptionalWords& words) { (this->*call)(words); }));
        } else {
            // The only alternative left after the two tests above, so this get finds what it asks
            // for.
            const Function function = std::get<Function>(entry.handler);
            // The count goes along with the closure, with -1 for a function that takes any number;
            // such a function has to look at how many arguments it was given.
            vrellRunner->AddFunction(
                name, function.argumentCount,
                dialogue::ReturningFunction(
                    [this, call = function.call](dialogue::Arguments arguments) { return (this->*call)(arguments); }));
        }
    }
}

}  // namespace core
