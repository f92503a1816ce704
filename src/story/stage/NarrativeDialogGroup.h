// A speaker slot of the story stage: one place where a character stands and speaks. The player, the two cast
// places, the off-screen voices, the narrator and the text-message bubble are each one of these. A slot holds the
// character's avatar with its entry, exit and replace moves, the name label, the speech panel with its talk and
// thought bubbles, the marker that asks for a tap, and the markers and particles of affinity changes. The story
// player decides who stands where and what is said; the slot carries out the staging.
//
//     slot.SetMarovan("rosa", AvatarDress::DAYWEAR);   // Rosa walks in from startPos
//     slot.SetMarovanExpression("worried", false);     // EMBARRASSED
//     slot.StartRoutine(slot.CR_Goout());               // and walks off again
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "avatars/looks/AvatarDress.h"
#include "avatars/looks/AvatarExpresion.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"

namespace engine {
class Object;
}
namespace engine::ui {
class Text;
}

namespace core {

class AvatarMarovan;

class NarrativeDialogGroup : public engine::Component {
public:
    static constexpr double ENTRY_SECONDS = 0.25;
    static constexpr double EXIT_TWEEN_SECONDS = 0.15;
    static constexpr double EXIT_RELEASE_SECONDS = 0.25;
    static constexpr double REPLACE_SWAP_SECONDS = 0.5;
    static constexpr double DESTROY_DELAY_SECONDS = 0.01;

    void SetBookKey(std::string_view key);

    virtual void ShowGroup(bool show);
    virtual void ShowText(bool show);
    virtual void ShowTalk(bool show);
    virtual bool IsShowingThinkingBubble() const;
    virtual void ShowThinkingBubble(bool show);
    // Readies the slot for a line about to be typed.
    virtual void BeforeTextWrite();
    // Puts a character in the slot; true when a new avatar was made (and walks in).
    virtual bool SetMarovan(std::string_view key, AvatarDress dress);
    // An expression name or one of its aliases, in any case; an empty text only sets the thought bubble.
    virtual void SetMarovanExpression(std::string_view expression, bool thinking);

    void SetMarovanName(std::string_view key);
    void SetDress(AvatarDress dress);
    AvatarDress GetDress() const;
    // The incoming character while a replace runs, else the one in the slot.
    std::optional<std::string> GetMarovan() const;
    bool IsEmpty() const;
    bool IsMarovan(std::string_view key) const;
    AvatarExpresion GetCurrentExpression() const { return AvatarExpresion::IDLE; }
    void OnLineUpdate(bool isMe, bool isNarrator);

    // Walks the character off and releases the slot.
    engine::Routine CR_Goout();
    void ReleaseNow();
    // Swaps the character: the one in the slot walks off and the new one walks in, taking the expression.
    void Replace(std::string_view key, AvatarDress dress, AvatarExpresion expression);

    // The expression an alias word (upper case) stands for; nothing for a word that is no alias.
    static std::optional<AvatarExpresion> ExpressionAlias(std::string_view word);

    AvatarMarovan* Avatar() const;

    void Bind(engine::Fields& fields) override;

    std::optional<std::string> marovanName;
    engine::Ref<engine::Object> textRoot;
    engine::Ref<engine::ui::Text> labelName;
    engine::Ref<engine::Object> root;
    engine::Ref<engine::Object> continueItem;
    engine::Ref<engine::ui::Text> text;
    // Where a skeletal avatar sorts, above the canvas its place draws with; the highest stands in front.
    int renderOrder = 0;
    engine::Ref<engine::Object> avatarRoot;
    float startPos = 0;
    engine::Ref<engine::Object> talkBubble;
    engine::Ref<engine::Object> thinkBubble;
    engine::Ref<engine::Object> nameGroup;
    engine::Ref<engine::Object> affinityRoot;
    engine::Ref<engine::Object> affinityPlus1;
    engine::Ref<engine::Object> affinityPlus2;
    engine::Ref<engine::Object> affinityMinus1;
    engine::Ref<engine::Object> affinityMinus2;
    engine::Ref<engine::Object> particlesRoot;
    engine::Ref<engine::Object> particlesStars1;
    engine::Ref<engine::Object> particlesStars2;
    engine::Ref<AvatarMarovan> avatarInstance;
    AvatarDress avatarDress = AvatarDress::SWIMWEAR;
    std::string bookKey;
    double spawnTS = 0;  // scene clock seconds: when the slot last took a character or began a line
    bool locked = false;

protected:
    // A slot switched off mid-move would keep it half done for good (its routines stop with it): it ends the move.
    void OnDisable() override;

private:
    engine::Routine CR_Replace();
    // Ends the replace under way: with an avatar standing, the incoming character takes its place.
    void FinishReplace();
    // The old avatar goes and the incoming character walks in, taking the pending expression.
    void Swap(std::string key, AvatarDress dress);  // a copy: the pending key is cleared on the way
    void DestroyAvatar();

    engine::RoutineHandle replacing;
    AvatarDress _replacingDress = AvatarDress::SWIMWEAR;
    bool goingOut = false;  // a walk-off is under way and has not released the slot yet

    std::optional<std::string> _replacingInCourse;
    std::optional<std::string> _replacingNextExpression;
};

}  // namespace core
