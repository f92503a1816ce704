// What a journey needs to go from one episode to the next by taps, as a player would: the book's preview at home,
// its play button (which pays the ticket at the gate), the story scene opening on the episode, and the episode
// played through to its end.
#pragma once

#include <string_view>

#include "engine/core/Math.h"

namespace core {
class BookPreviewCanvasUI;
}
namespace drive {
class Session;
}
namespace engine {
class Object;
}

namespace journeys::testing {

core::BookPreviewCanvasUI* BookPreview();
// The preview stands open on that book, its list built.
bool PreviewShows(std::string_view book);
// Taps the object where the frame shows it; false when the tap was refused.
bool TapObject(drive::Session& session, engine::PixelSize window, const engine::Object& object);
// Taps the preview's play button; false without a preview.
bool TapPlay(drive::Session& session, engine::PixelSize window);
// Steps until the story scene has begun that episode, its autosave made; false when it does not within ten seconds.
bool UntilEpisode(drive::Session& session);
// Taps on through the episode to its end, answering the story's popups, closing the end-of-episode ad and taking
// the first option the gems cover at each choice; false when the story stands still before the home is asked for.
bool PlayEpisodeThrough(drive::Session& session, engine::PixelSize window);

}  // namespace journeys::testing
