// A character on the story stage, in a cut-scene, on a character page or in a picture: an object made from the
// book's avatar template, over a skeleton standing in the scene. It wears one outfit kind and shows one expression
// at a time. Its look is one skin assembled at run time from the skeleton's body and outfit skins and the overlays
// the scene gives the character; expressions loop on a track of their own, so the body's idle keeps running.
//
// Every operation finishes before it returns; a new look shows from the next frame. The player's avatar and the
// layered avatars derive from this one, and the template decides which a caller gets.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "avatars/looks/AvatarDress.h"
#include "avatars/looks/AvatarExpresion.h"
#include "core/resources/TextureCached.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Template;
}

namespace engine::skeleton {
class SkeletonAnimation;
class AnimationState;
class SkeletonData;
struct Skin;
}  // namespace engine::skeleton

namespace core {

class AvatarMarovan : public engine::Component {
public:
    static constexpr std::string_view PLAYER_KEY = "player";
    static constexpr std::string_view AVATARS_FOLDER = "/Avatars/";
    // The folder under a book's avatars that holds the skeletons and their texture pages.
    static constexpr std::string_view SKELETONS_FOLDER = "Skeletons";
    static constexpr std::string_view FULL_SKIN = "fullSkin";
    static constexpr int BODY_TRACK = 0;
    // A cast avatar's tracks above the body; the player's avatar swaps the two, under names of its own.
    static constexpr int CAST_STEAM_TRACK = 1;
    static constexpr int CAST_EXPRESSION_TRACK = 2;
    static constexpr std::string_view IDLE_ANIMATION = "idle";
    static constexpr std::string_view STEAM_ANIMATION = "steam";

    // The book's avatar of that key, made under the parent; "player" gives the player's own. Null, with a
    // warning, when the book has no such avatar. Initialised with its book and key when asked.
    static AvatarMarovan* InstancePrefab(std::string_view bookKey, std::string_view key, engine::Object* parent,
                                         bool initialize);
    static AvatarMarovan* InstancePrefab(std::string_view bookKey, std::string_view key, engine::Object& parent);
    // The template of the book's cast member of that key, made by InstancePrefab; null when the book has none.
    static std::shared_ptr<const engine::Template> CastTemplate(std::string_view bookKey, std::string_view key);
    // The folder of the character's texture pages.
    static std::string GetTexturesPath(std::string_view bookKey, std::string_view key);

    // The skins a cast skeleton wears in a dress, as RefreshSkin assembles them before the scene's overlays: its
    // body ("normal", else "body"; none when painted) and its outfit (the kind's own, else the nearest). Null
    // where the skeleton has none.
    struct DressSkins {
        const engine::skeleton::Skin* body = nullptr;
        const engine::skeleton::Skin* outfit = nullptr;
    };
    static DressSkins SkinsFor(const engine::skeleton::SkeletonData& data, AvatarDress dress);
    // The texture pages the book's cast member of that key draws in a dress, by their loader's names, to be read
    // ahead before it comes on: those of its body and its outfit (an overlay's own page loads as it shows). None
    // for a template without a skeleton, or whose pages are not loaded on demand.
    static std::vector<PageAhead> PagesWorn(const engine::Template& avatar, std::string_view bookKey,
                                            std::string_view key, AvatarDress dress);

    // The outfit kind to show from the next RefreshSkin.
    virtual void SetDress(AvatarDress dress);
    // Plays the expression on its track; false, keeping the one playing, when the skeleton has no animation for
    // it.
    virtual bool SetExpression(AvatarExpresion expression);
    virtual void Init(std::string_view bookKey, std::string_view key);
    virtual void InitWithDress(std::string_view bookKey, std::string_view key, AvatarDress dress);
    // A body animation on the first track, the expression and steam tracks emptied; false when the skeleton has
    // no such animation.
    virtual bool PlayAnim(std::string_view name, float speed, bool loop);
    // The same with every track cleared first, so nothing cross-fades into it.
    virtual bool PlayAnimNoMix(std::string_view name, float speed, bool loop);
    // Assembles and wears the look; with resetAnimation the body starts its idle again.
    virtual void RefreshSkin(bool resetAnimation);
    // Ends a try-on; nothing to end on a skeletal cast avatar.
    virtual void CancelTryOutfit();

    // An expression named by a story ("happy", "shocked", "7"); unknown names show IDLE with a warning.
    bool SetExpression(std::optional<std::string_view> expression);
    // The render order of the avatar's skeleton; the template's override wins when set.
    void SetRenderOrder(int order);
    // Called for every dialogue line the stage shows; counts down the return to IDLE.
    void OnLineUpdate(bool isMe, bool isNarrator);
    // A still pose for a picture: the outfit, the expression frozen, the body in its snapshot pose.
    void PrepareSnapshot(AvatarDress dress, std::string_view expression);
    void PrepareSnapshot(AvatarDress dress, std::string_view expression, std::string_view overlay);

    void SetAutoIdleExpressionDelay(int delay) { autoIdleExpressionDelay = delay; }
    AvatarDress GetDress() const { return playingDress; }
    AvatarExpresion getPlayingExpression() const { return playingAnim; }

    void Bind(engine::Fields& fields) override;

    std::string key;
    std::string bookKey;
    engine::Ref<engine::skeleton::SkeletonAnimation> skeletonView;
    float expressionsSpeed = 0.5f;
    engine::Ref<engine::Object> steamRoot;
    bool multipleTextureSet = true;
    std::string textureExtraPath;
    bool IsInCutscene = false;
    bool autoIdleExpression = false;
    int autoIdleExpressionLines = 3;
    int overrideRenderOrder = 0;
    AvatarExpresion playingAnim = AvatarExpresion::NONE;
    AvatarDress playingDress = AvatarDress::SWIMWEAR;
    int autoIdleExpressionDelay = 0;

protected:
    void Wake() override;
    void Start() override;

    // Fills an empty skeleton reference from the children and reads the skeleton at once, as the stage may dress
    // the avatar before the skeleton's own first frame. Null when there is none. The avatar hands the pages to
    // their loader then too when its template names its book and key, and otherwise when it starts.
    engine::skeleton::SkeletonAnimation* FindSkeleton();
    // The skeleton, or null when there is none or it is not loaded.
    engine::skeleton::SkeletonAnimation* LoadedSkeleton() const;
    // The steps every expression change shares: the return to IDLE re-armed, and the answer when there is nothing
    // to play (false without a skeleton, true when the expression plays already).
    std::optional<bool> ExpressionSettled(AvatarExpresion expression);
    engine::skeleton::AnimationState* Animations() const;
    // The expression's animation name ("Expresiones/happy_EX").
    static std::string ExpressionAnimation(AvatarExpresion expression);
    // Hands the skeleton's pages to a loader that holds only those in use, unless one is there already; the
    // pages lie in the folder of the key given, or of this avatar's key.
    void AttachTextureOptimizer();
    void AttachTextureOptimizer(std::string_view textureKey);
    // Where the pages of the key's skeleton lie: its textures path, and the extra folder below it when there is one.
    static std::string PagesFolder(std::string_view bookKey, std::string_view key, std::string_view extraPath);
    // Wears an assembled skin and shows it from the setup pose.
    static void Wear(engine::skeleton::SkeletonAnimation& view, engine::skeleton::Skin skin);

private:
    // The start step: the skeleton read, its pages served, the first expression shown.
    void PrepareSkeleton();
    // True when the skeleton is there; otherwise tries the start step once and, failing that, destroys the
    // avatar (once).
    bool EnsureSkeleton();

    bool preparing = false;
    bool destroyQueued = false;
};

}  // namespace core
