/*
 * Drives the running game from the book preview at home to an episode's end, sending text commands
 * to the session and reading the game's live objects between them. A journey checks PreviewShows,
 * then calls TapPlay, UntilEpisode and PlayEpisodeThrough in that order. Nothing is kept between
 * calls: the preview and the story canvas are looked up afresh, and either may be null.
 */
#include "tests/journeys/HomeTaps.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "base/Format.h"
#include "core/app/App.h"
#include "core/config/Constants.h"
#include "core/profile/Game.h"
#include "engine/scene/Object.h"
#include "engine/ui/Button.h"
#include "home/preview/BookPreviewCanvasUI.h"
#include "home/runner/RunnerLibrary.h"
#include "player/canvas/NarrativeCanvas.h"
#include "story/stage/NarrativeOption.h"
#include "tests/support/DrivenCommands.h"
#include "tests/support/StoryTaps.h"
#include "tools/drive/Session.h"

namespace journeys::testing {
namespace {

base::Json Run(drive::Session& session, const std::string& command) {
    return drive::testing::RunCommand(session, command);
}

// A story stuck somewhere stops the journey after a quarter of an hour of game time.
constexpr int MOST_STORY_STEPS = 9000;

}  // namespace

core::BookPreviewCanvasUI* BookPreview() {
    core::RunnerLibrary* runner = core::RunnerLibrary::GetInstance();
    return runner != nullptr ? runner->bookPreviewCanvas.Get() : nullptr;
}

bool PreviewShows(std::string_view book) {
    const core::BookPreviewCanvasUI* preview = BookPreview();
    // The book key is static and can match before the page is ready, hence the checks on the root,
    // the opening and the caching.
    return preview != nullptr && core::BookPreviewCanvasUI::book == book && preview->seasonRoot &&
           preview->seasonRoot->ActiveInHierarchy() && !preview->Opening && !preview->IsCaching;
}

bool TapObject(drive::Session& session, engine::PixelSize window, const engine::Object& object) {
    const engine::Vec2 at = PixelOf(object, window);
    return Run(session, base::Format("tap {0} {1}", std::lround(at.x), std::lround(at.y))).GetBool("ok");
}

bool TapPlay(drive::Session& session, engine::PixelSize window) {
    const core::BookPreviewCanvasUI* preview = BookPreview();
    if (preview == nullptr || !preview->playButton || !TapObject(session, window, preview->playButton->GetObject())) {
        return false;
    }
    Run(session, "wait 0.5");
    return true;
}

bool UntilEpisode(drive::Session& session) {
    Run(session, "until " + std::string(core::Constants::SCENE_NARRATIVE));
    // At most 100 waits of 0.1 s, ten seconds in all; the canvas can exist before its autosave
    // does, so both are tested.
    for (int step = 0; step < 100 && (StoryCanvas() == nullptr || !StoryCanvas()->runtimeProgress.runtimeSave);
         ++step) {
        Run(session, "wait 0.1");
    }
    return StoryCanvas() != nullptr && StoryCanvas()->runtimeProgress.runtimeSave;
}

bool PlayEpisodeThrough(drive::Session& session, engine::PixelSize window) {
    const auto choose = [&session, window] {
        const std::vector<core::NarrativeOption*> options = ShownOptions();
        const int gems = core::App::GetGame()->Gems();
        // With 10 gems and prices 15, 10 and 0 this takes the second; if none is affordable the
        // first is tapped anyway, so the list must not be empty.
        const auto affordable = std::ranges::find_if(
            options, [gems](const core::NarrativeOption* option) { return option->Price <= gems; });
        TapOption(session, window, affordable != options.end() ? **affordable : *options.front());
        Run(session, "wait 1.5");
    };
    for (int step = 0; step < MOST_STORY_STEPS && !HomeAskedFor(); ++step) {
        // An answered popup also uses up a step, so one that keeps returning cannot loop forever.
        if (AnswerStoryPopup(session, window)) {
            continue;
        }
        CloseInterstitial(session);
        AdvanceStory(session, choose);
    }
    return HomeAskedFor();
}

}  // namespace journeys::testing
