/*
 * Runs one speaker's slot in the dialogue: its figure, name label, and talk and thinking bubbles.
 * SetMarovan places a figure at startPos and walks it in to 0; CR_Goout walks it off and empties
 * the slot; Replace walks it off and, after a wait, swaps in the next character through
 * FinishReplace and Swap. marovanName tells who holds the slot and _replacingInCourse who is about
 * to, and the queries prefer the latter. The waits end when the slot is switched off, so OnDisable
 * completes at once what they had left to do.
 */
#include "story/stage/NarrativeDialogGroup.h"

#include <array>
#include <utility>

#include "avatars/cast/Marovans.h"
#include "avatars/scene/SceneSkinManager.h"
#include "avatars/skeletal/AvatarMarovan.h"
#include "base/Enum.h"
#include "base/Log.h"
#include "base/Text.h"
#include "core/app/App.h"
#include "core/profile/Game.h"
#include "engine/motion/Tween.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Object.h"
#include "engine/scene/Registry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"

namespace core {

namespace {

const bool registered = engine::RegisterComponent<NarrativeDialogGroup>("NarrativeDialogGroup");

// The words are in upper case because the lookup compares exactly; SetMarovanExpression converts
// the script's word first.
struct Alias {
    std::string_view word;
    AvatarExpresion expression;
};

// Words the scripts use for an expression besides its own name.
constexpr std::array<Alias, 5> ALIASES{{
    {"WORRIED", AvatarExpresion::EMBARRASSED},
    {"NEUTRAL", AvatarExpresion::IDLE},
    {"SHOCKED", AvatarExpresion::SURPRISED},
    {"FROWN", AvatarExpresion::ANGRY},
    {"LAUGHING", AvatarExpresion::HAPPY},
}};

// The sorting order of the canvas the object draws with: the nearest one at or above it that sorts on its own.
int SortingOrderAt(const engine::Object* object) {
    for (; object != nullptr; object = object->Parent()) {
        const auto* canvas = object->GetComponent<engine::ui::Canvas>();
        if (canvas != nullptr && canvas->SortsOnItsOwn()) {
            return canvas->SortingOrder();
        }
    }
    // Reached for a null object too, so a slot without an avatarRoot counts from 0.
    return 0;
}

// The entry belongs to the long-lived profile, so that it runs even on a slot that is switched off meanwhile.
engine::Routine CR_WalkIn(engine::Ref<AvatarMarovan> avatar) {
    co_await engine::EndOfFrame();
    // Checked after the wait, as the avatar may have been destroyed in the meantime.
    if (avatar) {
        engine::motion::Tween::LocalX(*avatar, 0, static_cast<float>(NarrativeDialogGroup::ENTRY_SECONDS))
            .SetEase(engine::motion::Ease::OutCubic);
    }
}

// The profile runs the entry if it is active, otherwise the slot does. If neither can run a
// routine, the avatar is put at its final place directly; it would otherwise stay at startPos.
void StartWalkIn(AvatarMarovan& avatar, engine::Component& fallbackOwner) {
    engine::Component* owner = App::GetGame();
    if (owner == nullptr || !owner->IsActiveAndEnabled()) {
        owner = &fallbackOwner;
    }
    if (!owner->IsActiveAndEnabled()) {
        avatar.GetTransform().SetLocalPosition({0, 0, 0});
        return;
    }
    owner->StartRoutine(CR_WalkIn(engine::Ref<AvatarMarovan>(&avatar)));
}

// The way out ends at startPos, where the entry began, so a figure leaves on the side it came
// from.
engine::motion::Tween WalkOff(AvatarMarovan& avatar, float startPos) {
    return engine::motion::Tween::LocalX(avatar, startPos, static_cast<float>(NarrativeDialogGroup::EXIT_TWEEN_SECONDS))
        .SetEase(engine::motion::Ease::InOutCubic);
}

}  // namespace

std::optional<AvatarExpresion> NarrativeDialogGroup::ExpressionAlias(std::string_view word) {
    for (const Alias& alias : ALIASES) {
        if (alias.word == word) {
            return alias.expression;
        }
    }
    return std::nullopt;
}

AvatarMarovan* NarrativeDialogGroup::Avatar() const {
    return avatarInstance.Get();
}

void NarrativeDialogGroup::SetBookKey(std::string_view key) {
    bookKey = std::string(key);
}

void NarrativeDialogGroup::ShowGroup(bool show) {
    engine::SetActive(root, show);
}

// Showing switches the whole group on; hiding takes away the text alone and leaves the group and
// its figure as they are.
void NarrativeDialogGroup::ShowText(bool show) {
    if (show) {
        engine::SetActive(root, true);
    }
    ShowTalk(show);
    engine::SetActive(textRoot, show);
}

void NarrativeDialogGroup::ShowTalk(bool show) {
    if (!textRoot) {
        return;
    }
    textRoot->SetActive(show);
    AvatarMarovan* avatar = Avatar();
    // The thinking pose belongs to the bubble, so it goes back to idle when the text is hidden.
    // Other expressions stay.
    if (!show && avatar != nullptr && avatar->getPlayingExpression() == AvatarExpresion::THINKING) {
        avatar->SetExpression(AvatarExpresion::IDLE);
    }
}

// A slot that lacks either bubble cannot switch between them and so never counts as thinking. A
// bubble that is on inside a hidden group does not count either.
bool NarrativeDialogGroup::IsShowingThinkingBubble() const {
    return talkBubble && thinkBubble && thinkBubble->ActiveInHierarchy();
}

void NarrativeDialogGroup::ShowThinkingBubble(bool show) {
    if (talkBubble && thinkBubble) {
        thinkBubble->SetActive(show);
        talkBubble->SetActive(!show);
    }
}

// The old line is cleared before ShowTalk brings the text back, so that it does not show again
// under the new speaker's turn.
void NarrativeDialogGroup::BeforeTextWrite() {
    engine::SetActive(continueItem, false);
    engine::SetActive(root, true);
    if (text) {
        text->SetText("");
    }
    ShowTalk(true);
    spawnTS = App::getTime();
}

// Returns true just when a new figure was placed and walks in. A slot that already has an avatar
// keeps it and changes name and dress alone, so to show another character the old avatar must be
// dropped first, as Swap does.
bool NarrativeDialogGroup::SetMarovan(std::string_view key, AvatarDress dress) {
    // A mismatch is logged and no more: the avatar is still loaded from bookKey.
    if (bookKey != App::Book()) {
        base::Log::Error("<b>ERROR</b> App.Book(" + App::Book() + ") should be equal to Playing Narrative (" + bookKey +
                         ")");
    }
    const std::string name = base::ToLower(key);
    marovanName = name;
    SetMarovanName(name);
    // The scene's skins have the last word on the dress; the one passed in is what they start
    // from.
    dress = SceneSkinManager::GetSkinAsAvatarDress(name, dress);
    if (Avatar() != nullptr) {
        SetDress(dress);
        return false;
    }

    std::string avatarKey(key);
    AvatarMarovan* avatar = AvatarMarovan::InstancePrefab(bookKey, avatarKey, avatarRoot.Get(), false);
    // The player's avatar stands in for one that cannot be loaded. The label and marovanName keep
    // the character asked for; avatarKey alone changes.
    if (avatar == nullptr) {
        base::Log::Warning("Unable to load: <b>" + bookKey + "." + avatarKey + "</b>");
        avatarKey = AvatarMarovan::PLAYER_KEY;
        avatar = AvatarMarovan::InstancePrefab(bookKey, avatarKey, avatarRoot.Get(), false);
    }
    spawnTS = App::getTime();
    if (avatar == nullptr) {
        // Not even the player's own avatar: the slot speaks without a figure.
        base::Log::Warning("No avatar to place for " + name + " in " + GetObject().Name());
        // The dress is kept so that GetDress can answer without a figure, and marovanName stays
        // set, so the slot counts as taken.
        avatarDress = dress;
        return false;
    }
    avatarInstance = engine::Ref<AvatarMarovan>(avatar);
    // A skeleton sorts on a canvas of its own: counted from the stage's, it stays between what the stage draws
    // under its figures and what the scene lays over them.
    avatar->SetRenderOrder(SortingOrderAt(avatarRoot.Get()) + renderOrder);
    avatar->InitWithDress(bookKey, avatarKey, dress);
    SetDress(dress);
    // Must come before StartWalkIn, which may put the avatar straight at 0 when no routine can
    // run.
    avatar->GetTransform().SetLocalPosition({startPos, 0, 0});
    StartWalkIn(*avatar, *this);
    return true;
}

// Without the cast list the label shows the key itself, in lower case.
void NarrativeDialogGroup::SetMarovanName(std::string_view key) {
    if (!labelName) {
        return;
    }
    const std::string name = base::ToLower(key);
    const Marovans* cast = App::GetMarovans();
    labelName->SetText(cast != nullptr ? cast->GetInGameName(name) : name);
}

// An empty word changes the bubble and, when a thought ends, returns the figure to idle. Otherwise
// the expression's own name is tried before the aliases: "shocked" becomes SHOCKED and then
// SURPRISED, and a word found in neither gives IDLE. THINKING brings up the thinking bubble even
// when the flag is false.
void NarrativeDialogGroup::SetMarovanExpression(std::string_view expression, bool thinking) {
    AvatarMarovan* avatar = Avatar();
    if (expression.empty()) {
        // Asked before the bubble is switched, since the switch changes the answer.
        if (IsShowingThinkingBubble() && !thinking && avatar != nullptr) {
            avatar->SetExpression(AvatarExpresion::IDLE);
        }
        ShowThinkingBubble(thinking);
        return;
    }
    if (avatar == nullptr) {
        return;
    }
    const std::string word = base::ToUpper(expression);
    AvatarExpresion value = AvatarExpresion::IDLE;
    if (const auto named = base::EnumFromName<AvatarExpresion>(word)) {
        value = *named;
        ShowThinkingBubble(value == AvatarExpresion::THINKING || thinking);
    } else {
        ShowThinkingBubble(thinking);
        value = ExpressionAlias(word).value_or(AvatarExpresion::IDLE);
    }
    if (_replacingInCourse && _replacingNextExpression) {
        // The character walking in takes it, not the one walking off.
        _replacingNextExpression = base::EnumName(value);
    }
    avatar->SetExpression(value);
}

void NarrativeDialogGroup::SetDress(AvatarDress dress) {
    avatarDress = dress;
    if (AvatarMarovan* avatar = Avatar()) {
        avatar->SetDress(dress);
    }
}

// The figure's own dress counts first; the stored one answers for a slot without a figure.
AvatarDress NarrativeDialogGroup::GetDress() const {
    const AvatarMarovan* avatar = Avatar();
    return avatar != nullptr ? avatar->GetDress() : avatarDress;
}

// During a swap the incoming character answers for the slot, although the old figure is still
// walking off.
std::optional<std::string> NarrativeDialogGroup::GetMarovan() const {
    return _replacingInCourse ? _replacingInCourse : marovanName;
}

bool NarrativeDialogGroup::IsEmpty() const {
    return !marovanName && !_replacingInCourse;
}

// The case is ignored because a key from Replace is kept as it was passed, while marovanName is in
// lower case.
bool NarrativeDialogGroup::IsMarovan(std::string_view key) const {
    const std::optional<std::string> current = GetMarovan();
    return current && base::EqualsIgnoreCase(*current, key);
}

void NarrativeDialogGroup::OnLineUpdate(bool isMe, bool isNarrator) {
    if (AvatarMarovan* avatar = Avatar()) {
        avatar->OnLineUpdate(isMe, isNarrator);
    }
}

// With a figure the slot is released after EXIT_RELEASE_SECONDS; without one there is nothing to
// wait for and it is released at once. goingOut also tells OnDisable that a release is still owed
// if the wait is cut short.
engine::Routine NarrativeDialogGroup::CR_Goout() {
    ShowTalk(false);
    spawnTS = App::getTime();
    goingOut = true;
    if (AvatarMarovan* avatar = Avatar()) {
        WalkOff(*avatar, startPos);
        co_await engine::Seconds(EXIT_RELEASE_SECONDS);
    }
    if (goingOut) {
        // Not released meanwhile: a release since then may have been followed by a new character.
        ReleaseNow();
    }
}

// Leaves the slot empty for IsEmpty: the current name, the pending character and the pending
// expression all go.
void NarrativeDialogGroup::ReleaseNow() {
    locked = false;
    goingOut = false;
    if (replacing) {
        // A release ends a swap under way: nobody walks into an emptied slot afterwards.
        StopRoutine(replacing);
        replacing = {};
    }
    _replacingInCourse.reset();
    _replacingNextExpression.reset();
    DestroyAvatar();
    marovanName.reset();
}

// The object lives on for a moment, but the reference is dropped at once, so SetMarovan can place
// a new figure without waiting for it.
void NarrativeDialogGroup::DestroyAvatar() {
    if (AvatarMarovan* avatar = Avatar()) {
        engine::Destroy(avatar->GetObject(), DESTROY_DELAY_SECONDS);
    }
    avatarInstance = {};
}

void NarrativeDialogGroup::OnDisable() {
    replacing = {};  // stopped with the slot
    if (IsDestroying()) {
        return;
    }
    // The pending swap or exit is completed here, because its wait will not resume. A slot being
    // destroyed has returned above, so no new avatar is made in it.
    FinishReplace();
    if (goingOut) {
        ReleaseNow();
    }
}

void NarrativeDialogGroup::Replace(std::string_view key, AvatarDress dress, AvatarExpresion expression) {
    ShowTalk(false);
    spawnTS = App::getTime();
    if (key.empty()) {
        return;  // the slot keeps what it had, and answers for it meanwhile
    }
    // A newer request takes over from one still waiting: after "rosa" and then "corentin" within
    // the wait, just corentin walks in.
    if (replacing) {
        StopRoutine(replacing);
        replacing = {};
    }
    _replacingInCourse = std::string(key);
    _replacingDress = dress;
    _replacingNextExpression.reset();
    // The expression is remembered only if there is a figure to exchange, the one case in which
    // FinishReplace swaps.
    if (AvatarMarovan* avatar = Avatar()) {
        _replacingNextExpression = base::EnumName(expression);
        WalkOff(*avatar, startPos);
    }
    if (IsActiveAndEnabled()) {
        replacing = StartRoutine(CR_Replace());
    } else {
        // A slot that is switched off has no clock to wait on: it swaps at once.
        FinishReplace();
    }
}

engine::Routine NarrativeDialogGroup::CR_Replace() {
    co_await engine::Seconds(REPLACE_SWAP_SECONDS);
    // The handle is dropped first: the routine is at its end, and nothing called from here should
    // try to stop it.
    replacing = {};
    FinishReplace();
}

void NarrativeDialogGroup::FinishReplace() {
    if (!_replacingInCourse) {
        return;
    }
    if (Avatar() != nullptr) {
        Swap(*_replacingInCourse, _replacingDress);
        return;
    }
    // With no figure to exchange, the pending character is forgotten and marovanName stays as it
    // was.
    _replacingInCourse.reset();
    _replacingNextExpression.reset();
}

void NarrativeDialogGroup::Swap(std::string key, AvatarDress dress) {
    try {
        DestroyAvatar();
    } catch (const std::exception&) {
        base::Log::Warning("AVATAR INSTANCE COULD NOT BE DELETED");
        // The reference must go even when the destruction fails; SetMarovan would otherwise find
        // an avatar, dress it anew and place no new one.
        avatarInstance = {};
    }
    SetMarovan(key, dress);
    _replacingInCourse.reset();
    // Without a remembered expression the empty word is passed on, which sets the bubble back to
    // talking.
    const std::string next = _replacingNextExpression.value_or("");
    SetMarovanExpression(next, false);
    _replacingNextExpression.reset();
}

// The state of a swap or an exit is not bound; it lives only as long as the waits it belongs to.
void NarrativeDialogGroup::Bind(engine::Fields& fields) {
    Component::Bind(fields);
    fields.Add("textRoot", textRoot)
        .Add("labelName", labelName)
        .Add("root", root)
        .Add("continueItem", continueItem)
        .Add("text", text)
        .Add("renderOrder", renderOrder)
        .Add("avatarRoot", avatarRoot)
        .Add("startPos", startPos)
        .Add("talkBubble", talkBubble)
        .Add("thinkBubble", thinkBubble)
        .Add("nameGroup", nameGroup)
        .Add("affinityRoot", affinityRoot)
        .Add("affinityPlus1", affinityPlus1)
        .Add("affinityPlus2", affinityPlus2)
        .Add("affinityMinus1", affinityMinus1)
        .Add("affinityMinus2", affinityMinus2)
        .Add("particlesRoot", particlesRoot)
        .Add("particlesStars1", particlesStars1)
        .Add("particlesStars2", particlesStars2)
        .Add("avatarInstance", avatarInstance)
        .Add("avatarDress", avatarDress)
        .Add("bookKey", bookKey)
        .Add("spawnTS", spawnTS)
        .Add("locked", locked);
}

}  // namespace core
