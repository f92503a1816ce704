// The cast on stage: who stands in the speaker slots and on the top bar, with which face and outfit, and which
// slots are kept from being taken over.

#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "avatars/cast/Marovans.h"
#include "avatars/scene/SceneSkinManager.h"
#include "avatars/skeletal/AvatarMarovan.h"
#include "base/Log.h"
#include "base/Text.h"
#include "core/config/Constants.h"
#include "core/util/Util.h"
#include "engine/motion/Tween.h"
#include "engine/scene/Object.h"
#include "engine/ui/LayoutGroup.h"
#include "player/canvas/CommandWords.h"
#include "player/canvas/NarrativeCanvas.h"
#include "player/canvas/NarrativeStage.h"
#include "story/stage/NarrativeDialogGroup.h"
#include "story/stage/NarrativeDialogSnapshot.h"
#include "story/stage/TransitionFX.h"

namespace core {

namespace {

using engine::Routine;
using engine::Seconds;

// The pause after a character replaced another in its slot, and after a group has left.
constexpr double AFTER_REPLACE_SECONDS = 0.3;
// Waited only when somebody did leave and the plan asks for it, so sending off a single named
// character adds no pause.
constexpr double AFTER_GROUP_LEAVES_SECONDS = 0.3;
// The player walks on and off the stage along x.
constexpr float PLAYER_ON_STAGE_X = 0;
constexpr float PLAYER_OFF_STAGE_X = 1500;
constexpr float PLAYER_SLIDE_SECONDS = 1;
// A slot re-dressed under the fade, and a group re-dressed under it.
constexpr double ACTOR_DRESS_FADE_SECONDS = 1;
constexpr double GROUP_DRESS_FADE_SECONDS = 0.5;
// The top bar can take a seventh portrait, squeezing the row.
constexpr std::size_t TOP_BAR_PORTRAITS = 6;
// Looked up by this name under the parent of the first portrait, when "showTop7" needs one more
// place.
constexpr std::string_view SEVENTH_PORTRAIT = "Snapshot-6";
// Negative spacing makes neighbours overlap, which is how seven fit in the row.
constexpr float SEVEN_PORTRAITS_SPACING = -22;

// Which cast slot a side word names. "actor" takes the words alone, "actorDress" also the slot numbers.
constexpr std::size_t LEFT_CAST_SLOT = 0;
constexpr std::size_t RIGHT_CAST_SLOT = 1;
// With the words alone, "0" and "1" name no slot, and "actor" then treats the side as not given.
enum class SideWords { Only, WithDigits };

// Who a "goout" sends off, in order, and what follows the last departure.
struct CastDeparture {
    // When set, the routine slides the player off and looks at nothing else in the plan.
    bool player = false;
    std::vector<Leaver> leavers;
    // Set for a group or a list of words, left false for one named character.
    bool pauseAfter = false;
    // Set only by the lone word "all"; "all" followed by exceptions leaves the bar showing.
    bool hideEmptyTopBar = false;
};

enum class GroupLookKind { Overlay, Wear };

// Case does not matter: "L", "Left" and "left" all give slot 0. Other words, such as "up" and
// "player", give nothing, and the callers deal with those themselves.
std::optional<std::size_t> CastSlotOfSide(std::string_view side, SideWords words) {
    const std::string lower = base::ToLower(side);
    if (lower == "l" || lower == "left" || (words == SideWords::WithDigits && lower == "0")) {
        return LEFT_CAST_SLOT;
    }
    if (lower == "r" || lower == "right" || (words == SideWords::WithDigits && lower == "1")) {
        return RIGHT_CAST_SLOT;
    }
    return std::nullopt;
}

// Adds, in the stage's order, every cast slot and then every portrait whose character the rule picks; the rule is
// given the character's name and, for a portrait, its place on the top bar.
template <class Rule>
void AddLeavers(const NarrativeCanvas& canvas, std::vector<Leaver>& leavers, Rule leaves) {
    // Empty slots are passed over before the rule is asked, so a rule can rely on a real name. It
    // is asked once for each occupant, which matters because the rules also write to the log.
    for (const auto& slot : canvas.groupMarovans) {
        const auto name = slot ? slot->GetMarovan() : std::nullopt;
        if (name && leaves(*name, std::optional<std::size_t>())) {
            leavers.emplace_back(slot);
        }
    }
    // The index goes to the rule as a filled optional; that is how a rule tells a portrait from a
    // cast slot, for which the optional is empty.
    for (std::size_t index = 0; index < canvas.groupSnapshot.size(); ++index) {
        const auto& portrait = canvas.groupSnapshot[index];
        if (portrait && portrait->GetMarovan() && leaves(*portrait->GetMarovan(), std::optional(index))) {
            leavers.emplace_back(portrait);
        }
    }
}

// The cast group a "goout" word names: everyone, the boys or the girls.
std::optional<std::string_view> GroupOf(std::string_view word) {
    // Expects a word already in lower case, as Command_Goout passes it. The plural of the story
    // command becomes the singular that the directory lookup takes: "boys" gives "boy".
    if (word == "all") return "all";
    if (word == "boys") return "boy";
    if (word == "girls") return "girl";
    return std::nullopt;
}

// "all" needs no directory. Without one, nobody counts as a boy or a girl, so those groups send
// nobody off.
bool IsOfGroup(const std::string& name, std::string_view group) {
    const Marovans* directory = Marovans::Instance();
    return group == "all" || (directory != nullptr && directory->IsInGroup(name, group));
}

std::string SkipLog(std::string_view group, const std::string& name) {
    // The parentheses are needed: + binds tighter than ?:, so without them the name would be added
    // to the last of the three texts only.
    return (group == "boy"    ? "Skip Go-out Boy: "
            : group == "girl" ? "Skip Go-out Girl: "
                              : "Skip Go-out Marovan: ") +
           name;
}

// One word: the player, a group, or one character.
CastDeparture PlanSingleDeparture(const NarrativeCanvas& canvas, const std::string& word) {
    // For example, "boys" gives the group "boy", the pause and no hiding of the top bar; "all"
    // gives the pause and the hiding; a plain name gives neither.
    CastDeparture plan;
    if (word == "player") {
        plan.player = true;
    } else if (const auto group = GroupOf(word)) {
        plan.pauseAfter = true;
        plan.hideEmptyTopBar = *group == "all";
        AddLeavers(canvas, plan.leavers, [&](const std::string& name, std::optional<std::size_t> portrait) {
            if (IsOfGroup(name, *group)) {
                // The portrait's place is logged only for boys and girls; with "all" portraits
                // leave without a line.
                if (portrait && *group != "all") {
                    base::Log::Info("Slot #" + std::to_string(*portrait) + "?" + name);
                }
                return true;
            }
            if (!portrait) {
                base::Log::Info(SkipLog(*group, name));
            }
            return false;
        });
    } else {
        // The comparison is exact and the word arrives in lower case, so it matches only a name
        // held in lower case. A character in a slot and on the top bar at once leaves both.
        AddLeavers(canvas, plan.leavers, [&](const std::string& name, std::optional<std::size_t> portrait) {
            if (name != word) {
                return false;
            }
            if (!portrait) {
                base::Log::Info("Go-out: " + name);
            }
            return true;
        });
    }
    return plan;
}

// Several words: a group but the characters named after it, or the characters named, each with its slots and
// then its portraits, in the order of the words.
CastDeparture PlanListDeparture(const NarrativeCanvas& canvas, const std::string& text) {
    CastDeparture plan;
    plan.pauseAfter = true;
    // Command_Goout puts a space after each word, the last one too; skipping empty pieces drops
    // the tail that this would leave. A variable whose value holds a space counts as several names
    // here.
    const std::vector<std::string> pieces = base::Split(text, ' ', base::Pieces::SkipEmpty);
    // Words that all came out blank give a plan with nobody in it. The test must stay ahead of
    // front(), which needs at least one piece.
    if (pieces.empty()) {
        return plan;
    }
    // A group word counts only in first place. "girls anna" sends off every girl but anna, while
    // "anna girls" looks for two characters with those names.
    if (const auto group = GroupOf(pieces.front())) {
        std::vector<std::string> exceptions;
        for (std::size_t i = 1; i < pieces.size(); ++i) {
            exceptions.emplace_back(base::Trim(pieces[i]));
        }
        AddLeavers(canvas, plan.leavers, [&](const std::string& name, std::optional<std::size_t> portrait) {
            if (!IsOfGroup(name, *group)) {
                return false;
            }
            // An excepted name matters only if it belongs to the group, because the group test
            // above has already turned everyone else away.
            if (std::find(exceptions.begin(), exceptions.end(), name) != exceptions.end()) {
                if (!portrait) {
                    base::Log::Info(SkipLog(*group, name));
                }
                return false;
            }
            return true;
        });
        return plan;
    }
    // The words form the outer loop, so they set the order of leaving: for "anna ben", with ben in
    // slot 0 and anna in slot 1, anna still goes first.
    for (const std::string& piece : pieces) {
        AddLeavers(canvas, plan.leavers, [&](const std::string& name, std::optional<std::size_t> portrait) {
            if (name != piece) {
                return false;
            }
            if (portrait) {
                base::Log::Info("Go-out Snapshot: " + name);
            }
            return true;
        });
    }
    return plan;
}

void ShowStageForCast(NarrativeCanvas& canvas) {
    ShowPanel(canvas.separatorUI);
    SetActive(canvas.dialogCanvas, true);
}

// Sets a face on a slot the way a story command does: the avatar then holds it for a few lines before its idle.
void SetCommandedExpression(NarrativeDialogGroup& slot, std::string_view expression) {
    // The face is set even when the slot has no avatar; only the delay needs one.
    slot.SetMarovanExpression(expression, false);
    if (AvatarMarovan* avatar = slot.Avatar()) {
        // One more than the avatar's own number of lines: a setting of 3 gives a delay of 4.
        avatar->autoIdleExpressionDelay = avatar->autoIdleExpressionLines + 1;
    }
}

// ---- "actor"

Routine CR_Actor(NarrativeCanvas& canvas, std::string name, std::string expression, std::optional<int> slotIndex,
                 bool toTopBar, std::string words, NarrativeCanvas::Completion onComplete) {
    // Filled in by the slot calls below through a reference. It lives outside the try block
    // because the pause that depends on it comes after the block.
    bool replaced = false;
    // Only a character who is not yet in a cast slot is waited for, and this happens before a slot
    // is picked. The top bar never waits.
    if (!toTopBar && canvas.GetMarovanInGroup(name) == nullptr) {
        co_await canvas.WaitForNewcomer(name);
    }
    try {
        bool entered = false;
        NarrativeDialogGroup* slot = nullptr;
        // A named side comes first, then the top bar; with neither, FindMarovanGroup picks the
        // slot. The two cannot both be set, since "up" is not a side word.
        if (slotIndex) {
            slot = canvas.ReplaceMarovanGroup(*slotIndex, name, entered, replaced);
        } else if (toTopBar) {
            canvas.InsertInSnapshotGroup(name);
        } else {
            slot = canvas.FindMarovanGroup(name, entered, replaced);
        }
        // The slot stays null for the top bar, so the expression given to "actor" is applied to
        // cast slots only.
        if (slot != nullptr) {
            slot->SetMarovanExpression(expression, false);
        }
    } catch (const std::exception&) {
        base::Log::Error("Invalid call to command:\nActor " + words);
    }
    if (replaced) {
        co_await Seconds(AFTER_REPLACE_SECONDS);
    }
    onComplete();
}

// ---- "goout"

Routine CR_Goout(NarrativeCanvas& canvas, CastDeparture departure, NarrativeCanvas::Completion onComplete) {
    // The story goes on at once: completion is reported while the player is still sliding, not
    // after the second the slide takes.
    if (departure.player) {
        try {
            Slide(canvas.groupPlayer, Axis::X, PLAYER_OFF_STAGE_X, PLAYER_SLIDE_SECONDS);
        } catch (const std::exception& failure) {
            base::Log::Warning(std::string("Goout exception: ") + failure.what());
        }
        onComplete();
        co_return;
    }
    // The nested routine counts through this pointer. The variable lives in this routine's frame,
    // which stays alive while it waits for the nested one.
    int departures = 0;
    try {
        co_await SendOffOneByOne(std::move(departure.leavers), &departures);
        if (departures > 0 && departure.pauseAfter) {
            co_await Seconds(AFTER_GROUP_LEAVES_SECONDS);
        }
        // Must come after the departures: the bar is hidden only if no portrait is occupied at
        // this moment.
        if (departure.hideEmptyTopBar) {
            canvas.HideTopBarIfEmpty();
        }
    } catch (const std::exception& failure) {
        base::Log::Warning(std::string("Goout exception: ") + failure.what());
    }
    // Placed after the try block so that a failed departure still lets the story continue.
    onComplete();
}

// ---- "actorDress"

Routine CR_ActorDress(NarrativeCanvas& canvas, std::string position, std::string outfit,
                      NarrativeCanvas::Completion onComplete) {
    // Leaves before the fade starts, so a missing outfit causes no flicker.
    if (outfit.empty()) {
        onComplete();
        co_return;
    }
    const AvatarDress dress = Util::StringToAvatarDress(outfit);
    base::Log::Info(">> NARRATIVE ACTOR NEW DRESS:" + outfit + "," + base::EnumName(dress));
    engine::Ref<NarrativeDialogGroup> slot;
    const std::string side = base::ToLower(position);
    // The player is tested first because the side lookup does not know that word. Here the digits
    // count too: "1" is the right slot, as "r" is.
    if (side == "player") {
        slot = canvas.groupPlayer;
    } else if (const auto index = CastSlotOfSide(side, SideWords::WithDigits)) {
        // The stage may have fewer slots than the side asks for; the command then ends without a
        // fade.
        if (*index < canvas.groupMarovans.size()) {
            slot = canvas.groupMarovans[*index];
        }
    }
    if (!slot || slot->Avatar() == nullptr) {
        onComplete();
        co_return;
    }
    // Begins only once a slot with an avatar is found. From here on the code must reach the
    // matching Stop, which is why the work after the wait has its own try block.
    TransitionFX::Start(TransitionFX::PLAIN);
    co_await Seconds(ACTOR_DRESS_FADE_SECONDS);
    try {
        // Slot and avatar are looked at again, because other code can change the stage during the
        // one-second wait.
        if (slot) {
            if (AvatarMarovan* avatar = slot->Avatar()) {
                // The avatar is set up anew with its own key and the slot's book key, so only the
                // outfit differs. The slot is then given the same outfit to keep the two in step.
                avatar->InitWithDress(slot->bookKey, avatar->key, dress);
                slot->SetDress(dress);
            }
        }
    } catch (const std::exception&) {
        // The slot keeps its outfit; the story goes on.
    }
    TransitionFX::Stop();
    onComplete();
}

// ---- "groupSceneOverlay" and "groupSceneWear"

struct GroupLook {
    GroupLookKind kind = GroupLookKind::Wear;
    // "flash" changes the look under a fade and "noflash" changes it at once, in any case of
    // letters. Any other word sets the skins or overlays but skips the refresh of those on stage.
    std::string mode;
    // The overlay, or the outfit kind's name.
    std::string item;
    // In lower case. Each may be a character or a group, which the directory turns into its
    // members.
    std::vector<std::string> names;
};

// Only the name is lowered here, so the entries of the group must already be in lower case or they
// never match.
bool InGroup(const std::vector<std::string>& group, std::string_view name) {
    return std::find(group.begin(), group.end(), base::ToLower(name)) != group.end();
}

// The scene outfit's name stands for "none".
std::string OutfitName(const NarrativeCanvas& canvas, std::string_view outfit) {
    // For example, "None" gives the name of the canvas's sceneDress value, while other words come
    // back unchanged.
    return base::ToLower(outfit) == "none" ? base::EnumName(canvas.sceneDress) : std::string(outfit);
}

// Everyone of the group on stage and on the top bar shows their new look now.
void RefreshGroupOnStage(NarrativeCanvas& canvas, const GroupLook& look, const std::vector<std::string>& group,
                         AvatarDress dress) {
    const bool wear = look.kind == GroupLookKind::Wear;
    for (const auto& slot : canvas.groupMarovans) {
        const auto name = slot ? slot->GetMarovan() : std::nullopt;
        AvatarMarovan* avatar = slot ? slot->Avatar() : nullptr;
        if (name && avatar != nullptr && InGroup(group, *name)) {
            // An overlay leaves the slot's outfit alone and only refreshes the avatar's skin.
            if (wear) {
                slot->SetDress(dress);
            }
            avatar->RefreshSkin(false);
        }
    }
    for (const auto& portrait : canvas.groupSnapshot) {
        if (portrait && portrait->GetMarovan() && InGroup(group, *portrait->GetMarovan())) {
            const std::string name = *portrait->GetMarovan();
            // Portraits have no skin refresh here; the same character is set again with the new
            // outfit, or with SWIMWEAR for an overlay, and the face is applied after that.
            portrait->SetMarovan(portrait->bookKey, name, wear ? dress : AvatarDress::SWIMWEAR);
            portrait->SetMarovanExpression(portrait->currentExpression);
        }
    }
    // The player stands in groupPlayer, which neither loop above visits.
    if (InGroup(group, "player")) {
        if (wear) {
            DressPlayer(canvas.groupPlayer, dress, NoAvatar::Leave);
        } else if (AvatarMarovan* avatar = canvas.groupPlayer ? canvas.groupPlayer->Avatar() : nullptr) {
            avatar->RefreshSkin(false);
        }
    }
}

Routine CR_GroupLook(NarrativeCanvas& canvas, GroupLook look, std::string words,
                     NarrativeCanvas::Completion onComplete) {
    const bool wear = look.kind == GroupLookKind::Wear;
    const std::string mode = base::ToLower(look.mode);
    const bool flash = mode == "flash";
    // Kept outside the try block and set right after the fade starts, so a failure at any later
    // step still ends the fade, and a run without one never calls Stop.
    bool fading = false;
    try {
        std::vector<std::string> group;
        // Turns the words into single characters: a group word adds all the members the directory
        // lists for it. Without a directory the words are used as they are, already in lower case.
        if (const Marovans* directory = Marovans::Instance()) {
            for (const auto& name : look.names) {
                for (auto& member : directory->GetGroupList(name)) {
                    group.push_back(base::ToLower(member));
                }
            }
        } else {
            group = look.names;
        }
        base::Log::Info(std::string("GroupScene[") + (wear ? "wear" : "overlay") +
                        "] GroupList: " + base::Join(group, ";"));
        // Half a second passes before anything changes, so that the new look appears under the
        // fade.
        if (flash) {
            TransitionFX::Start(TransitionFX::PLAIN);
            fading = true;
            co_await Seconds(GROUP_DRESS_FADE_SECONDS);
        }
        const std::string outfit = wear ? OutfitName(canvas, look.item) : std::string();
        // Covers the whole group, whether or not a character is on stage now. This runs before the
        // refresh, which is meant to show these settings.
        for (const auto& name : group) {
            if (wear) {
                SceneSkinManager::SetSkin(name, outfit);
            } else {
                // The item becomes a path: "mask" is set as "overlay/mask".
                SceneSkinManager::SetOverlay(name, "overlay", "overlay/" + look.item);
            }
        }
        if (flash || mode == "noflash") {
            RefreshGroupOnStage(canvas, look, group, wear ? Util::StringToAvatarDress(outfit) : AvatarDress::SWIMWEAR);
        }
    } catch (const std::exception&) {
        base::Log::Error(wear ? words : "Invalid call to command: GroupSceneOverlay " + words);
    }
    if (fading) {
        TransitionFX::Stop();
    }
    onComplete();
}

// While an episode is replayed the player still ends up in the outfit the group was given.
void ReplayPlayerWear(NarrativeCanvas& canvas, const GroupLook& look) {
    // The names are not put through the directory here, so only the word "player" itself counts,
    // not a group that includes the player.
    if (!InGroup(look.names, "player") || !canvas.groupPlayer || canvas.groupPlayer->Avatar() == nullptr) {
        return;
    }
    const std::string outfit = OutfitName(canvas, look.item);
    SceneSkinManager::SetSkin("player", outfit);
    DressPlayer(canvas.groupPlayer, Util::StringToAvatarDress(outfit), NoAvatar::Leave);
}

void GroupSceneLook(NarrativeCanvas& canvas, GroupLookKind kind, const NarrativeCanvas::Words& words,
                    NarrativeCanvas::Completion onComplete) {
    const bool wear = kind == GroupLookKind::Wear;
    // The least that makes sense is a mode, an item and one name, as in "flash none player".
    if (words.size() < 3) {
        base::Log::Warning(wear ? "Error in parameters for: GroupSceneWear (Expected 3 or more)"
                                : "Error in parameters for: GroupSceneOverlay (Expected 3 or more)");
        onComplete();
        return;
    }
    const std::string asJson = WordsAsJson(words);
    // Tells the handler below whether completion has been reported or handed on, so that it does
    // not report it a second time.
    bool completed = false;
    try {
        GroupLook look{kind, words[0], words[1], {}};
        for (std::size_t i = 2; i < words.size(); ++i) {
            look.names.push_back(base::ToLower(canvas.ReplaceVarsEX(words[i])));
        }
        // Set before either path below uses onComplete. A failure up to here is completed by the
        // handler; a later one is only logged.
        completed = true;
        if (canvas.InReplay()) {
            // The replay moves on first; dressing the player afterwards cannot hold it up, and a
            // failure there is only logged. Overlays do nothing in a replay.
            onComplete();
            if (wear) {
                ReplayPlayerWear(canvas, look);
            }
            return;
        }
        StartOrComplete(canvas, CR_GroupLook(canvas, std::move(look), asJson, onComplete), onComplete);
    } catch (const std::exception&) {
        base::Log::Error(wear ? asJson : "Invalid call to command: GroupSceneOverlay " + asJson);
        if (!completed) {
            onComplete();
        }
    }
}

}  // namespace

void NarrativeCanvas::Command_Actor(const Words& words, Completion onComplete) {
    if (InReplay()) {
        onComplete();
        return;
    }
    if (words.empty()) {
        base::Log::Warning("Invalid call to command:\nActor " + WordsAsJson(words));
        onComplete();
        return;
    }
    try {
        const std::string name = ReplaceVars(words[0], true);
        // The player has a place of their own and takes no slot: they slide to x 0, and the story
        // does not wait for the slide to finish.
        if (base::ToLower(name) == "player") {
            Slide(groupPlayer, Axis::X, PLAYER_ON_STAGE_X, PLAYER_SLIDE_SECONDS);
            onComplete();
            return;
        }
        // Two forms are read. "Anna_Happy left" gives key "anna", expression "happy" and position
        // "left"; "Anna HAPPY left" gives the same key and position, with the expression as
        // written. Pieces after a second underscore are ignored.
        const std::vector<std::string> pieces = base::Split(base::ToLower(name), '_');
        std::string key = pieces.front();
        std::string expression;
        std::string position;
        if (pieces.size() >= 2) {
            expression = pieces[1];
            position = words.size() > 1 ? words[1] : "";
        } else {
            // With no face given, asks for one pushed earlier for this key, with "IDLE" as the
            // fallback.
            expression = words.size() > 1 ? words[1] : popPendingExpression(key, "IDLE");
            position = words.size() > 2 ? words[2] : "";
        }
        const std::string side = base::ToLower(position);
        const auto index = CastSlotOfSide(side, SideWords::Only);
        // Done before the routine starts, so the stage is already showing while a newcomer is
        // waited for.
        ShowStageForCast(*this);
        StartOrComplete(*this,
                        CR_Actor(*this, std::move(key), std::move(expression),
                                 index ? std::optional<int>(static_cast<int>(*index)) : std::nullopt, side == "up",
                                 WordsAsJson(words), onComplete),
                        onComplete);
    } catch (const std::exception&) {
        base::Log::Error("Invalid call to command:\nActor " + WordsAsJson(words));
        onComplete();
    }
}

void NarrativeCanvas::Command_ShowTop7(const Words& words, Completion onComplete) {
    if (InReplay()) {
        onComplete();
        return;
    }
    std::vector<std::string> names;
    for (const auto& word : words) {
        try {
            const std::string name = ReplaceVars(word, true);
            // Kept before the slot is touched, so the character still goes to the top bar if
            // leaving the slot fails.
            names.push_back(name);
            if (NarrativeDialogGroup* slot = GetMarovanInGroup(name)) {
                // Started but not waited for: the portraits are filled while the slots are still
                // emptying.
                slot->StartRoutine(slot->CR_Goout());
            }
        } catch (const std::exception&) {
            // That character stays where it is.
        }
    }
    try {
        // The row grows only once: seven words with six portraits add the seventh, and after that
        // the size is above six. The bar must not be empty, because the row is found through its
        // first portrait.
        if (words.size() > TOP_BAR_PORTRAITS && groupSnapshot.size() <= TOP_BAR_PORTRAITS && !groupSnapshot.empty()) {
            base::Log::Warning("EXPANDING TOP-BAR, 7 MAROVANS...");
            engine::Object* row = groupSnapshot.front()->GetObject().Parent();
            engine::Object* seventh = row != nullptr ? row->Find(SEVENTH_PORTRAIT) : nullptr;
            // If the row, the object or its portrait is not there, the bar keeps its size and the
            // names are still inserted.
            if (auto* portrait = seventh != nullptr ? seventh->GetComponent<NarrativeDialogSnapshot>() : nullptr) {
                // Added ahead of the insertions below, so that the new place is part of the bar
                // when they run.
                groupSnapshot.emplace_back(portrait);
                seventh->SetActive(true);
                base::Log::Warning("EXPANDING TOP-BAR, 7 MAROVANS DONE!");
                if (auto* layout = row->GetComponent<engine::ui::HorizontalLayout>()) {
                    layout->SetSpacing(SEVEN_PORTRAITS_SPACING);
                }
            }
        }
        for (const auto& name : names) {
            InsertInSnapshotGroup(name);
        }
    } catch (const std::exception&) {
        // The top bar shows whoever it could take.
    }
    onComplete();
}

void NarrativeCanvas::Command_Goout(const Words& words, Completion onComplete) {
    if (InReplay()) {
        onComplete();
        return;
    }
    try {
        // The command without words means everyone.
        std::string text = "all";
        if (words.size() == 1) {
            text = ReplaceVars(words[0], true);
        } else if (words.size() > 1) {
            text.clear();
            for (const auto& word : words) {
                text += ReplaceVars(word, true) + " ";
            }
        }
        text = base::ToLower(text);
        base::Log::Info("<color=lightblue>EXIT</color> <<" + text + ">>");
        // The choice goes by the number of words before variables are replaced. One word whose
        // variable holds "anna ben" is therefore compared as a single name.
        CastDeparture plan = words.size() <= 1 ? PlanSingleDeparture(*this, text) : PlanListDeparture(*this, text);
        StartOrComplete(*this, CR_Goout(*this, std::move(plan), onComplete), onComplete);
    } catch (const std::exception&) {
        base::Log::Warning("Goout exception");
        onComplete();
    }
}

void NarrativeCanvas::Command_ActorLock(const Words& words, Completion onComplete) {
    if (InReplay()) {
        onComplete();
        return;
    }
    if (words.empty()) {
        base::Log::Error("Invalid call to LOCK command: " + WordsAsJson(words));
        onComplete();
        return;
    }
    try {
        // "end" in any case frees all cast slots at once; there is no form that frees a single
        // character.
        if (base::ToUpper(words[0]) == "END") {
            S6_ClearScreenLockedActors();
        } else {
            const std::string name = base::ToUpper(ReplaceVars(words[0], true));
            // Only a character standing in a slot now can be locked; for anyone else nothing is
            // remembered.
            for (const auto& slot : groupMarovans) {
                const auto held = slot ? slot->GetMarovan() : std::nullopt;
                if (held && base::EqualsIgnoreCase(*held, name)) {
                    slot->locked = true;
                    base::Log::Info("<color=lightblue>LOCKED </color>" + slot->GetObject().Name());
                }
            }
        }
    } catch (const std::exception& failure) {
        base::Log::Warning(std::string("Issue found in 'lock' command:") + failure.what());
    }
    onComplete();
}

void NarrativeCanvas::Command_SetExpression(const Words& words, Completion onComplete) {
    if (InReplay() || words.size() < 2) {
        onComplete();
        return;
    }
    try {
        const std::string name = base::ToUpper(ReplaceVars(words[0], true));
        const std::string expression = base::ToUpper(words[1]);
        if (base::EqualsIgnoreCase(name, "player")) {
            SetCommandedExpression(*groupPlayer, expression);
        } else if (NarrativeDialogGroup* slot = GetMarovanInGroup(name)) {
            // Unlike a face set by "actor", this one also sets the delay before the avatar's idle.
            SetCommandedExpression(*slot, expression);
            if (Constants::VERBOSE()) {
                const auto index = std::find(groupMarovans.begin(), groupMarovans.end(), slot) - groupMarovans.begin();
                base::Log::Info(">> SetExpression. Found in Slot #{0}: {1} = {2}", index, name, expression);
            }
        } else {
            // The face is pushed as pending even when a portrait shows it, because the character
            // is in no cast slot yet.
            if (NarrativeDialogSnapshot* portrait = FindMarovanAtTop(name)) {
                portrait->SetMarovanExpression(expression);
            }
            pushPendingExpression(name, expression);
        }
    } catch (const std::exception& failure) {
        base::Log::Warning(std::string("Issue found in 'setExpression' command:") + failure.what());
    }
    onComplete();
}

void NarrativeCanvas::Command_PlayerExp(const Words& words, Completion onComplete) {
    // The word is passed as written, without upper-casing or variables, and the idle delay is not
    // touched.
    if (!InReplay() && !words.empty() && groupPlayer) {
        groupPlayer->SetMarovanExpression(words[0], false);
    }
    onComplete();
}

void NarrativeCanvas::Command_TopExp(const Words& words, Completion onComplete) {
    if (!InReplay() && words.size() >= 2) {
        const std::string name = ReplaceVars(words[0], false);
        const std::string expression = base::ToUpper(words[1]);
        // Looks at the top bar alone. If the character is not there, nothing is shown and nothing
        // is kept for later.
        if (NarrativeDialogSnapshot* portrait = FindMarovanAtTop(name)) {
            portrait->SetMarovanExpression(expression);
            base::Log::Info(">>" + name + "=" + expression);
        }
    }
    onComplete();
}

void NarrativeCanvas::Command_ActorDress(const Words& words, Completion onComplete) {
    if (InReplay()) {
        onComplete();
        return;
    }
    if (words.size() < 2) {
        base::Log::Warning("Invalid call to command: AvatarDress " + WordsAsJson(words));
        onComplete();
        return;
    }
    try {
        ShowStageForCast(*this);
        StartOrComplete(*this, CR_ActorDress(*this, words[0], words[1], onComplete), onComplete);
    } catch (const std::exception&) {
        base::Log::Error("Invalid call to command: AvatarDress " + WordsAsJson(words));
        onComplete();
    }
}

void NarrativeCanvas::Command_ActorSceneSkin(const Words& words, Completion onComplete) {
    if (InReplay()) {
        onComplete();
        return;
    }
    if (words.size() < 2) {
        base::Log::Error("Invalid call to command: ActorSceneSkin " + WordsAsJson(words));
        onComplete();
        return;
    }
    try {
        // Both words may hold variables. This command starts no fade and asks no slot or portrait
        // to refresh.
        SceneSkinManager::SetSkin(base::ToUpper(ReplaceVarsEX(words[0])), ReplaceVarsEX(words[1]));
    } catch (const std::exception&) {
        base::Log::Error("Invalid call to command: ActorSceneSkin " + WordsAsJson(words));
    }
    onComplete();
}

void NarrativeCanvas::Command_GroupSceneOverlay(const Words& words, Completion onComplete) {
    GroupSceneLook(*this, GroupLookKind::Overlay, words, std::move(onComplete));
}

void NarrativeCanvas::Command_GroupSceneWear(const Words& words, Completion onComplete) {
    GroupSceneLook(*this, GroupLookKind::Wear, words, std::move(onComplete));
}

void NarrativeCanvas::S6_ClearScreenLockedActors() {
    try {
        base::Log::Info("<color=lightblue>CLEAR SCREEN-LOCKED ACTORS </color>");
        // Covers the cast slots; the player's own group is not among them.
        ForEach(groupMarovans, [](NarrativeDialogGroup& slot) { slot.locked = false; });
    } catch (const std::exception& failure) {
        base::Log::Warning(std::string("Issue found in 'unlock' command:") + failure.what());
    }
}

void NarrativeCanvas::HideTopBarIfEmpty() {
    try {
        // The first occupied portrait settles it and the bar stays. Null entries count as empty,
        // and so does a bar with no portraits at all.
        for (const auto& portrait : groupSnapshot) {
            if (portrait && !portrait->IsEmpty()) {
                return;
            }
        }
        SetActive(topMarovansBar, false);
    } catch (const std::exception&) {
        // The top bar is cosmetic: a failure leaves it as it is.
    }
}

}  // namespace core
