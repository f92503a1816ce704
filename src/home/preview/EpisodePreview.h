// One card of the book preview's episode list. It shows an episode in one of four states: unreleased (not out
// yet), completed (already played through), playable (the episode the player is at, or the first one, with a
// ticket badge while a ticket is still to be paid) or locked (out, but beyond the player's episode).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine::ui {
class Button;
class Image;
class Text;
}  // namespace engine::ui

namespace core {

class EpisodePreview : public engine::Component {
public:
    enum class State { Unreleased, Completed, Playable, Locked };

    // The state of episode n (from 1) of a book whose player is at episode lastPlayed (0 for a book never
    // started, past the last episode once finished) and which has released episodes out.
    static State StateOf(int episode, int lastPlayed, int released);

    // Fills the card. entry holds the episode's title and blurb; delay staggers the slide-in; onClick, when set,
    // makes a card that is neither completed nor unreleased playable.
    void Init(const std::string& bookKey, const std::vector<std::string>& entry, int episode, float delay,
              std::function<void()> onClick, bool completed, bool unreleased);

    int episodeID = 0;
    State GetState() const { return state; }

    void Bind(engine::Fields& fields) override;

    engine::Ref<engine::ui::Text> title;
    engine::Ref<engine::ui::Text> titleLocked;
    engine::Ref<engine::ui::Text> titleUnreleased;
    // The episode's number, as "Episode 3".
    engine::Ref<engine::ui::Text> number;
    engine::Ref<engine::ui::Text> resume;
    engine::Ref<engine::ui::Image> cover;
    engine::Ref<engine::ui::Button> button;
    engine::Ref<engine::Object> groupAnim;
    engine::Ref<engine::Object> playableContentTickets;
    engine::Ref<engine::Object> playableContent;
    engine::Ref<engine::Object> notPlayableContent;
    engine::Ref<engine::Object> contentCompleted;
    engine::Ref<engine::Object> contentUnreleased;

private:
    void Show(State shown, bool ticketDue);
    void SlideIn(float delay);

    State state = State::Locked;
};

}  // namespace core
