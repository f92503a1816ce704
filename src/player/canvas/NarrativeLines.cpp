// The story player's lines: the text of a line is completed (substitutions, story variables, the player's gender
// form, line breaks), its header picks the speaker slot and the expression, the speaker is placed on the stage
// (the two cast places, the off-screen voices, the fixed slots and the top bar of portraits for those who left a
// cast place), and the text is typed one character per frame until a tap shows the rest or continues.
#include <algorithm>
#include <array>
#include <exception>

#include "avatars/cast/Marovans.h"
#include "avatars/closet/ClosetExtMethods.h"
#include "avatars/layered/Character.h"
#include "avatars/scene/SceneSkinManager.h"
#include "avatars/skeletal/AvatarMarovan.h"
#include "base/Log.h"
#include "base/Text.h"
#include "core/app/App.h"
#include "core/profile/Game.h"
#include "core/util/Util.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/ui/SpriteLibrary.h"
#include "engine/ui/Text.h"
#include "player/canvas/NarrativeCanvas.h"
#include "player/canvas/NarrativeStage.h"
#include "services/analytics/Analytics.h"
#include "story/stage/NarrativeDialogGroup.h"
#include "story/stage/NarrativeDialogSnapshot.h"
#include "story/stage/NarrativeOption.h"
#include "story/vars/NarrativeVarsRAM.h"

namespace core {

namespace {

constexpr std::string_view IDLE = "IDLE";
constexpr std::string_view NARRATOR_KEY = "narrator";
// Parts the two forms of a text, the male one first: "He waits$$She waits".
constexpr std::string_view GENDER_SEPARATOR = "$$";
// Written in a script where a colon must survive the cut at colons. "10(MC)30" is shown as
// "10:30", while a plain "10:30" after the header would come out as "10: 30".
constexpr std::string_view UNSPLIT_COLON = "(MC)";
constexpr std::string_view VARIABLE_OPENING = "{$";
// Bounds the loop of ReplaceVars: a variable whose value holds its own opening mark would
// otherwise be inserted forever.
constexpr int MOST_INSERTIONS = 10;
constexpr float EXTRA_DELAY_WITH_HIDDEN_TOP_BAR = 0.1f;
constexpr float SHORTEST_DELAY = 0.01f;
constexpr double AFFINITY_EFFECT_DESTROY_SECONDS = 0.1;
constexpr std::string_view CLONE_SUFFIX = "(Clone)";
// How many lines ahead the figures about to come on are read: their pictures decode on other threads in a few
// frames, and a player takes a few seconds over a line.
constexpr int ENTRANCES_AHEAD = 3;
// The longest a line waits for its newcomer's pictures to be decoded.
constexpr double ENTRANCE_PICTURES_LONGEST_SECONDS = 1;

// The portrait places a character leaving a cast place takes, first free first: the middle one, then outwards on
// the side of the place it left.
constexpr std::array<int, 6> PORTRAITS_FROM_FIRST_PLACE = {2, 1, 0, 3, 4, 5};
// The mirror image of the order above: from the middle to the right first, then the places on the
// left.
constexpr std::array<int, 6> PORTRAITS_FROM_SECOND_PLACE = {2, 3, 4, 5, 1, 0};
constexpr std::size_t WIDE_TOP_BAR = 7;

// The off-screen voice a line's expression names.
std::size_t OffScreenIndex(std::string_view expression) {
    // The first match wins: "outscreencenter" gives 1, "outscreenleft" gives 2, and a plain
    // "outscreen" gives 0.
    if (base::Contains(expression, "center")) {
        return 1;
    }
    if (base::Contains(expression, "left")) {
        return 2;
    }
    return 0;
}

bool Shown(const engine::Ref<engine::Object>& object) {
    return object && object->ActiveSelf();
}

// A line's text cut at its colons: the header, then the pieces of the body.
struct SplitLine {
    std::vector<std::string> pieces;

    explicit SplitLine(std::string_view text) : pieces(base::Split(text, ':')) {}
    // One colon is enough for a header, even one with nothing before it; the caller deals with the
    // empty key.
    bool HasHeader() const { return pieces.size() >= 2; }
    // The body keeps its further colons, one blank after each.
    std::string Body() const {
        if (!HasHeader()) {
            return std::string(base::Trim(pieces.front()));
        }
        std::string body(base::Trim(pieces[1]));
        // "me: Note: at 10:30" has four pieces, and the body becomes "Note: at 10: 30".
        for (std::size_t i = 2; i < pieces.size(); ++i) {
            body += ": ";
            body += base::Trim(pieces[i]);
        }
        return body;
    }
};

}  // namespace

// ---- Text completion

std::string NarrativeCanvas::MyOverrideTextForLine(const dialogue::Line& line, const std::string& baseText) {
    // Fills the numbered marks of a line: "{0}" takes the first substitution, "{1}" the second. A
    // substitution that names a cast member is shown as that member's name with a capital first
    // letter; anything else goes in unchanged.
    std::string text = baseText;
    const Marovans* cast = Marovans::Instance();
    for (std::size_t k = 0; k < line.Substitutions.size(); ++k) {
        const std::string& substitution = line.Substitutions[k];
        std::string shown = substitution;
        if (cast != nullptr) {
            if (const MarovanPtr member = cast->GetByNameNoLog(substitution)) {
                shown = Util::MakeFirstLetterUpperCase(member->name);
            }
        }
        text = base::ReplaceAll(text, "{" + std::to_string(k) + "}", shown);
    }
    return text;
}

// Puts the story's variables into a text, then turns each "|" into a line break. With storageForm
// set, the result also passes through varsRAM for the marks it knows. Without a variable storage
// the marks stay as written, but the line breaks are still made.
std::string NarrativeCanvas::ReplaceVars(std::string_view text, bool storageForm) {
    if (text.empty()) {
        return std::string(text);
    }
    std::string result(text);
    dialogue::VariableStorageBehaviour* storage = vrellRunner ? vrellRunner->variableStorage.Get() : nullptr;
    for (int insertion = 0; insertion < MOST_INSERTIONS && storage != nullptr; ++insertion) {
        const std::size_t opening = result.find(VARIABLE_OPENING);
        if (opening == std::string::npos) {
            break;
        }
        const std::size_t closing = result.find('}', opening);
        // An opening mark that is never closed ends the search and stays in the text.
        if (closing == std::string::npos) {
            break;
        }
        // In "Hi {$name}!" the opening is at 3 and the closing at 9, so the five characters from 4
        // are taken: "$name". The dollar sign stays, being part of the name the storage is asked
        // for.
        const std::string name = result.substr(opening + 1, closing - opening - 1);
        std::string value = storage->GetValue(name).AsString();
        // A value may be the key of a translated text; the player then sees the translation, not
        // the key.
        if (App::HasTextKey(value)) {
            value = App::T(value);
        }
        // Replaces every mark of this name at once, so the limit on insertions counts rounds, not
        // marks. The next search starts from the beginning and so also finds a mark brought in by
        // the value.
        result = base::ReplaceAll(result, "{" + name + "}", value);
    }
    // After the variables, so that a bar inside a value breaks the line too.
    result = base::ReplaceAll(result, "|", "\n");
    if (storageForm && varsRAM) {
        result = varsRAM->ReplaceVars(result);
    }
    return result;
}

// Gives what ReplaceVars gives with storageForm set: the story's variables first, then the marks
// known to varsRAM.
std::string NarrativeCanvas::ReplaceVarsEX(std::string_view text) {
    if (text.empty()) {
        return std::string(text);
    }
    std::string result = ReplaceVars(text, false);
    return varsRAM ? varsRAM->ReplaceVars(result) : result;
}

std::string NarrativeCanvas::GetTextByGenre(std::string_view text) {
    try {
        // Empty forms are dropped, so "$$She waits" has a single form, shown to every player. A
        // text with no form left at all is returned as it came.
        const std::vector<std::string> forms = base::Split(base::Trim(text), GENDER_SEPARATOR, base::Pieces::SkipEmpty);
        if (forms.empty()) {
            return std::string(text);
        }
        if (forms.size() == 1) {
            return forms.front();
        }
        // Of two or more forms only the first two count. Should reading the variable throw, the
        // handler below returns the whole text, separators included.
        return varsRAM->GetValueNoLog("$MALE").AsBool() ? forms[0] : forms[1];
    } catch (const std::exception& error) {
        base::Log::Warning("Gender form not chosen: " + std::string(error.what()));
        return std::string(text);
    }
}

// Resolves a command's word written in braces: the text between them goes through varsRAM. A word
// without both braces comes back unchanged, and an absent word stays absent.
std::optional<std::string> NarrativeCanvas::RemoveBrackets(std::optional<std::string_view> text) {
    if (!text) {
        return std::nullopt;
    }
    try {
        // The length is tested first, because front and back may not be asked of an empty text.
        if (text->size() >= 2 && text->front() == '{' && text->back() == '}') {
            return varsRAM->ReplaceVars(text->substr(1, text->size() - 2));
        }
    } catch (const std::exception& error) {
        base::Log::Warning("Command word not resolved: " + std::string(error.what()));
    }
    return std::string(*text);
}

// ---- Pending expressions

void NarrativeCanvas::pushPendingExpression(std::string_view name, std::string_view expression) {
    if (name.empty()) {
        return;
    }
    try {
        // The name is stored in lower case and the latest expression replaces an earlier one, so
        // at most one waits for each character.
        pendingExpressions.insert_or_assign(base::ToLower(name), std::string(expression));
    } catch (const std::exception& error) {
        base::Log::Warning("NARRATIVE WARNING: Unable to set expression {0}", error.what());
    }
}

// Takes the waiting expression and leaves the default in its place instead of removing the entry.
// With "happy" waiting and "IDLE" as default, the first call gives "happy" and the next "IDLE". A
// name never pushed gives IDLE whatever the default is.
std::string NarrativeCanvas::popPendingExpression(std::string_view name, std::string_view defaultExpression) {
    if (name.empty()) {
        return std::string(IDLE);
    }
    const auto found = pendingExpressions.find(base::ToLower(name));
    if (found == pendingExpressions.end()) {
        return std::string(IDLE);
    }
    return std::exchange(found->second, std::string(defaultExpression));
}

// ---- The line header

NarrativeCanvas::TalkHeader NarrativeCanvas::ParseMarovanTalkHeader(std::string_view header) {
    // "Ana_Happy" gives the key "ana" and the expression "happy"; with three pieces the last one
    // is the expression, and with more there is none. All is in lower case, as the slot searches
    // and the fixed keys expect.
    const std::vector<std::string> pieces = base::Split(base::ToLower(header), '_');
    TalkHeader talk;
    talk.key = pieces.front();
    if (pieces.size() == 2) {
        talk.expression = pieces[1];
    } else if (pieces.size() == 3) {
        talk.expression = pieces[2];
    }
    // Looks at every piece after the key, and the first flag found ends the search, so a header
    // sets thinking or noName but not both.
    for (std::size_t i = 1; i < pieces.size(); ++i) {
        if (pieces[i] == "thinking") {
            talk.thinking = true;
            break;
        }
        if (pieces[i] == "noname") {
            talk.noName = true;
            break;
        }
    }
    return talk;
}

// ---- Speaker placement

bool NarrativeCanvas::PrepareDialogGroup(NarrativeDialogGroup* group) {
    // Read before currentGroup changes, as the result tells whether the line moves to another
    // slot.
    NarrativeDialogGroup* previous = currentGroup.Get();
    // No slot means the narrator. CR_TextWritting relies on this for lines without a header and
    // for speakers that found no place.
    currentGroup = group != nullptr ? engine::Ref<NarrativeDialogGroup>(group) : groupNarrator;
    NarrativeDialogGroup* current = currentGroup.Get();
    // The current slot is left out, so a speaker who goes on talking doesn't have the text taken
    // down between two lines.
    const auto hideText = [current](const engine::Ref<NarrativeDialogGroup>& slot) {
        if (slot && slot.Get() != current) {
            slot->ShowText(false);
        }
    };
    hideText(groupNarrator);
    hideText(groupPlayer);
    hideText(groupSVText);
    std::ranges::for_each(groupOutscreens, hideText);
    std::ranges::for_each(groupMarovans, hideText);
    return previous != current;
}

// Only the name asked for is lowered here; the match works because the slots are given their names
// in lower case.
NarrativeDialogGroup* NarrativeCanvas::GetMarovanInGroup(std::string_view name) {
    const std::string key = base::ToLower(name);
    for (const engine::Ref<NarrativeDialogGroup>& slot : groupMarovans) {
        if (slot && slot->GetMarovan() == key) {
            return slot.Get();
        }
    }
    return nullptr;
}

// For callers that don't need to know whether somebody had to leave.
NarrativeDialogGroup* NarrativeCanvas::FindMarovanGroup(std::string_view name, bool& newGroup) {
    bool replaceGroup = false;
    return FindMarovanGroup(name, newGroup, replaceGroup);
}

// Tries three things in order: the place the character already holds, the first empty place, and
// last the place of somebody who has to leave. newGroup tells that the character has just come on,
// replaceGroup that another gave way. The result is null when the stage lacks its two places, even
// though both flags are then set.
NarrativeDialogGroup* NarrativeCanvas::FindMarovanGroup(std::string_view name, bool& newGroup, bool& replaceGroup) {
    newGroup = false;
    replaceGroup = false;
    const std::string key = base::ToLower(name);
    if (NarrativeDialogGroup* holding = GetMarovanInGroup(key)) {
        return holding;
    }
    for (const engine::Ref<NarrativeDialogGroup>& slot : groupMarovans) {
        if (slot && slot->IsEmpty()) {
            EnterEmptyPlace(*slot, key);
            newGroup = true;
            return slot.Get();
        }
    }
    newGroup = true;
    replaceGroup = true;
    return ReplaceMarovan(key);
}

void NarrativeCanvas::EnterEmptyPlace(NarrativeDialogGroup& slot, const std::string& key) {
    // The delay is picked up by CR_TextWritting, which holds the text back while the newcomer
    // appears.
    if (slot.SetMarovan(key, sceneDress)) {
        delayText = DELAY_TEXT_AFTER_NEW_MAROVAN;
    }
    try {
        // Somebody coming back on stage must not show in the top bar as well. The search ends at
        // the first match because FNC_AddMarovanSnapshot gives a character no second portrait.
        for (const engine::Ref<NarrativeDialogSnapshot>& portrait : groupSnapshot) {
            if (portrait && portrait->GetMarovan() && base::EqualsIgnoreCase(*portrait->GetMarovan(), key)) {
                // A portrait leaves at once; one on a hidden bar has no clock to run its leaving on.
                if (portrait->IsActiveAndEnabled()) {
                    portrait->StartRoutine(portrait->CR_Goout());
                } else {
                    portrait->ReleaseNow();
                }
                break;
            }
        }
    } catch (const std::exception& error) {
        base::Log::Warning("Portrait not taken down: " + std::string(error.what()));
    }
}

NarrativeDialogGroup* NarrativeCanvas::ReplaceMarovan(std::string_view name) {
    // Checked here because ReplacedPlace uses both places without testing them.
    if (groupMarovans.size() < 2 || !groupMarovans[0] || !groupMarovans[1]) {
        base::Log::Error("The stage has no two cast places to replace a character in");
        return nullptr;
    }
    const std::string key = base::ToLower(name);
    const int index = ReplacedPlace();
    NarrativeDialogGroup& slot = *groupMarovans[static_cast<std::size_t>(index)];
    // Read before Replace writes the new name over it; the leaving character still needs a
    // portrait below.
    const std::optional<std::string> leaving = slot.GetMarovan();
    AvatarExpresion expression = slot.GetCurrentExpression();
    // A character coming back from the top bar keeps the expression of the portrait; otherwise the
    // one showing in the place is passed on.
    if (const NarrativeDialogSnapshot* portrait = FindMarovanAtTop(key)) {
        expression = Util::StringToExpression(portrait->currentExpression);
    }
    slot.Replace(key, sceneDress, expression);
    // The bar's state has to be read before the next line turns it on, or the extra time for a bar
    // just appearing would never be added.
    delayText = DELAY_TEXT_AFTER_REPLACE_MAROVAN + (Shown(topMarovansBar) ? 0 : EXTRA_DELAY_WITH_HIDDEN_TOP_BAR);
    SetActive(topMarovansBar, true);
    // The newcomer's portrait is cleared and the leaving character gets one, on the side of the
    // place that was left.
    FNC_AddMarovanSnapshot(key, leaving, index);
    return &slot;
}

// A locked place is kept and the other one gives way. With both locked the first test decides and
// the first place goes. With neither locked, the one filled earlier goes: spawnTS 40 and 25 give
// the second place, and equal values the first.
int NarrativeCanvas::ReplacedPlace() const {
    const NarrativeDialogGroup& first = *groupMarovans[0];
    const NarrativeDialogGroup& second = *groupMarovans[1];
    if (second.locked) {
        return 0;
    }
    if (first.locked) {
        return 1;
    }
    return second.spawnTS < first.spawnTS ? 1 : 0;
}

// Like FindMarovanGroup, but for a place named by its index. A character already on stage stays
// where it is, whatever index is asked for, and an index without a place falls back to the usual
// search.
NarrativeDialogGroup* NarrativeCanvas::ReplaceMarovanGroup(int index, std::string_view name, bool& newGroup,
                                                           bool& replaceGroup) {
    newGroup = false;
    replaceGroup = false;
    const std::string key = base::ToLower(name);
    if (NarrativeDialogGroup* holding = GetMarovanInGroup(key)) {
        return holding;
    }
    if (index < 0 || static_cast<std::size_t>(index) >= groupMarovans.size() ||
        !groupMarovans[static_cast<std::size_t>(index)]) {
        base::Log::Warning("No cast place " + std::to_string(index) + " for " + key + "; it takes any place");
        return FindMarovanGroup(key, newGroup, replaceGroup);
    }
    NarrativeDialogGroup& slot = *groupMarovans[static_cast<std::size_t>(index)];
    if (!slot.IsEmpty()) {
        // Makes this place look like the oldest, so that ReplacedPlace picks it while neither
        // place is locked and the other has a later time.
        slot.spawnTS = 0;
        newGroup = true;
        replaceGroup = true;
        return ReplaceMarovan(key);
    }
    EnterEmptyPlace(slot, key);
    newGroup = true;
    return &slot;
}

// ---- The top bar

void NarrativeCanvas::FNC_AddMarovanSnapshot(std::optional<std::string> down, std::optional<std::string> up,
                                             int slotIndex) {
    // The order belongs to the place being left: for index 0 the middle portrait and then those to
    // its left, for any other index those to its right.
    std::vector<int> order =
        slotIndex == 0 ? std::vector<int>(PORTRAITS_FROM_FIRST_PLACE.begin(), PORTRAITS_FROM_FIRST_PLACE.end())
                       : std::vector<int>(PORTRAITS_FROM_SECOND_PLACE.begin(), PORTRAITS_FROM_SECOND_PLACE.end());
    // Only a bar of seven has a portrait with index 6; it is tried last from either side.
    if (groupSnapshot.size() == WIDE_TOP_BAR) {
        order.push_back(static_cast<int>(WIDE_TOP_BAR) - 1);
    }
    // Clears the portrait of the character coming down to the stage, if it has one.
    if (down) {
        if (NarrativeDialogSnapshot* showing = FindMarovanAtTop(*down)) {
            showing->SetMarovan(App::Book(), std::nullopt, sceneDress);
        }
    }
    // Nobody leaves, or the one who leaves is in the bar already: a second portrait would show the
    // same character twice.
    if (!up || FindMarovanAtTop(*up) != nullptr) {
        return;
    }
    // Takes the first empty portrait in that order. When none is free, the character leaves the
    // stage without a portrait, and nobody is pushed out of the bar.
    for (const int place : order) {
        if (static_cast<std::size_t>(place) >= groupSnapshot.size()) {
            continue;
        }
        const engine::Ref<NarrativeDialogSnapshot>& portrait = groupSnapshot[static_cast<std::size_t>(place)];
        if (portrait && portrait->IsEmpty()) {
            portrait->Init(App::Book(), *up, sceneDress);
            return;
        }
    }
}

// The same work as a routine, for callers that start or await one; it ends without waiting a
// frame.
engine::Routine NarrativeCanvas::CR_AddMarovanSnapshot(std::optional<std::string> down, std::optional<std::string> up,
                                                       int slotIndex) {
    FNC_AddMarovanSnapshot(std::move(down), std::move(up), slotIndex);
    co_return;
}

void NarrativeCanvas::InsertInSnapshotGroup(std::string_view name) {
    SetActive(topMarovansBar, true);
    // Nobody comes down to the stage here, and index 0 makes the search start in the middle and go
    // left.
    FNC_AddMarovanSnapshot(std::nullopt, base::ToLower(name), 0);
}

NarrativeDialogSnapshot* NarrativeCanvas::FindMarovanAtTop(std::string_view name) {
    for (const engine::Ref<NarrativeDialogSnapshot>& portrait : groupSnapshot) {
        // Compares without regard to case, so a name may be passed as a script wrote it.
        if (portrait && portrait->GetMarovan() && base::EqualsIgnoreCase(*portrait->GetMarovan(), name)) {
            return portrait.Get();
        }
    }
    return nullptr;
}

void NarrativeCanvas::RemoveAffinityGFX() {
    try {
        for (std::size_t i = 0; i < 2 && i < groupMarovans.size(); ++i) {
            const engine::Ref<NarrativeDialogGroup>& slot = groupMarovans[i];
            if (!slot || !slot->affinityRoot) {
                continue;
            }
            for (const engine::Ref<engine::Object>& effect : slot->affinityRoot->Children()) {
                // Only children named as clones are removed; anything else under the root belongs
                // to the slot and stays.
                if (effect && base::EndsWith(effect->Name(), CLONE_SUFFIX)) {
                    base::Log::Info("Affinity effect removed: " + effect->Name());
                    engine::Destroy(*effect, AFFINITY_EFFECT_DESTROY_SECONDS);
                }
            }
        }
    } catch (const std::exception& error) {
        base::Log::Warning("Affinity effects not removed: " + std::string(error.what()));
    }
}

// Takes down who stands where and in which dress, for the record of each step. A missing or empty
// slot still adds an entry, with an empty name, so that an entry's position is always its slot's
// index.
StageCast NarrativeCanvas::CurrentStageCast() const {
    StageCast stage;
    const auto member = [](const engine::Ref<NarrativeDialogGroup>& slot) {
        if (!slot) {
            return StageCast::Member{};
        }
        return StageCast::Member{slot->GetMarovan().value_or(""), slot->GetDress()};
    };
    std::ranges::transform(groupMarovans, std::back_inserter(stage.onStage), member);
    std::ranges::transform(groupOutscreens, std::back_inserter(stage.offScreen), member);
    for (const engine::Ref<NarrativeDialogSnapshot>& portrait : groupSnapshot) {
        stage.portraits.push_back(portrait
                                      ? StageCast::Member{portrait->GetMarovan().value_or(""), portrait->GetDress()}
                                      : StageCast::Member{});
    }
    return stage;
}

// ---- Lines

dialogue::HandlerExecutionType NarrativeCanvas::RunLine(const dialogue::Line& line,
                                                        dialogue::ILineLocalisationProvider& localisationProvider,
                                                        std::function<void()> onLineComplete) {
    std::optional<std::string> text = localisationProvider.GetLocalisedTextForLine(line);
    if (!text) {
        base::Log::Warning("NARRATIVE WARNING: no text for line " + line.ID + "; it is shown empty");
        // An empty text lets the story go on through the usual path instead of stopping at a line
        // that can't be found.
        text.emplace();
    }
    // Comes before the replay test, so replayed lines pass through it too. The -1 says that this
    // step is a line and not a choice.
    runtimeProgress.OnRegisterRuntimeProgress(line.ID, *text, -1, CurrentStageCast());
    // A line taken by the replay is not shown, and the dialogue runs straight on. The completion
    // is only lent to this call, since the normal path below still has to move it into its
    // routine.
    if (RuntimeProgress_IsPlayingLine(line, onLineComplete)) {
        waitingForLineContinue = true;
        clickedContinue = false;
        return dialogue::HandlerExecutionType::ContinueExecution;
    }
    ReadAheadEntrances();
    StartRoutine(CR_RunLine(std::move(*text), std::move(onLineComplete)));
    // The runner waits until CR_RunLine calls the completion.
    return dialogue::HandlerExecutionType::PauseExecution;
}

void NarrativeCanvas::ReadAheadEntrances() {
    for (const std::string& upcoming :
         vrellRunner ? vrellRunner->UpcomingTexts(ENTRANCES_AHEAD) : std::vector<std::string>{}) {
        // Read as written: the story's variables may change before the line comes, and one not set yet would be
        // reported as missing. A speaker named by a variable is not read ahead.
        const SplitLine split(base::Trim(upcoming));
        if (!split.HasHeader() || base::Contains(split.pieces[0], "{")) {
            continue;
        }
        const TalkHeader header = ParseMarovanTalkHeader(split.pieces[0]);
        // Voices off stage, the fixed slots and characters already in a cast place bring on no new
        // figure, so nothing is read for them.
        const bool offStage = header.expression && base::Contains(*header.expression, "outscreen");
        if (!header.key.empty() && !base::Contains(header.key, " ") && !offStage && !FixedSpeakerSlot(header.key) &&
            GetMarovanInGroup(header.key) == nullptr) {
            ReadAheadFigure(header.key);
        }
    }
}

const NarrativeCanvas::FigureAhead& NarrativeCanvas::ReadAheadFigure(const std::string& key) {
    const AvatarDress dress = SceneSkinManager::GetSkinAsAvatarDress(key, sceneDress);
    // The dress is part of the key, because the same character needs other pictures in another
    // dress.
    const std::string figure = key + "." + std::string(base::EnumName(dress));
    auto known = figuresAhead.find(figure);
    // The lookup in the cast is done once for each figure. One without a template is kept as an
    // empty entry, so that it isn't looked up again at every line.
    if (known == figuresAhead.end()) {
        FigureAhead found;
        if (const auto cast = AvatarMarovan::CastTemplate(sharedParams.bookKey, key)) {
            found.pictures = Character::PicturesWorn(*cast, ClosetExtMethods::ToClosetSection(dress));
            found.pages = AvatarMarovan::PagesWorn(*cast, sharedParams.bookKey, key, dress);
        }
        known = figuresAhead.emplace(figure, std::move(found)).first;
    }
    // Asked for on every call, also for a figure already known; only the lists of names are
    // remembered, not whether the pictures are still loaded.
    if (engine::ui::SpriteLibrary* sprites = engine::ui::SpriteLibrary::CurrentOrNull()) {
        for (const std::string& picture : known->second.pictures) {
            sprites->Prefetch(picture);
        }
    }
    for (PageAhead& page : known->second.pages) {
        page.Read();
    }
    return known->second;
}

// One picture or page still being read is enough to keep the line waiting.
bool NarrativeCanvas::FigureAhead::Pending(engine::ui::SpriteLibrary& sprites) const {
    return std::ranges::any_of(pictures,
                               [&sprites](const std::string& picture) { return sprites.ReadingAhead(picture); }) ||
           std::ranges::any_of(pages, &PageAhead::Pending);
}

engine::Routine NarrativeCanvas::WaitForNewcomer(const std::string& key) {
    // A newcomer's pictures were read ahead a few lines back; the last may still be decoding.
    return WaitForPictures(
        [figure = ReadAheadFigure(key)](engine::ui::SpriteLibrary& sprites) { return figure.Pending(sprites); },
        ENTRANCE_PICTURES_LONGEST_SECONDS);
}

engine::Routine NarrativeCanvas::CR_RunLine(std::string text, std::function<void()> onLineComplete) {
    // Raised before the writer starts: CR_TextWritting lowers it when no slot can show the line,
    // and raising it afterwards could undo that and leave the story waiting.
    waitingForLineContinue = true;
    OnLineUpdate(std::move(text), nullptr, -1);
    // The line then doesn't wait for a tap, nor for its text to be typed out.
    if (debugAutoClick) {
        waitingForLineContinue = false;
    }
    co_await engine::Until([this] { return !waitingForLineContinue; });
    co_await engine::EndOfFrame();
    // Drops a tap left over from this line, which would otherwise cut short the typing of the
    // next.
    clickedContinue = false;
    ContinueGuarded(onLineComplete);
}

void NarrativeCanvas::OnLineUpdate(std::string text, std::function<void(int)> optionAction, int optionIndex) {
    // Only one writer may run: two would both change the visible characters and the current slot.
    if (textWriter) {
        StopRoutine(textWriter);
    }
    textWriter = StartRoutine(CR_TextWritting(std::move(text), std::move(optionAction), optionIndex));
}

// Shows one text from start to end: it finds the speaker's slot, waits for an entrance, types, and
// then raises the continue marker. The same path serves plain lines, with no action and index -1,
// and the player's chosen option, which is answered once its text is out.
engine::Routine NarrativeCanvas::CR_TextWritting(std::string text, std::function<void(int)> optionAction,
                                                 int optionIndex) {
    // Until this is set again, a tap can only finish the typing and not continue the story.
    lineRevealEnded = false;
    SetTimeScale(*this, debugFastMode ? FAST_MODE_TIME_SCALE : 1);
    bool newGroup = false;
    NarrativeDialogGroup* newSlot = nullptr;
    // The variables go in before the cut, so a speaker may be named by one: "{$who}: Hi" has its
    // header only after the replacement. For the same reason a colon inside a value cuts the text
    // too.
    SplitLine split(base::Trim(ReplaceVars(text, false)));
    if (split.HasHeader()) {
        ResetSpeakerScales();
        TalkHeader header = ParseMarovanTalkHeader(split.pieces[0]);
        // No character is named so: the narrator says the line as written, colon and all.
        if (header.key.empty() || base::Contains(header.key, " ")) {
            base::Log::Warning(header.key.empty()
                                   ? "NARRATIVE WARNING! Empty Marovan Key it's not valid! Default to NARRATOR"
                                   : "NARRATIVE WARNING! Marovan Key with spaces it's not valid! Default to NARRATOR");
            header.key = NARRATOR_KEY;
            // "Note to self: buy milk" has a key with spaces. The first piece goes back in front
            // of the body, so the narrator says the full sentence and not just "buy milk".
            split.pieces[1] = split.pieces[0] + ":" + split.pieces[1];
        }
        if (const std::optional<NarrativeDialogGroup*> fixed = FixedSpeakerSlot(header.key)) {
            newSlot = *fixed;
        } else {
            if (header.expression) {
                // Pushed before the place is looked for, because CastSlot takes it back for a
                // character that has just come on.
                pushPendingExpression(header.key, *header.expression);
            }
            if (header.expression && base::Contains(*header.expression, "outscreen")) {
                newSlot = OffScreenSlot(header);
            } else {
                // A character not yet on stage waits for its pictures, so that the figure doesn't
                // come on with parts missing. The place is chosen only after the wait, as the
                // stage may have changed by then.
                if (GetMarovanInGroup(header.key) == nullptr) {
                    co_await WaitForNewcomer(header.key);
                    if (currentGroup) {
                        co_await engine::EndOfFrame();
                        co_await engine::EndOfFrame();
                    }
                }
                newSlot = CastSlot(header, newGroup);
            }
        }
        if (newSlot != nullptr) {
            newSlot->SetMarovanExpression(header.expression.value_or(""), header.thinking);
            if (newSlot->nameGroup) {
                newSlot->nameGroup->SetActive(!header.noName);
            }
        }
    }
    PrepareDialogGroup(newSlot);
    CheckSwitchViewFocus();
    // Held by handle from here: the stage may change while the text waits and types.
    const engine::Ref<NarrativeDialogGroup> entering(newSlot);
    // The delay was set by EnterEmptyPlace or ReplaceMarovan. The bubble stays hidden while the
    // figure comes on.
    if (delayText > SHORTEST_DELAY) {
        if (entering) {
            entering->ShowTalk(false);
        }
        co_await engine::Seconds(delayText);
    }
    // Used up, so that the next line doesn't wait unless it brings on somebody itself.
    delayText = 0;
    // The colon mark is turned back last, when the text will not be cut again; earlier, its colon
    // would be taken for a separator.
    const std::string shown = base::ReplaceAll(GetTextByGenre(split.Body()), UNSPLIT_COLON, ":");
    const engine::Ref<NarrativeDialogGroup> current = currentGroup;
    // Without a slot the line counts as shown: both flags are released and the option is answered,
    // so the story goes on rather than waiting for a tap that could not be given.
    if (!current || !current->text) {
        base::Log::Error("The stage has no slot to show a line in: " + shown);
        lineRevealEnded = true;
        waitingForLineContinue = false;
        AnswerOption(optionAction, optionIndex);
        co_return;
    }
    current->BeforeTextWrite();
    SetActive(clickScreen, true);
    if (newGroup && entering) {
        entering->ShowTalk(false);
    }
    NotifyLine(*current);
    current->ShowTalk(true);
    current->text->SetText(shown);
    current->text->SetVisibleCharacters(1);
    // Counted in characters and not in bytes: "Olé" is three, though its UTF-8 form takes four
    // bytes.
    const int length = static_cast<int>(base::CodePointLength(shown));
    if (!debugFastMode) {
        for (int i = 0; i < length; ++i) {
            // Starting from 1, a text of three characters shows 2, 3 and 4, and so ends at the
            // same length plus one that is set below.
            current->text->SetVisibleCharacters(current->text->VisibleCharacters() + 1);
            // The tap is used up here: it shows the rest of the text, and another one is needed to
            // continue.
            if (clickedContinue) {
                clickedContinue = false;
                break;
            }
            co_await engine::NextFrame();
            // The slot may have been destroyed during the frame, so it is checked again before
            // each further use.
            if (!current || !current->text) {
                co_return;
            }
        }
    }
    // Reached after full typing, a tap or fast mode alike, and shows the whole text in each case.
    current->text->SetVisibleCharacters(length + 1);
    SetActive(current->continueItem, true);
    // Set together with the marker: OnClickContinue asks for both before it lets the line end.
    lineRevealEnded = true;
    AnswerOption(optionAction, optionIndex);
}

void NarrativeCanvas::AnswerOption(const std::function<void(int)>& optionAction, int optionIndex) {
    // A plain line has no action and index -1, and ends here without touching the option buttons.
    if (!optionAction || optionIndex < 0) {
        return;
    }
    // Cleared first: the answer may go straight on to the next option set, whose buttons must stay.
    waitingForOptionSelection = false;
    DeactivateOptionButtons();
    ContinueGuarded([&optionAction, optionIndex] { optionAction(optionIndex); });
}

// Puts the player, the two cast places and the off-screen voices back to scale 1 before each line
// with a header, so that scaling from an earlier line doesn't last. The narrator's slot is not
// touched.
void NarrativeCanvas::ResetSpeakerScales() {
    const auto reset = [](const engine::Ref<NarrativeDialogGroup>& slot) {
        if (slot) {
            slot->GetObject().GetTransform().SetLocalScale(1.f);
        }
    };
    reset(groupPlayer);
    for (std::size_t i = 0; i < 2 && i < groupMarovans.size(); ++i) {
        reset(groupMarovans[i]);
    }
    std::ranges::for_each(groupOutscreens, reset);
}

// Two kinds of nothing: no value means the key is not a fixed speaker and a cast place must be
// found, while a null pointer means the fixed slot is missing from the stage, and the line falls
// to the narrator. The keys are compared exactly, so they must come in lower case.
std::optional<NarrativeDialogGroup*> NarrativeCanvas::FixedSpeakerSlot(std::string_view key) const {
    if (key == "me" || key == "player") {
        return groupPlayer.Get();
    }
    if (key == "svtext") {
        return groupSVText.Get();
    }
    if (key == "text" || key == NARRATOR_KEY) {
        return groupNarrator.Get();
    }
    return std::nullopt;
}

NarrativeDialogGroup* NarrativeCanvas::OffScreenSlot(const TalkHeader& header) {
    const std::size_t index = OffScreenIndex(header.expression.value_or(""));
    // A stage without this voice gives null, and PrepareDialogGroup then lets the narrator say the
    // line.
    if (index >= groupOutscreens.size() || !groupOutscreens[index]) {
        base::Log::Warning("No off-screen voice " + std::to_string(index) + " for " + header.key);
        return nullptr;
    }
    NarrativeDialogGroup& slot = *groupOutscreens[index];
    slot.SetMarovanName(header.key);
    slot.ShowTalk(false);
    return &slot;
}

// Finds or makes the speaker's place on the cast. The header is changed as well: for a newcomer it
// receives the waiting expression, which the caller applies again from there.
NarrativeDialogGroup* NarrativeCanvas::CastSlot(TalkHeader& header, bool& newGroup) {
    NarrativeDialogGroup* slot = FindMarovanGroup(header.key, newGroup);
    if (slot == nullptr) {
        return nullptr;
    }
    // A speaker who goes on talking keeps the bubble; hiding it would make it blink between two
    // lines.
    if (slot != currentGroup.Get()) {
        slot->ShowTalk(false);
    }
    if (newGroup) {
        // For a line headed "ana_happy" this is the "happy" pushed just before; for a bare "ana"
        // it is what an earlier command or line left waiting, or IDLE. IDLE stays behind for the
        // next entrance.
        header.expression = popPendingExpression(header.key, IDLE);
        slot->SetMarovanExpression(*header.expression, false);
    }
    return slot;
}

void NarrativeCanvas::NotifyLine(const NarrativeDialogGroup& current) {
    const bool isNarrator = &current == groupNarrator.Get();
    const auto notify = [&current, isNarrator](const engine::Ref<NarrativeDialogGroup>& slot) {
        if (slot) {
            // Each slot learns whether it is the one speaking and whether the narrator is. An
            // exception here is only logged, so the line is still typed.
            slot->OnLineUpdate(slot.Get() == &current, isNarrator);
        }
    };
    try {
        notify(groupPlayer);
        std::ranges::for_each(groupMarovans, notify);
        std::ranges::for_each(groupOutscreens, notify);
    } catch (const std::exception& error) {
        base::Log::Error("Exception in Marovan Line notify..." + std::string(error.what()));
    }
}

// One tap has two uses. During the typing it raises clickedContinue, which the writer takes as a
// wish to see the rest; once the text is out, it releases the wait in CR_RunLine.
void NarrativeCanvas::OnClickContinue() {
    SendContinueSteps();
    NarrativeDialogGroup* current = currentGroup.Get();
    if (current == nullptr) {
        return;
    }
    clickedContinue = true;
    // The marker may still show from the slot's previous line while the new one waits to be typed.
    if (lineRevealEnded && Shown(current->continueItem)) {
        waitingForLineContinue = false;
    }
}

void NarrativeCanvas::SendContinueSteps() {
    Game* game = App::GetGame();
    if (game == nullptr) {
        return;
    }
    // Only these landmarks of the first-time guide report a step; 15 and 16 report two at once.
    // This runs at every tap, so a tap that merely completes the text reports as well.
    switch (game->FTUE_Landmark()) {
        case 12:
        case 13: Analytics::Send_FTUE(FTUE_Steps::STEP_014_CONTINUE_NARRATIVE); break;
        case 15:
        case 16:
            Analytics::Send_FTUE(FTUE_Steps::STEP_016_EXPLANATION);
            Analytics::Send_FTUE(FTUE_Steps::STEP_017_CONTINUE_NARRATIVE2);
            break;
        case 18: Analytics::Send_FTUE(FTUE_Steps::STEP_019_CONTINUE_NARRATIVE3); break;
        default: break;
    }
}

}  // namespace core
