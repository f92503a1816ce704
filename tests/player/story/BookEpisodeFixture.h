// An episode of the default book, compiled from its script and played by the story player on the least story
// scene: the profile plays as "Robin" with the book's cast, every choice is made through the option the story player
// offers for it (a choice button, a villa pin or a picture, whichever the stage shows), and what the episode
// showed and stored is read back from its autosave and the story-variables store.
//
//     Load(2);
//     const std::string shown = Play({0, 1, 1});
//     ExpectLines(shown, {"tower balcony"}, {"water heater hums"});
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "core/profile/Game.h"
#include "engine/scene/Object.h"
#include "player/canvas/NarrativeCanvas.h"
#include "story/vars/NarrativeVars.h"
#include "tests/core/CoreFixture.h"
#include "tests/player/StoryEpisode.h"

namespace core::testing {

class BookEpisodeTest : public CoreTest {
public:
    static constexpr std::string_view BOOK = "sunvara_6";
    static constexpr int SEASON = 6;
    // The raft's name, as the player gives it in the third episode.
    static constexpr const char* RAFT = "Lantern Queen";

protected:
    BookEpisodeTest();
    ~BookEpisodeTest() override;

    // The book's folder in the source tree.
    static std::filesystem::path BookSource();

    // The episode, compiled from the book's script, with the book's information file for its cast.
    void Load(int episode);

    // Opens the story on a new stage and plays it from its start, making the choices in turn, until the episode
    // leaves its scene or a minute of the story has passed; returns the lines shown.
    std::string Play(const std::vector<int>& choices);
    // Waits for the next choice and makes it; a picture is confirmed as the player would.
    void Choose(int option);
    // Removes the stage the story played on, and its scene.
    void CloseStory();

    // One frame of the story; a test whose episode opens popups answers them here.
    virtual void Step() { Frames(1); }

    // Every line and choice the episode has shown, as its autosave records them, one a line, completed as the
    // story player completes a line's text (story variables, then the player's form).
    std::string Shown() const;
    // A variable the episode stored, as JSON, or "none".
    std::string Stored(std::string_view name, int episode) const;

    // Each of `lines` was shown, and none of `others`.
    static void ExpectLines(const std::string& shown, const std::vector<std::string>& lines,
                            const std::vector<std::string>& others);
    // Each variable holds its value, as JSON, in the loaded episode.
    void ExpectStored(const std::map<std::string, std::string>& stored) const;

    const ContentWriter content = [this](std::string_view path, std::string_view bytes) { AddContent(path, bytes); };
    engine::Object* root = nullptr;
    Game* game = nullptr;
    NarrativeVars* store = nullptr;
    NarrativeCanvas* canvas = nullptr;
    int loadedEpisode = 0;
};

}  // namespace core::testing
