// The romance of a season: affinity changes with their markers and sounds, couples, and the value functions
// that let a script read affinities and traits, rank characters, compare numbers and format names. Commands that
// change story state apply it in a replay too, so that a replayed episode ends with the same variables.

#include <algorithm>
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "avatars/cast/Marovans.h"
#include "base/Log.h"
#include "base/Text.h"
#include "core/app/App.h"
#include "core/audio/AudioManager.h"
#include "core/profile/Game.h"
#include "engine/motion/Particles.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "player/canvas/CommandWords.h"
#include "player/canvas/NarrativeCanvas.h"
#include "player/canvas/NarrativeStage.h"
#include "story/cast/NarrativeVarMarovan.h"
#include "story/popups/PopupCouple.h"
#include "story/stage/NarrativeDialogGroup.h"
#include "story/vars/NarrativeVarsRAM.h"

namespace core {

namespace {

using engine::Routine;
using engine::Seconds;

// A character placed for its marker settles first; a marker shows for a moment before the story goes on.
constexpr double AFTER_PLACING_SECONDS = 0.125;
constexpr double MARKER_SECONDS = 0.15;

// How an affinity change shows on stage.
struct AffinityLook {
    int amount;
    // A pointer to member: it names which template to take, and CR_React applies it to whichever
    // slot the character stands in.
    engine::Ref<engine::Object> NarrativeDialogGroup::*marker;
    std::string_view expression;
    // Only the start of the sound's name; the voice is added to it, as in "Affinity_One_Female".
    std::string_view sound;
};
// An amount without a row, such as 3, still changes the affinity but shows no marker or expression
// and plays no sound.
constexpr AffinityLook AFFINITY_LOOKS[] = {
    {1, &NarrativeDialogGroup::affinityPlus1, "HAPPY", "Affinity_One_"},
    {2, &NarrativeDialogGroup::affinityPlus2, "HAPPY", "Affinity_Two_"},
    {-1, &NarrativeDialogGroup::affinityMinus1, "SAD", "Affinity_Minus_One_"},
    {-2, &NarrativeDialogGroup::affinityMinus2, "SAD", "Affinity_Minus_Two_"},
};

// The reactions that "exploji" shows, with the marker of a small affinity gain.
constexpr std::string_view EXPLOJIS[] = {"STARSTRUCK", "HEARTEYES"};

bool IsShowFlag(const NarrativeCanvas::Words& words) {
    // The flag is the third word, and leaving it out means no. Case does not matter: "Show"
    // counts, "2" does not.
    if (words.size() < 3) {
        return false;
    }
    const std::string flag = base::ToLower(words[2]);
    return flag == "show" || flag == "true" || flag == "1" || flag == "yes";
}

// A character name as the story's commands take it: a "$" word stands for its variable, in lower case.
std::string ResolveName(NarrativeCanvas& canvas, std::string_view word) {
    // Without story variables the word is taken as written, only in lower case.
    return base::ToLower(canvas.varsRAM ? canvas.varsRAM->ReplaceVars(word) : std::string(word));
}

// The name also written in braces, "{$partner}", as "affinity" and "exploji" take it.
std::string ResolveBracedName(NarrativeCanvas& canvas, std::string_view word) {
    // The variable is replaced first and the braces come off its result. When RemoveBrackets gives
    // nothing the name is empty, so the lookups that follow decide what happens.
    return base::ToLower(canvas.RemoveBrackets(ResolveName(canvas, word)).value_or(""));
}

// The voice of a character's affinity sounds.
std::string Voice(NarrativeCanvas& canvas, const std::string& name) {
    const NarrativeVarMarovanPtr record = canvas.varsRAM ? canvas.varsRAM->GetMarovan(name) : nullptr;
    const dialogue::Value female = record ? record->GetTrait("female") : dialogue::Value();
    // A missing record and a trait that was never set both arrive here as null; either way the
    // sound still gets a voice.
    if (female.GetType() == dialogue::Value::Type::Null) {
        base::Log::Warning("Can get trait(female) from marovan:" + name);
        return "Female";
    }
    return female.AsBool() ? "Female" : "Male";
}

// A marker shows over the character: a copy of the slot's template under its affinity root.
engine::Object* ShowMarker(NarrativeDialogGroup& slot, const engine::Ref<engine::Object>& markerTemplate) {
    // Null tells CR_React that nothing was shown, so it skips the wait for the marker.
    if (!markerTemplate || !slot.affinityRoot) {
        return nullptr;
    }
    engine::Object& marker = engine::Instantiate(*markerTemplate, slot.affinityRoot.Get());
    // The template may be kept inactive in the slot, and its copy has to show all the same.
    marker.SetActive(true);
    return &marker;
}

// A marker that carries particles goes once they have all died out.
Routine CR_DestroyWhenSpent(engine::Ref<engine::Object> marker, engine::Ref<engine::motion::Particles> particles) {
    // Both references are tested again after each frame, as the objects behind them can go while
    // the routine waits.
    while (particles && particles->IsAlive()) {
        co_await engine::NextFrame();
    }
    if (marker) {
        engine::Destroy(*marker);
    }
}

// With its default null marker a reaction means there is nothing to show, and CR_React completes
// without any wait.
struct Reaction {
    engine::Ref<engine::Object> NarrativeDialogGroup::*marker = nullptr;
    std::string expression;
    std::string sound;
};

// Shows a reaction on the character's slot, placing the character first when asked, then completes.
Routine CR_React(NarrativeCanvas& canvas, engine::Ref<NarrativeDialogGroup> slot, bool placed, Reaction reaction,
                 NarrativeCanvas::Completion onComplete) {
    // Only a character just placed, with a marker to show, needs the time to settle. With both
    // waits the story is held for 0.125 + 0.15 = 0.275 seconds.
    if (placed && reaction.marker != nullptr) {
        co_await Seconds(AFTER_PLACING_SECONDS);
    }
    engine::Object* marker = nullptr;
    // A failure while showing is only logged, because the completion at the end must still run;
    // without it the story would stay on this command.
    try {
        // The slot is tested here, after the wait, since it may have gone in the meantime.
        if (slot && reaction.marker != nullptr) {
            marker = ShowMarker(*slot, (*slot).*reaction.marker);
            // "exploji" passes no expression, so the character's face stays as it is.
            if (!reaction.expression.empty()) {
                slot->SetMarovanExpression(reaction.expression, false);
            }
            // The sound does not depend on the marker: it plays even when the slot has no template
            // or root for one.
            AudioManager::Play(reaction.sound);
        }
        if (marker != nullptr) {
            if (auto* particles = marker->GetComponentInChildren<engine::motion::Particles>()) {
                // The cleanup runs as a routine of its own, so the story goes on after the short
                // wait while the particles are still dying out.
                canvas.StartRoutine(CR_DestroyWhenSpent(marker, particles));
            }
        }
    } catch (const std::exception& failure) {
        base::Log::Warning(std::string("Affinity marker not shown: ") + failure.what());
    }
    if (marker != nullptr) {
        co_await Seconds(MARKER_SECONDS);
    }
    onComplete();
}

// The character's slot for a reaction, placing the character when asked; then the reaction and the completion.
void React(NarrativeCanvas& canvas, const std::string& name, bool show, Reaction reaction,
           const NarrativeCanvas::Completion& onComplete) {
    // The commands pass a name they have already resolved; resolving it again leaves a plain
    // lower-case name as it is.
    const std::string onStage = ResolveName(canvas, name);
    NarrativeDialogGroup* slot = canvas.GetMarovanInGroup(onStage);
    bool placed = false;
    // Without the show flag a character who is off stage is not brought on; the command then
    // completes with no reaction.
    if (slot == nullptr && show) {
        slot = canvas.FindMarovanGroup(onStage, placed);
    }
    if (slot == nullptr) {
        onComplete();
        return;
    }
    StartOrComplete(canvas, CR_React(canvas, slot, placed, std::move(reaction), onComplete), onComplete);
}

// The records of two characters, for the comparisons.
struct RecordPair {
    NarrativeVarMarovanPtr a;
    NarrativeVarMarovanPtr b;
};
std::optional<RecordPair> RecordsOf(NarrativeCanvas& canvas, const std::string& a, const std::string& b) {
    if (!canvas.varsRAM) {
        return std::nullopt;
    }
    RecordPair pair{canvas.varsRAM->GetMarovan(a), canvas.varsRAM->GetMarovan(b)};
    // Both records or none: callers may use either pointer of a returned pair without testing it.
    if (!pair.a || !pair.b) {
        return std::nullopt;
    }
    return pair;
}

std::string Text(const dialogue::Value& value) {
    return value.AsString();
}

// The index of the greatest (or least) of the numbers.
std::size_t Extreme(dialogue::Arguments arguments, bool greatest, bool laterOnTie) {
    // Starts from the first number, so the list must not be empty. For the greatest of 4, 7, 7 the
    // result is index 2 when the later wins a tie, and 1 otherwise.
    std::size_t chosen = 0;
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        const float value = arguments[i].AsNumber();
        const float best = arguments[chosen].AsNumber();
        const bool better = greatest ? value > best : value < best;
        if (better || (laterOnTie && value == best)) {
            chosen = i;
        }
    }
    return chosen;
}

// One row describes one of the script functions Max2, Max3, Min2 and Min3, which differ only in
// these values. Their result is the position of the chosen number, counted from 0, not the number
// itself.
struct Comparison {
    std::size_t count;
    bool greatest;
    // Whether the later of two equal numbers is chosen ("min2" keeps the first).
    bool laterOnTie;
    // Returned when the comparison fails. It is also a valid position, so the script cannot tell a
    // failure from a real result.
    int onFailure;
    std::string_view chosenLog;
    std::string_view countWarning;
    std::string_view failureLog;
};
constexpr Comparison MAX2{2, true, true, 1, "Max2: ", "MAX2 - PARAMETERS LENGTH MUST BE 2: {0}", "MAX2 error"};
// On failure the maxima give their last position and the minima their first.
constexpr Comparison MAX3{3, true, true, 2, "Max3: ", "MAX3 - PARAMETERS LENGTH MUST BE 3: {0}", "MAX3 error"};
constexpr Comparison MIN2{2, false, false, 0, "Min2: ", "MIN2 - PARAMETERS LENGTH MUST BE 2: {0}", "MIN2 error"};
// Unlike MIN2 it takes the later of equal numbers: 2, 1, 1 gives position 2, while MIN2 gives 0
// for 1, 1.
constexpr Comparison MIN3{3, false, true, 0, "Min3: ", "MIN3 - PARAMETERS LENGTH MUST BE 3: {0}", "MIN3 error"};

dialogue::Datum Compare(dialogue::Arguments arguments, const Comparison& comparison) {
    try {
        // Too many arguments only bring a warning and the extra ones are ignored: MAX2 with 1, 2,
        // 9 compares 1 with 2 and gives 1. Too few throw into the handler below, which returns the
        // fallback.
        if (arguments.size() != comparison.count) {
            base::Log::Warning(comparison.countWarning, arguments.size());
            if (arguments.size() < comparison.count) {
                throw std::out_of_range("too few arguments");
            }
        }
        const std::size_t chosen =
            Extreme(arguments.first(comparison.count), comparison.greatest, comparison.laterOnTie);
        base::Log::Info(std::string(comparison.chosenLog) + Text(arguments[chosen]));
        return static_cast<int>(chosen);
    } catch (const std::exception&) {
        base::Log::Error(comparison.failureLog);
        return comparison.onFailure;
    }
}

// Links two characters in the story's variables, freeing their former partners; "couple" also names the
// player's partner in the profile.
enum class PlayerPartner { Set, Untouched };
void LinkCouple(NarrativeCanvas& canvas, const NarrativeCanvas::Words& words, PlayerPartner partner,
                std::string_view command, std::string_view logPattern) {
    // Returns without a log entry; the commands that call this still have to complete on their
    // own.
    if (words.size() < 2) {
        return;
    }
    try {
        const std::string a = ResolveName(canvas, words[0]);
        const std::string b = ResolveName(canvas, words[1]);
        // Null for "CoupleNoView", which skips the profile but still links the two in the story's
        // variables.
        Game* game = partner == PlayerPartner::Set ? Game::Instance() : nullptr;
        if (game != nullptr) {
            // Names come back from ResolveName in lower case, so "Player" in a script matches too.
            // A couple without the player sets no partner, yet the profile is saved all the same.
            if (a == "player") {
                game->PartnerSet(App::Book(), b);
            } else if (b == "player") {
                game->PartnerSet(App::Book(), a);
            }
            game->Save(false, true);
        }
        if (canvas.varsRAM) {
            canvas.varsRAM->SetStringTrait("couple", a, b);
        }
        // The pattern's {0} and {1} are the resolved names, not the script's words.
        base::Log::Info(logPattern, a, b);
    } catch (const std::exception& failure) {
        base::Log::Error("Invalid call to command: " + std::string(command) + " " + WordsAsJson(words) + "\n" +
                         failure.what());
    }
}

// Marks a character as out of any couple: "NONE" when uncoupled, "OUT" when gone from the season.
void MarkUncoupled(NarrativeCanvas& canvas, const NarrativeCanvas::Words& words, std::string_view mark,
                   std::string_view logPattern) {
    // With no name or no story variables nothing is marked, and the calling command completes as
    // usual.
    if (!words.empty() && canvas.varsRAM) {
        const std::string name = ResolveName(canvas, words[0]);
        canvas.varsRAM->SetStringTrait("couple", name, mark);
        base::Log::Info(logPattern, name);
    }
}

// A trait of a character's record; null, with the warning, for a character without one.
dialogue::Datum TraitOf(NarrativeCanvas& canvas, const std::string& name, const std::string& trait,
                        std::string_view notFound) {
    // Missing story variables end in the same warning as an unknown character, and the script gets
    // null.
    const NarrativeVarMarovanPtr record = canvas.varsRAM ? canvas.varsRAM->GetMarovan(name) : nullptr;
    if (!record) {
        base::Log::Warning(std::string(notFound) + name);
        return {};
    }
    return record->GetTrait(trait);
}

// Which of two characters has the greater (or lesser) affinity; null when either has no record.
dialogue::Datum ByAffinity(NarrativeCanvas& canvas, dialogue::Arguments arguments, bool greater,
                           std::string_view failurePattern) {
    // A missing argument becomes an empty name, so it is left to the record lookup to refuse it
    // and no separate count check is made.
    const std::string a = !arguments.empty() ? Text(arguments[0]) : "";
    const std::string b = arguments.size() > 1 ? Text(arguments[1]) : "";
    const auto records = RecordsOf(canvas, a, b);
    if (!records) {
        base::Log::Error(failurePattern, a, b);
        return {};
    }
    // On a tie the lesser is the first name, the greater the second.
    const bool first =
        greater ? records->a->affinity > records->b->affinity : records->a->affinity <= records->b->affinity;
    // With an affinity of 4 each, MinAffinity gives the first name and MaxAffinity the second, so
    // the two calls still split the pair. The name is returned as the script passed it, not as the
    // record spells it.
    return first ? a : b;
}

}  // namespace

// ---- Commands

void NarrativeCanvas::Command_ResetAffinity(const Words& /*words*/, Completion onComplete) {
    // Changes no affinity; it only completes, so that a script using the command goes on.
    onComplete();
}

void NarrativeCanvas::Command_Affinity(const Words& words, Completion onComplete) {
    // The words are the name, the amount and, optionally, the flag that brings an absent character
    // on stage.
    if (words.size() < 2) {
        base::Log::Warning("Invalid call to command: Affinity " + WordsAsJson(words));
        onComplete();
        return;
    }
    try {
        const std::string name = ResolveBracedName(*this, words[0]);
        // "+2" reads as 2. Text that is no whole number counts as 0, which adds nothing and
        // matches no look.
        const int amount = WholeNumber(words[1]).value_or(0);
        const std::string voice = Voice(*this, name);
        if (varsRAM) {
            varsRAM->AddTrait("affinity", name, amount);
        }
        // The affinity has been changed by now; a replay leaves out only what would show on stage.
        if (InReplay()) {
            onComplete();
            return;
        }
        Reaction reaction;
        for (const auto& look : AFFINITY_LOOKS) {
            // The amount has to match exactly. For -2 and a female character the reaction is the
            // minus-two marker, "SAD" and "Affinity_Minus_Two_Female".
            if (look.amount == amount) {
                reaction = {look.marker, std::string(look.expression), std::string(look.sound) + voice};
            }
        }
        // The completion is passed on without being moved, because the handler below needs it if
        // this throws.
        React(*this, name, IsShowFlag(words), std::move(reaction), onComplete);
    } catch (const std::exception& failure) {
        base::Log::Error("Invalid call to command: Affinity " + WordsAsJson(words) + "\n" + failure.what());
        onComplete();
    }
}

void NarrativeCanvas::Command_Explojis(const Words& words, Completion onComplete) {
    // This command changes no story state, so a replay can skip it before even looking at the
    // words.
    if (InReplay()) {
        onComplete();
        return;
    }
    if (words.size() < 2) {
        base::Log::Warning("Invalid call to command: Exploji " + WordsAsJson(words));
        onComplete();
        return;
    }
    try {
        const std::string name = ResolveBracedName(*this, words[0]);
        const std::string voice = Voice(*this, name);
        Reaction reaction;
        // The word is compared as written, so "hearteyes" does not match. An unknown reaction
        // shows nothing, but with the flag set the character is still brought on stage.
        if (std::find(std::begin(EXPLOJIS), std::end(EXPLOJIS), words[1]) != std::end(EXPLOJIS)) {
            reaction = {&NarrativeDialogGroup::affinityPlus1, "", "Affinity_One_" + voice};
        }
        React(*this, name, IsShowFlag(words), std::move(reaction), onComplete);
    } catch (const std::exception& failure) {
        base::Log::Error("Invalid call to command: Exploji " + WordsAsJson(words) + "\n" + failure.what());
        onComplete();
    }
}

void NarrativeCanvas::Command_Couple(const Words& words, Completion onComplete) {
    // Comes before the replay test, so a replayed episode links the couple as well and leaves out
    // only the popup.
    LinkCouple(*this, words, PlayerPartner::Set, "Couple", "<b><color=pink>COUPLE</color></b> {0} + {1}");
    // The count is tested again because LinkCouple returns nothing that tells whether it had both
    // names.
    if (words.size() < 2 || InReplay()) {
        onComplete();
        return;
    }
    // The completion is handed over to the popup, so this command must not call it as well.
    PopupCouple::Show(sharedParams.bookKey, ResolveName(*this, words[0]), ResolveName(*this, words[1]),
                      std::move(onComplete));
}

void NarrativeCanvas::Command_CoupleNoView(const Words& words, Completion onComplete) {
    LinkCouple(*this, words, PlayerPartner::Untouched, "CoupleNoView",
               "<b><color=pink>COUPLE NO VIEW</color></b> {0} + {1}");
    onComplete();
}

void NarrativeCanvas::Command_Uncouple(const Words& words, Completion onComplete) {
    MarkUncoupled(*this, words, "NONE", "<b><color=pink>UNCOUPLE</color></b> {0}");
    onComplete();
}

void NarrativeCanvas::Command_Leave(const Words& words, Completion onComplete) {
    MarkUncoupled(*this, words, "OUT", "<b><color=pink>LEAVE</color></b> {0}");
    onComplete();
}

// ---- Functions

dialogue::Datum NarrativeCanvas::Function_Trait(dialogue::Arguments arguments) {
    if (arguments.size() < 2) {
        return {};
    }
    // The script gives the trait first and the character second, the reverse of what TraitOf
    // takes.
    return TraitOf(*this, Text(arguments[1]), Text(arguments[0]), "! Marovan not found:");
}

dialogue::Datum NarrativeCanvas::Function_TraitAffinity(dialogue::Arguments arguments) {
    if (arguments.empty()) {
        return {};
    }
    return TraitOf(*this, Text(arguments[0]), "affinity", "! TraitAffinity Marovan not found:");
}

dialogue::Datum NarrativeCanvas::Function_MinAffinity(dialogue::Arguments arguments) {
    return ByAffinity(*this, arguments, false, "MinAffinity - Error getting marovans {0},{1}.");
}

dialogue::Datum NarrativeCanvas::Function_MaxAffinity(dialogue::Arguments arguments) {
    return ByAffinity(*this, arguments, true, "MaxAffinity - Error getting marovans {0},{1}.");
}

dialogue::Datum NarrativeCanvas::Function_AffinityEX(dialogue::Arguments arguments) {
    base::Log::Info("AffinityEX Start...");
    // The first argument is the rank, read as text; the rest are names, with an optional "not"
    // among them.
    const std::optional<int> rank = arguments.empty() ? std::nullopt : WholeNumber(Text(arguments[0]));
    if (!rank) {
        base::Log::Warning("AffinityEX - The rank is no whole number: " +
                           (arguments.empty() ? std::string("none") : Text(arguments[0])));
        return {};
    }
    std::vector<NarrativeVarMarovanPtr> ranked;
    bool adding = true;
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        const std::string word = Text(arguments[i]);
        if (base::EqualsIgnoreCase(word, "not")) {
            // From here on each name is taken off the list, and nothing switches back to adding.
            // The words "ana", "leo", "not", "leo" leave only "ana".
            adding = false;
            continue;
        }
        const NarrativeVarMarovanPtr record = varsRAM ? varsRAM->GetMarovan(word) : nullptr;
        // A record without a definition is left out too, since the logs and the result read the
        // name from it.
        if (!record || !record->definition) {
            base::Log::Warning("AffinityEX - Error getting marovan: " + word);
            continue;
        }
        const std::string upper = base::ToUpper(record->definition->name);
        if (adding) {
            // A name given twice is ranked twice, and a later removal takes off one of the two.
            ranked.push_back(record);
            base::Log::Info(" + " + upper);
        } else if (const auto found = std::find(ranked.begin(), ranked.end(), record); found != ranked.end()) {
            ranked.erase(found);
            base::Log::Info(" - " + upper);
        }
    }
    // Must come before the ranking below: with no entries the upper bound of the clamp would be
    // -1, under its lower bound of 0.
    if (ranked.empty()) {
        base::Log::Warning("AffinityEX - No character left to rank");
        return {};
    }
    // Highest affinity first. The sort is stable, so characters with equal affinity keep the order
    // in which the script named them.
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const auto& a, const auto& b) { return a->affinity > b->affinity; });
    for (std::size_t i = 0; i < ranked.size(); ++i) {
        base::Log::Info(std::to_string(i + 1) + ". " + ranked[i]->definition->name + " = " +
                        std::to_string(ranked[i]->affinity));
    }
    const auto count = static_cast<long long>(ranked.size());
    // With three characters, rank 1 gives index 0 and rank -1 gives 3 - 1 = 2, the lowest
    // affinity. Ranks out of range go to the nearest end: 0 becomes -1 and then 0, while 9 becomes
    // 8 and then 2. The sums are made in long long, so even the smallest int does not overflow.
    const long long index = std::clamp(*rank >= 0 ? *rank - 1LL : count + *rank, 0LL, count - 1);
    const std::string result = ranked[static_cast<std::size_t>(index)]->definition->name;
    base::Log::Info("AffinityEX Result: " + result);
    return result;
}

dialogue::Datum NarrativeCanvas::Function_HashTag(dialogue::Arguments arguments) {
    // Without an argument the result is a lone coloured "#".
    return "<color=#6767ff>#" + (arguments.empty() ? std::string() : Text(arguments[0])) + "</color>";
}

dialogue::Datum NarrativeCanvas::Function_Name(dialogue::Arguments arguments) {
    // The warning appears for no argument as well as for several. Several do not stop the
    // function, which goes on with the first; none gives null.
    if (arguments.size() != 1) {
        base::Log::Warning("FUNCTION_NAME: Too many parameters, should be 1");
    }
    if (arguments.empty()) {
        return {};
    }
    try {
        std::vector<std::string> words = base::Split(Text(arguments[0]), ' ');
        for (auto& word : words) {
            // The word is lowered first so that capitals inside it go too: "ANA maria" becomes
            // "Ana Maria".
            word = base::UpperFirst(base::ToLower(word));
        }
        const std::string result = base::Join(words, " ");
        base::Log::Warning(result);
        return result;
    } catch (const std::exception&) {
        // When the formatting fails the script gets its own value back unchanged.
        return arguments[0];
    }
}

dialogue::Datum NarrativeCanvas::Function_Max3(dialogue::Arguments arguments) {
    // 3, 8, 5 gives 1, the position of the 8.
    return Compare(arguments, MAX3);
}

dialogue::Datum NarrativeCanvas::Function_Max2(dialogue::Arguments arguments) {
    return Compare(arguments, MAX2);
}

dialogue::Datum NarrativeCanvas::Function_Min3(dialogue::Arguments arguments) {
    return Compare(arguments, MIN3);
}

dialogue::Datum NarrativeCanvas::Function_Min2(dialogue::Arguments arguments) {
    // 4, 4 gives 0, the first of the two, where Max2 gives 1.
    return Compare(arguments, MIN2);
}

}  // namespace core
