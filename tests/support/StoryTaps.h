// What a journey needs to play a story by taps, as a player would: where the story stands (a line resting, the
// options on show and how they show), and the taps that choose an option where the stage shows it and answer the
// story's own popups.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace core {
class CharacterCreationManager;
class NarrativeCanvas;
class NarrativeOption;
}  // namespace core
namespace drive {
class Session;
}
namespace engine {
class Object;
}

namespace journeys::testing {

core::NarrativeCanvas* StoryCanvas();
// The home scene is asked for, or already there.
bool HomeAskedFor();
// The current line is typed out whole and waits for a tap.
bool LineResting();

// How the stage shows the option set that waits: on the villa map, as pictures, or as choice buttons.
enum class Shown { Map, Pictures, Buttons };
Shown ShownNow();
// The options of the set that waits, as the stage shows them: pins, pictures or buttons.
std::vector<core::NarrativeOption*> ShownOptions();
// Options wait and their buttons have all come in: none moved in the last 0.3 s.
bool OptionsStandStill(drive::Session& session);
// The stage is ready for the player's next move: the story runs, not in replay, with no curtain between scenes.
bool StageSettled();
// One move of reading an episode through: on a settled stage, choose() once options wait and stand still, else a
// tap on through a resting line; then a tenth of a second passes.
void AdvanceStory(drive::Session& session, const std::function<void()>& choose);
// The line id of every option the episode's script can offer, in script order; nothing when the content has no
// script for it.
std::optional<std::vector<std::string>> ScriptOptions(std::string_view book, int episode);
// The line id of the option a button, picture or pin stands for.
const std::string& OptionId(const core::NarrativeOption& option);
// Brings the book's package onto the device as the QA panel does before it plays, and waits for the download to
// end; false when it failed or never ended.
bool DownloadBook(drive::Session& session, std::string_view book);
// From the home scene, opens that episode of the book in its story scene as the home's play button does (without
// its ticket), or as the QA panel plays it for a tester, and waits until the story has begun.
void OpenEpisode(drive::Session& session, std::string_view book, int episode, bool asTester = false);

// The centre of an object in the frame's pixels from its top-left corner (the world's y points up).
engine::Vec2 PixelOf(const engine::Object& object, engine::PixelSize window);
// Taps the option where the stage shows it, through the real hit test: the map's first explanation is closed, a
// pin off the screen is brought in by dragging the map, a picture is confirmed. False when the tap was refused.
bool TapOption(drive::Session& session, engine::PixelSize window, core::NarrativeOption& option);
// Answers the story's popups as a player does: makes the avatar when its creation shows, names the object asked
// for, taps a new couple's popup away, declines a rating twice. False when none is in front.
bool AnswerStoryPopup(drive::Session& session, engine::PixelSize window);
// An interstitial shows as the simulated ad, which the player closes by its only button.
inline constexpr std::string_view AD_TITLE = "Simulated ad";
inline constexpr std::string_view AD_CLOSE = "Close";
// The simulated ad stands in front of the game.
bool InterstitialShows();
// Closes the simulated ad by its only button when it shows; false when none does.
bool CloseInterstitial(drive::Session& session);

// Plays a book's creation opening as a new player: waits out the opening cut-scene, and when avatar creation
// opens closes its first tip, picks the second hair, taps Done, keeps the name the popup proposes and confirms, then
// waits until the screen has gone. False when no creation screen came or its hair could not be picked.
bool CompleteCreation(drive::Session& session, engine::PixelSize window);
// The hair the player picks there.
inline constexpr std::string_view CREATION_HAIR = "2";
// Taps the tile of that option of the section on show in the creation screen's list, dragging the list until the
// tile shows; false when the list has no such tile or the tap was refused.
bool TapCreationTile(drive::Session& session, engine::PixelSize window, core::CharacterCreationManager& screen,
                     std::string_view id);
// Taps the tile of CREATION_HAIR.
bool PickCreationHair(drive::Session& session, engine::PixelSize window, core::CharacterCreationManager& screen);

}  // namespace journeys::testing
