/*
 * Shows one story character as an animated skeleton: it makes the avatar from its book's template,
 * dresses it, plays its expressions and poses it for pictures. InstancePrefab creates it and Init
 * records who it is, then RefreshSkin assembles body, outfit and scene overlays into one skin and
 * starts its animations. Wake and Start bring in the skeleton and its texture pages;
 * EnsureSkeleton steps in when a look is asked for sooner, and destroys the avatar if no skeleton
 * loads. playingDress and playingAnim carry the current look from one refresh to the next.
 */
#include "avatars/skeletal/AvatarMarovan.h"

#include <algorithm>
#include <cctype>
#include <exception>
#include <set>

#include "avatars/scene/SceneSkinManager.h"
#include "avatars/skeletal/AvatarPlayer.h"
#include "avatars/textures/SkeletonTextureOptimizer.h"
#include "base/Log.h"
#include "base/Text.h"
#include "core/config/Constants.h"
#include "core/resources/ResourcesEx.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Registry.h"
#include "engine/scene/Template.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "home/library/LibraryData.h"

namespace core {

namespace {

const bool registered = engine::RegisterComponent<AvatarMarovan>("AvatarMarovan");

using engine::skeleton::SkeletonData;
using engine::skeleton::Skin;

constexpr std::string_view EXPRESSIONS_FOLDER = "Expresiones/";
constexpr std::string_view EXPRESSION_SUFFIX = "_EX";
constexpr std::string_view CTS_FLIRTY_ANIMATION = "Expresiones/CTS_flirty";
constexpr std::string_view SNAPSHOT_ANIMATION = "snapshot";
constexpr std::string_view BODY_SKIN = "normal";
constexpr std::string_view BODY_SKIN_FALLBACK = "body";
constexpr std::string_view SNAPSHOT_OVERLAY_KIND = "overlay";
constexpr float SNAPSHOT_SETTLE_SECONDS = 1;

// What a story may write for an expression that has another name.
constexpr std::pair<std::string_view, AvatarExpresion> EXPRESSION_ALIASES[] = {
    {"NEUTRAL", AvatarExpresion::IDLE},
    {"SHOCKED", AvatarExpresion::SURPRISED},
    {"FROWN", AvatarExpresion::ANGRY},
};

// Turns a story's spelling into the one used in paths: "MARY ANN" becomes "MARYANN". The cast to
// unsigned char is needed because isspace is undefined for negative values, which the bytes of
// non-ASCII letters can have.
std::string WithoutBlanks(std::string_view text) {
    std::string kept;
    std::copy_if(text.begin(), text.end(), std::back_inserter(kept),
                 [](char c) { return std::isspace(static_cast<unsigned char>(c)) == 0; });
    return kept;
}

constexpr std::string_view TEMPLATES = "/Avatars/Avatar_";

std::string TemplatePath(std::string_view bookKey, std::string_view key) {
    return std::string(LibraryData::RESOURCES_ROOT_PATH_DATA) + std::string(bookKey) + std::string(TEMPLATES) +
           std::string(key);
}

// The outfit skins a cast skeleton is tried with, in order: the kind's own, then the nearest ones.
std::vector<std::string> OutfitSkins(AvatarDress dress) {
    // For FINALE the list is finale, partywear, swimwear; for NUDE it is nude, swimwear,
    // partywear. A kind that is itself a fallback appears twice, which only repeats a failed
    // lookup.
    std::string own = base::ToLower(base::EnumName(dress));
    if (dress == AvatarDress::FINALE || dress == AvatarDress::DAYWEAR) {
        return {std::move(own), "partywear", "swimwear"};
    }
    return {std::move(own), "swimwear", "partywear"};
}

}  // namespace

AvatarMarovan* AvatarMarovan::InstancePrefab(std::string_view bookKey, std::string_view key, engine::Object* parent,
                                             bool initialize) {
    const std::string name = WithoutBlanks(key);
    if (name == PLAYER_KEY) {
        return AvatarPlayer::InstancePrefab(bookKey, parent, initialize);
    }
    const auto avatarTemplate = CastTemplate(bookKey, name);
    if (avatarTemplate == nullptr) {
        base::Log::Warning("Not found Avatar to instance >> " + TemplatePath(bookKey, name));
        return nullptr;
    }
    auto* avatar = avatarTemplate->Instantiate(parent).GetComponent<AvatarMarovan>();
    if (avatar != nullptr && initialize) {
        avatar->Init(bookKey, name);
    }
    return avatar;
}

AvatarMarovan* AvatarMarovan::InstancePrefab(std::string_view bookKey, std::string_view key, engine::Object& parent) {
    return InstancePrefab(bookKey, key, &parent, true);
}

std::shared_ptr<const engine::Template> AvatarMarovan::CastTemplate(std::string_view bookKey, std::string_view key) {
    return ResourcesEx::LoadTemplate(TemplatePath(bookKey, WithoutBlanks(key)));
}

std::string AvatarMarovan::GetTexturesPath(std::string_view bookKey, std::string_view key) {
    return std::string(LibraryData::RESOURCES_ROOT_PATH_DATA) + std::string(bookKey) + std::string(AVATARS_FOLDER) +
           std::string(SKELETONS_FOLDER) + "/" + std::string(key) + "/SP";
}

void AvatarMarovan::Wake() {
    if (engine::Object* steam = steamRoot.Get()) {
        steam->SetActive(false);
    }
    // NONE marks that no expression has started, so the IDLE that PrepareSkeleton asks for is not
    // taken as already playing.
    playingAnim = AvatarExpresion::NONE;
    // A template that names its book and key says where the pages lie, and the skeleton it has just read draws in
    // this very frame when the avatar is made during one, before the avatar starts.
    if (FindSkeleton() != nullptr && multipleTextureSet && !bookKey.empty() && !key.empty()) {
        AttachTextureOptimizer();
    }
}

// Looks the view up once and keeps it, but calls EnsureLoaded each time. A non-null result does
// not mean that the skeleton was read: AttachTextureOptimizer still checks Loaded().
engine::skeleton::SkeletonAnimation* AvatarMarovan::FindSkeleton() {
    if (!skeletonView) {
        skeletonView = GetObject().GetComponentInChildren<engine::skeleton::SkeletonAnimation>(true);
    }
    engine::skeleton::SkeletonAnimation* view = skeletonView.Get();
    if (view != nullptr) {
        view->EnsureLoaded();
    }
    return view;
}

void AvatarMarovan::Start() {
    PrepareSkeleton();
}

// Start normally runs this, and EnsureSkeleton runs it early when a look is asked for before
// Start. It uses the view already found or bound, and does not search for one.
void AvatarMarovan::PrepareSkeleton() {
    // RefreshSkin may run this step, and this step RefreshSkin: the flag keeps the two from calling each other
    // without end when the skeleton cannot be read.
    struct Preparing {
        bool& flag;
        explicit Preparing(bool& flag) : flag(flag) { flag = true; }
        // Clearing the flag in a destructor covers an exception too, which would otherwise leave
        // EnsureSkeleton unable to prepare again.
        ~Preparing() { flag = false; }
    } preparingNow(preparing);

    if (engine::skeleton::SkeletonAnimation* view = skeletonView.Get()) {
        view->EnsureLoaded();
        if (multipleTextureSet) {
            AttachTextureOptimizer();
        }
    }
    if (playingAnim == AvatarExpresion::NONE) {
        SetExpression(AvatarExpresion::IDLE);
    }
    if (IsInCutscene) {
        RefreshSkin(true);
    }
}

void AvatarMarovan::AttachTextureOptimizer() {
    AttachTextureOptimizer(key);
}

// Both Wake and PrepareSkeleton come here, so an optimizer already present ends the call. The
// folder is thus fixed by the first successful call; a key or book changed later does not move it.
void AvatarMarovan::AttachTextureOptimizer(std::string_view textureKey) {
    engine::skeleton::SkeletonAnimation* view = skeletonView.Get();
    if (view == nullptr || !view->Loaded() || GetObject().GetComponent<SkeletonTextureOptimizer>() != nullptr) {
        return;
    }
    GetObject().AddComponent<SkeletonTextureOptimizer>().Init(*view,
                                                              PagesFolder(bookKey, textureKey, textureExtraPath));
}

std::string AvatarMarovan::PagesFolder(std::string_view bookKey, std::string_view key, std::string_view extraPath) {
    std::string path = GetTexturesPath(bookKey, key);
    if (!extraPath.empty()) {
        path += "/" + std::string(extraPath);
    }
    return path;
}

// RefreshSkin and PagesWorn share this choice, so the pages named ahead match the skins put on.
// Either member is null when the skeleton has none of the names tried.
AvatarMarovan::DressSkins AvatarMarovan::SkinsFor(const SkeletonData& data, AvatarDress dress) {
    DressSkins worn;
    // Painted characters show the paint over bare outlines: the outfit skin alone.
    if (dress != AvatarDress::PAINT) {
        worn.body = data.FindSkin(BODY_SKIN);
        if (worn.body == nullptr) {
            worn.body = data.FindSkin(BODY_SKIN_FALLBACK);
        }
    }
    for (const std::string& outfit : OutfitSkins(dress)) {
        if ((worn.outfit = data.FindSkin(outfit)) != nullptr) {
            break;
        }
    }
    return worn;
}

// Works from the template's fields alone, without making an avatar. A skeleton that is missing or
// cannot be read, or an avatar with a single texture set, gives an empty list. Overlays are not
// counted, as they depend on the scene.
std::vector<PageAhead> AvatarMarovan::PagesWorn(const engine::Template& avatar, std::string_view bookKey,
                                                std::string_view key, AvatarDress dress) {
    const std::optional<std::string> skeleton = avatar.FieldOf("SkeletonAnimation", "skeleton");
    if (!skeleton || avatar.FieldOf("AvatarMarovan", "multipleTextureSet") == "false") {
        return {};
    }
    std::string error;
    const std::shared_ptr<const SkeletonData> data = SkeletonData::Read(*skeleton, error);
    if (data == nullptr) {
        return {};
    }
    const std::string folder =
        PagesFolder(bookKey, WithoutBlanks(key), avatar.FieldOf("AvatarMarovan", "textureExtraPath").value_or(""));
    std::vector<PageAhead> pages;
    // The views point at page names inside data, which stays held until the function returns.
    std::set<std::string_view> named;
    const DressSkins worn = SkinsFor(*data, dress);
    for (const Skin* skin : {worn.body, worn.outfit}) {
        if (skin == nullptr) {
            continue;
        }
        for (const auto& [slot, attachment] : skin->attachments) {
            if (named.insert(attachment.page).second) {
                pages.emplace_back(folder + "/" + attachment.page, data->texelsPerUnit);
            }
        }
    }
    return pages;
}

// Returns true only with a loaded skeleton. Otherwise it prepares once more, unless preparation is
// what called it, and if that fails it queues the avatar's destruction and returns false; callers
// must then leave the avatar alone.
bool AvatarMarovan::EnsureSkeleton() {
    if (skeletonView && skeletonView->Loaded()) {
        return true;
    }
    // An avatar on its way out neither warns again nor reads its skeleton again.
    if (destroyQueued) {
        return false;
    }
    if (!preparing) {
        base::Log::Warning("Marovan Skeleton not yet loaded. Try instace...");
        PrepareSkeleton();
        if (skeletonView && skeletonView->Loaded()) {
            return true;
        }
    }
    // Preparing a cutscene avatar calls RefreshSkin, which comes back into this method and may
    // already have queued the destruction.
    if (!destroyQueued) {
        destroyQueued = true;
        base::Log::Warning("Unable to find Skeleton. Destroy Marovan Instance...");
        engine::Destroy(GetObject());
    }
    return false;
}

engine::skeleton::SkeletonAnimation* AvatarMarovan::LoadedSkeleton() const {
    engine::skeleton::SkeletonAnimation* view = skeletonView.Get();
    return view != nullptr && view->Loaded() ? view : nullptr;
}

engine::skeleton::AnimationState* AvatarMarovan::Animations() const {
    engine::skeleton::SkeletonAnimation* view = LoadedSkeleton();
    return view != nullptr ? &view->State() : nullptr;
}

// SURPRISED gives "Expresiones/surprised_EX"; CTS_FLIRTY does not follow that pattern and has its
// name written out.
std::string AvatarMarovan::ExpressionAnimation(AvatarExpresion expression) {
    if (expression == AvatarExpresion::CTS_FLIRTY) {
        return std::string(CTS_FLIRTY_ANIMATION);
    }
    return std::string(EXPRESSIONS_FOLDER) + base::ToLower(base::EnumName(expression)) + std::string(EXPRESSION_SUFFIX);
}

void AvatarMarovan::Wear(engine::skeleton::SkeletonAnimation& view, Skin skin) {
    view.GetSkeleton().SetSkin(std::move(skin));
    view.GetSkeleton().SetSlotsToSetupPose();
    view.Pose();
}

void AvatarMarovan::SetDress(AvatarDress dress) {
    playingDress = dress;
}

// The names are stored before the refresh because it reads them: overlays are looked up by key,
// and the texture folder is built from both.
void AvatarMarovan::Init(std::string_view newBookKey, std::string_view newKey) {
    key = std::string(newKey);
    bookKey = std::string(newBookKey);
    RefreshSkin(true);
}

void AvatarMarovan::InitWithDress(std::string_view newBookKey, std::string_view newKey, AvatarDress dress) {
    bookKey = std::string(newBookKey);
    SetDress(dress);
    key = std::string(newKey);
    RefreshSkin(true);
}

void AvatarMarovan::RefreshSkin(bool resetAnimation) {
    // An avatar with no view bound or found is left as it is; only one whose view fails to load is
    // destroyed by EnsureSkeleton.
    if (!skeletonView || !EnsureSkeleton()) {
        return;
    }
    engine::skeleton::SkeletonAnimation& view = *skeletonView;
    const SkeletonData& data = view.GetSkeleton().Data();
    // A fresh skin is filled from the bottom up, body, outfit, then overlays, so the skeleton's
    // own data stays unmodified and nothing from the previous look is carried over.
    Skin fullSkin;
    fullSkin.name = FULL_SKIN;
    const DressSkins worn = SkinsFor(data, playingDress);
    if (worn.body != nullptr) {
        fullSkin.AddSkin(*worn.body);
    } else if (playingDress != AvatarDress::PAINT) {
        base::Log::Warning("NOT FOUND 'NORMAL or BODY' AVATAR [ " + key + " ] SKIN: " + GetObject().Name());
    }
    if (worn.outfit != nullptr) {
        fullSkin.AddSkin(*worn.outfit);
    }
    SceneSkinManager::ApplyOverlaysToSkin(key, fullSkin, data);
    Wear(view, std::move(fullSkin));

    try {
        engine::skeleton::AnimationState& state = view.State();
        if (resetAnimation) {
            state.SetAnimation(BODY_TRACK, IDLE_ANIMATION, true);
        }
        if (playingDress == AvatarDress::STEAM || playingDress == AvatarDress::NUDE) {
            state.SetAnimation(CAST_STEAM_TRACK, STEAM_ANIMATION, true);
        }
        SetExpression(playingAnim);
        view.Pose();
    } catch (const std::exception&) {
        // The look is worn; an animation that fails to start leaves the pose as it was.
    }
}

// Gives three answers: false when no skeleton is loaded, true when the expression already shows,
// and nothing when the caller has to start the animation. The countdown to IDLE is renewed first,
// so repeating an expression also prolongs it.
std::optional<bool> AvatarMarovan::ExpressionSettled(AvatarExpresion expression) {
    if (expression != AvatarExpresion::IDLE) {
        autoIdleExpressionDelay = autoIdleExpressionLines;
    }
    if (Animations() == nullptr) {
        return false;
    }
    if (expression == playingAnim) {
        return true;
    }
    return std::nullopt;
}

bool AvatarMarovan::SetExpression(AvatarExpresion expression) {
    if (const std::optional<bool> settled = ExpressionSettled(expression)) {
        return *settled;
    }
    const std::string animation = ExpressionAnimation(expression);
    engine::skeleton::TrackEntry* entry = Animations()->SetAnimation(CAST_EXPRESSION_TRACK, animation, true);
    if (entry == nullptr) {
        base::Log::Warning("! Not found animation:" + animation + " Character: " + key);
        return false;
    }
    entry->timeScale = expressionsSpeed;
    // Recorded only after the animation was found, so a failed expression can be asked for again.
    playingAnim = expression;
    return true;
}

// Upper-casing comes first: "shocked" becomes SHOCKED, which the alias table turns into SURPRISED.
// An unknown word asks for IDLE and returns that call's result; a missing one changes nothing and
// gives false.
bool AvatarMarovan::SetExpression(std::optional<std::string_view> expression) {
    if (!expression) {
        return false;
    }
    const std::string upper = base::ToUpper(*expression);
    if (const auto parsed = base::ParseEnum<AvatarExpresion>(upper)) {
        return SetExpression(*parsed);
    }
    for (const auto& [alias, meant] : EXPRESSION_ALIASES) {
        if (upper == alias) {
            return SetExpression(meant);
        }
    }
    base::Log::Warning("Unknown Avatar Expression:" + std::string(*expression));
    return SetExpression(AvatarExpresion::IDLE);
}

// With no view it reports success, as there is nothing to play on; a view not loaded or an unknown
// animation gives false. The upper tracks are emptied before the lookup, so they stay empty even
// when the name is not found.
bool AvatarMarovan::PlayAnim(std::string_view name, float speed, bool loop) {
    if (!skeletonView) {
        return true;
    }
    engine::skeleton::AnimationState* state = Animations();
    engine::skeleton::TrackEntry* entry = nullptr;
    if (state != nullptr) {
        // Both tracks above the body, whichever of them a player's avatar uses for what.
        state->SetEmptyAnimation(CAST_EXPRESSION_TRACK, 0);
        state->SetEmptyAnimation(CAST_STEAM_TRACK, 0);
        entry = state->SetAnimation(BODY_TRACK, name, loop);
    }
    if (entry == nullptr) {
        base::Log::Warning("CAN'T PLAY ANIM:" + std::string(name));
        return false;
    }
    entry->timeScale = speed;
    return true;
}

// Clearing the tracks first leaves no earlier animation for the new one to blend from.
bool AvatarMarovan::PlayAnimNoMix(std::string_view name, float speed, bool loop) {
    if (engine::skeleton::AnimationState* state = Animations()) {
        state->ClearTracks();
    }
    return PlayAnim(name, speed, loop);
}

// RefreshSkin in this class never reads the outfit being tried on, so there is nothing to take
// back.
void AvatarMarovan::CancelTryOutfit() {}

void AvatarMarovan::SetRenderOrder(int order) {
    auto* view = GetObject().GetComponentInChildren<engine::skeleton::SkeletonAnimation>(true);
    if (view == nullptr) {
        return;
    }
    // A positive override beats the caller's order: with 5 set, a request for 2 sorts at 5. Zero
    // or less leaves the caller's order.
    if (overrideRenderOrder > 0) {
        order = overrideRenderOrder;
        if (Constants::VERBOSE()) {
            base::Log::Info("Force Override Render Order {0} for Actor {1}", order, key);
        }
    }
    view->SetSortingOrder(order);
}

// With autoIdleExpressionLines at 2, a new expression sets the delay to 2; the next spoken line
// makes it 1, the one after 0, and the face returns to IDLE. Narrator lines do not count. Asking
// for IDLE leaves the delay alone, so it rests at 0.
void AvatarMarovan::OnLineUpdate(bool /*isMe*/, bool isNarrator) {
    if (isNarrator || !autoIdleExpression || autoIdleExpressionDelay <= 0) {
        return;
    }
    --autoIdleExpressionDelay;
    if (autoIdleExpressionDelay == 0 && playingAnim != AvatarExpresion::IDLE) {
        Constants::LogVerbose("RESET EXPRESION:" + GetObject().Name());
        SetExpression(AvatarExpresion::IDLE);
    }
}

void AvatarMarovan::PrepareSnapshot(AvatarDress dress, std::string_view expression) {
    const auto parsed = base::ParseEnum<AvatarExpresion>(expression);
    if (!parsed) {
        base::Log::Warning("Unknown Avatar Expression: <b>" + std::string(expression) + "</b>");
    }
    const AvatarExpresion pose = parsed.value_or(AvatarExpresion::IDLE);
    playingDress = dress;
    RefreshSkin(true);
    engine::skeleton::SkeletonAnimation* view = LoadedSkeleton();
    if (view == nullptr) {
        return;
    }
    engine::skeleton::AnimationState& state = view->State();
    // RefreshSkin has just started the idle loop; clearing it keeps it from blending into the
    // snapshot pose.
    state.ClearTrack(BODY_TRACK);
    PlayAnim(SNAPSHOT_ANIMATION, 1, false);
    // The expression is held on its first frame, so the picture shows it at its fullest. It goes on the cast's
    // expression track for a player too: PlayAnim has just emptied both tracks above the body.
    if (engine::skeleton::TrackEntry* entry =
            state.SetAnimation(CAST_EXPRESSION_TRACK, ExpressionAnimation(pose), false)) {
        entry->timeScale = 0;
    }
    view->GetSkeleton().SetSlotsToSetupPose();
    // Moves the body one second into the snapshot animation, while the expression stays put
    // because its time scale is 0.
    state.Update(SNAPSHOT_SETTLE_SECONDS);
    view->Pose();
}

void AvatarMarovan::PrepareSnapshot(AvatarDress dress, std::string_view expression, std::string_view overlay) {
    // Only this character's overlay shows in its picture.
    SceneSkinManager::Reset();
    // The reset drops every character's overrides and the outfit preview, not just overlays. The
    // overlay has to be in the table before the snapshot, since RefreshSkin reads it from there.
    SceneSkinManager::SetOverlay(key, SNAPSHOT_OVERLAY_KIND, overlay);
    PrepareSnapshot(dress, expression);
}

void AvatarMarovan::Bind(engine::Fields& fields) {
    Component::Bind(fields);
    // PagesWorn asks a template for multipleTextureSet and textureExtraPath by these names, so a
    // renamed field has to change there too.
    fields.Add("key", key)
        .Add("bookKey", bookKey)
        .Add("skeletonView", skeletonView)
        .Add("expressionsSpeed", expressionsSpeed)
        .Add("steamRoot", steamRoot)
        .Add("multipleTextureSet", multipleTextureSet)
        .Add("textureExtraPath", textureExtraPath)
        .Add("IsInCutscene", IsInCutscene)
        .Add("autoIdleExpression", autoIdleExpression)
        .Add("autoIdleExpressionLines", autoIdleExpressionLines)
        .Add("overrideRenderOrder", overrideRenderOrder)
        .Add("playingAnim", playingAnim)
        .Add("playingDress", playingDress)
        .Add("autoIdleExpressionDelay", autoIdleExpressionDelay);
}

}  // namespace core
