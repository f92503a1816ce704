// Small moves on the story player's stage that several of its commands share: switching stage pieces on and off,
// walking over the speaker slots, the panel below the dialogue, slides, the departures of the cast, and starting a
// command's routine.
#pragma once

#include <functional>
#include <memory>
#include <type_traits>
#include <variant>
#include <vector>

#include "engine/motion/Tween.h"
#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"
#include "engine/ui/SpriteLibrary.h"
#include "player/canvas/NarrativeCanvas.h"

namespace core {

// For the story player's files that include this one: each switches stage pieces on and off with it.
using engine::SetActive;  // NOLINT(misc-unused-using-decls)

// Calls `call` on every piece of a list that is still there, in the stage's order.
template <class T, class Call>
void ForEach(const std::vector<engine::Ref<T>>& pieces, Call call) {
    for (const engine::Ref<T>& piece : pieces) {
        if (piece) {
            call(*piece);
        }
    }
}

// A slot's speech bubble shown or hidden; a missing slot is passed over.
void ShowText(const engine::Ref<NarrativeDialogGroup>& slot, bool show);
// The cast's and the off-screen voices' speech.
void HideCastSpeech(const NarrativeCanvas& canvas);
// Every speaker slot's speech: the player's, the cast's, the off-screen voices', the narrator's and the text message's.
void HideSpeechBubbles(const NarrativeCanvas& canvas);

// An object's own animator would fight the commands that move it, so they switch it off first.
void DisableAnimator(engine::Object& object);

enum class Axis { X, Y };
// Slides a rectangle along one axis of its anchored position, easing in and out.
void Slide(engine::motion::TweenTarget target, Axis axis, float to, float seconds);

// The panel below the dialogue: anchored at height 0 when shown and -1000 when hidden.
constexpr float PANEL_SHOWN_Y = 0;
constexpr float PANEL_HIDDEN_Y = -1000;
constexpr float PANEL_SLIDE_SECONDS = 0.7f;
// Shown at once: switched on, its animator off and any slide of it dropped, back at its height.
void ShowPanel(const engine::Ref<engine::Object>& panel);
// Hidden at once, the same way; it stays switched on, only out of sight.
void HidePanel(const engine::Ref<engine::Object>& panel);
// Slides to a height, its animator off.
void SlidePanel(const engine::Ref<engine::Object>& panel, float y);

// Puts the player's slot in an outfit: an avatar it holds is dressed anew; without one the slot gets the player's
// avatar, unless `noAvatar` says to leave it empty.
enum class NoAvatar { Create, Leave };
void DressPlayer(const engine::Ref<NarrativeDialogGroup>& slot, AvatarDress dress,
                 NoAvatar noAvatar = NoAvatar::Create);

// A character leaving the stage: from its speaker slot, or from its portrait on the top bar.
using Leaver = std::variant<engine::Ref<NarrativeDialogGroup>, engine::Ref<NarrativeDialogSnapshot>>;
// Sends them off one after the other, each to its end; `departed`, when given, counts those that still held a
// character when their turn came.
engine::Routine SendOffOneByOne(std::vector<Leaver> leavers, int* departed = nullptr);

// Starts a command's routine on the story player; when it cannot run one the command completes at once, so that
// the story never waits for a routine that does not run.
void StartOrComplete(engine::Component& owner, engine::Routine routine, const NarrativeCanvas::Completion& onComplete);

// How fast the story's own world runs its stage time against real time.
void SetTimeScale(const engine::Component& owner, double scale);

// Lets frames go by while `pending` says the sprite library still reads ahead what is about to show, for at most
// `longest` real seconds: a fade or an entrance waits a few frames rather than one frame waiting for the decoding.
using PicturesPending = std::function<bool(engine::ui::SpriteLibrary&)>;
engine::Routine WaitForPictures(PicturesPending pending, double longest);
// The same for the pictures a screen's template names; no wait without one.
engine::Routine WaitForPictures(std::shared_ptr<const engine::Template> screen, double longest);

}  // namespace core
