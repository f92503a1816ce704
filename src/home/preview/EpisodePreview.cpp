/*
 * Fills one episode card from the values Init is given and slides it into place. Init picks the
 * state from its two flags and from whether it got a click handler, Show switches on the objects
 * of that state and switches off the rest, and SlideIn starts the movement. StateOf works a state
 * out from episode numbers alone and touches no card.
 */
#include "home/preview/EpisodePreview.h"

#include <utility>

#include "core/app/App.h"
#include "core/profile/Game.h"
#include "engine/motion/Tween.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Object.h"
#include "engine/scene/Registry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "home/library/LibraryData.h"

namespace core {

namespace {

const bool registered = engine::RegisterComponent<EpisodePreview>("EpisodePreview");

constexpr float SLIDE_SECONDS = 0.2f;
// How far off a card starts its slide, and how much further each later card of a volume.
constexpr float SLIDE_FROM = 100;
constexpr float SLIDE_PER_DELAY = 1000;
// The cover of an episode that is not out yet.
constexpr int UNRELEASED_COVER = -1;

void SetText(const engine::Ref<engine::ui::Text>& text, const std::string& value) {
    if (text) {
        text->SetText(value);
    }
}

}  // namespace

// The order of the tests matters, as the first match wins. With lastPlayed 3 and released 5,
// episodes 1 and 2 are completed, 3 is playable, 4 and 5 are locked and 6 is unreleased. With
// lastPlayed 0, episode 1 is playable and 2 is locked.
EpisodePreview::State EpisodePreview::StateOf(int episode, int lastPlayed, int released) {
    if (episode > released) {
        return State::Unreleased;
    }
    if (episode < lastPlayed) {
        return State::Completed;
    }
    // The first episode always plays (from the book's start); a later one only once the player has reached it.
    if (episode == 1 || episode <= lastPlayed) {
        return State::Playable;
    }
    return State::Locked;
}

void EpisodePreview::Init(const std::string& bookKey, const std::vector<std::string>& entry, int episode, float delay,
                          std::function<void()> onClick, bool completed, bool unreleased) {
    episodeID = episode;
    const std::string name = entry.empty() ? std::string() : entry[0];
    const std::string blurb = entry.size() > 1 ? entry[1] : std::string();
    for (const engine::Ref<engine::ui::Text>& label : {title, titleLocked, titleUnreleased}) {
        SetText(label, name);
    }
    SetText(number, App::T("episode") + " " + std::to_string(episode));
    SetText(resume, blurb);

    // Unreleased beats completed, and completed beats a click handler, so a handler passed along
    // with either flag is not used.
    const State shown = unreleased  ? State::Unreleased
                        : completed ? State::Completed
                        : onClick   ? State::Playable
                                    : State::Locked;
    Game* game = App::GetGame();
    // The badge depends on the profile's count for the current book: a count of 2 shows it on a
    // playable episode 3 but not on episode 2.
    const bool ticketDue =
        shown == State::Playable && game != nullptr && game->TicketEpisodesGet(App::Book()) < episode;
    // Has to come after the blurb is written, since Show replaces that text on locked and
    // unreleased cards.
    Show(shown, ticketDue);

    if (button) {
        // Moving the handler out empties onClick, so the state, which tests it, must be chosen
        // before this.
        button->AnswerWith(shown == State::Playable ? std::move(onClick) : nullptr);
        button->SetInteractable(shown == State::Playable);
    }
    if (const LibraryData* library = App::Library(); library != nullptr && cover) {
        // Covers are asked for by an index from zero, so episode 3 asks for 2.
        cover->SetSprite(
            library->GetEpisodeCover(bookKey, shown == State::Unreleased ? UNRELEASED_COVER : episode - 1));
    }
    SlideIn(delay);
}

void EpisodePreview::Show(State shown, bool ticketDue) {
    state = shown;
    engine::SetActive(title, shown == State::Completed || shown == State::Playable);
    engine::SetActive(titleLocked, shown == State::Locked);
    engine::SetActive(titleUnreleased, shown == State::Unreleased);
    engine::SetActive(contentUnreleased, shown == State::Unreleased);
    engine::SetActive(contentCompleted, shown == State::Completed);
    engine::SetActive(playableContent, shown == State::Playable);
    engine::SetActive(playableContentTickets, ticketDue);
    engine::SetActive(notPlayableContent, shown == State::Locked);
    if (shown == State::Unreleased) {
        SetText(resume, App::T("episodeUnreleasedInfo"));
    } else if (shown == State::Locked) {
        SetText(resume, App::T("episodeLockedInfo"));
    }
}

void EpisodePreview::SlideIn(float delay) {
    if (!groupAnim) {
        return;
    }
    engine::Transform& moved = groupAnim->GetTransform();
    // Only x is offset and y is kept. A delay of 0.05 starts the card at 0.05 * 1000 + 100 = 150,
    // and as the duration is fixed, later cards travel faster.
    moved.SetAnchoredPosition({delay * SLIDE_PER_DELAY + SLIDE_FROM, moved.AnchoredPosition().y});
    engine::motion::Tween::AnchoredX(*groupAnim, 0, SLIDE_SECONDS).SetEase(engine::motion::Ease::OutQuart);
}

void EpisodePreview::Bind(engine::Fields& fields) {
    engine::Component::Bind(fields);
    fields.Add("title", title)
        .Add("titleLocked", titleLocked)
        .Add("titleUnreleased", titleUnreleased)
        .Add("number", number)
        .Add("resume", resume)
        .Add("cover", cover)
        .Add("button", button)
        .Add("groupAnim", groupAnim)
        .Add("playableContentTickets", playableContentTickets)
        .Add("playableContent", playableContent)
        .Add("notPlayableContent", notPlayableContent)
        .Add("contentCompleted", contentCompleted)
        .Add("contentUnreleased", contentUnreleased);
}

}  // namespace core
