// The book preview's list of episodes: its cards, built over several frames and kept per book, the volume
// dropdown that scrolls the list, and the volume cover that follows the scroll.
#include <algorithm>
#include <exception>

#include "base/Format.h"
#include "base/Log.h"
#include "core/app/App.h"
#include "core/audio/AudioManager.h"
#include "core/config/Constants.h"
#include "core/util/Util.h"
#include "engine/scene/Object.h"
#include "engine/scene/Time.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "home/preview/BookPreviewCanvasUI.h"
#include "home/preview/EpisodePreview.h"
#include "home/runner/RunnerLibrary.h"

namespace core {

namespace {

constexpr std::string_view SOUND_TAP = "Ui_Tap_Basic";
constexpr int LARGE_COVER = 3;
// Stands for the picture of a volume the player has yet to reach. It differs from the initial
// coverID of -99, which no target equals, so the first check finds a change to make.
constexpr int NOT_REACHED_COVER = -1;
// The cards are built in runs of this many, a frame apart, so that a long book does not stall the screen.
constexpr int CARDS_A_FRAME = 3;
constexpr double BUILD_DELAY = 0.2;
// A fresh build has already waited BUILD_DELAY and several frames, so hardly any wait is added;
// kept cards are there at once and get the longer one.
constexpr double FRESH_FINAL_WAIT = 0.01;
constexpr double CACHED_FINAL_WAIT = 0.2;
constexpr float DROPDOWN_MOVE_SECONDS = 0.1f;
constexpr float INSTANT = 0.001f;
// The list stops a little below the top of the episode it scrolls to.
constexpr float SCROLL_MARGIN = 10;
// The cover fades out at 5 × the time left of its 0.2 s, and back in at 4 × the time since the swap.
constexpr double COVER_FADE_OUT_SECONDS = 0.2;
// 5 × 0.2 = 1, so the fade starts at full opacity. Change the duration and the rate together, or
// the cover jumps at the start.
constexpr double COVER_FADE_OUT_RATE = 5;
constexpr double COVER_FADE_IN_RATE = 4;

// The time the frame took; never nothing, so that a fade always ends.
double FrameStep() {
    constexpr double SHORTEST = 0.001;
    // Without the lower bound, a delta of 0 would keep the loops in CR_CoverChange from advancing.
    // With it, a 0.2 s fade ends after about 200 frames at the latest.
    return std::max(engine::GetTime().delta, SHORTEST);
}

// The cards of a book: one for each episode of each volume.
int CardCount(const LibraryData::Book& book) {
    int count = 0;
    for (const auto& volume : book.volumes) {
        count += static_cast<int>(volume->episodes.size());
    }
    return count;
}

float HeightOf(const engine::Object* object) {
    // A missing template counts as height 0, so the positions computed from it shrink to the
    // spacing alone.
    return object != nullptr ? object->GetTransform().LocalRect().height : 0;
}

}  // namespace

// --- Building the list.

void BookPreviewCanvasUI::InitEpisodes() {
    scrollDragging = false;
    // A cover change or a scroll of the list shown before ends here, so that only one ever runs.
    StopRoutine(coverRoutine);
    coverChange = false;
    if (cover) {
        cover->SetAlpha(1);
    }
    moveTween.Kill();
    doMoving = false;
    // A load still running for the former list is stopped before a new one starts; two at once
    // would both add cards under the same root.
    StopRoutine(loadRoutine);
    if (IsCaching) {
        ClearCache();
    }
    loadRoutine = StartRoutine(CR_LoadEpisodes());
    const std::string name = currentBook != nullptr ? currentBook->name : std::string();
    if (seasonTitle) {
        seasonTitle->SetText(name);
    }
    if (seasonSubtitle && currentBook != nullptr) {
        seasonSubtitle->SetText(
            base::Format("Released -  {0} of {1} episodes", currentBook->episodes, currentBook->episodesTotal));
    }
}

engine::Routine BookPreviewCanvasUI::CR_LoadEpisodes() {
    if (currentBook == nullptr) {
        base::Log::Warning("Unable to find CurrentBook Info!");
        Opening = false;
        co_return;
    }
    // The build spans many frames and currentBook may be replaced in between; the routine keeps to
    // the book it began with.
    const LibraryData::BookPtr shown = currentBook;
    building = true;
    IsCaching = true;
    base::Log::Info("LoadEpisodes. Unlocked <color=orange><b>{0}</b></color> Episodes", shown->episodes);
    const int lastPlayed = LastPlayed();
    // Has to come before ComputeVolumePositions, because CardStep and TitleStep both add this
    // spacing to the heights.
    layoutSpacing = episodesRoot ? episodesRoot->Spacing() : 0;
    ComputeVolumePositions();
    // Back to the top first: CheckScroll reads this y to find the volume, and the value passed to
    // it is not used.
    if (contentRect) {
        contentRect->GetTransform().SetAnchoredPosition({contentRect->GetTransform().AnchoredPosition().x, 0});
    }
    CheckScroll(1);

    // Cards of another book are destroyed, not just forgotten. ClearCache also resets IsCaching,
    // so it is set again, and the build waits until the cover change started by CheckScroll is
    // over.
    if (cardCache && cardCache->bookKey != shown->key) {
        base::Log::Info("Another Book View cache. Force Reset");
        DestroyCards();
        ClearCache();
        IsCaching = true;
        co_await engine::Until([this] { return !coverChange; });
    }
    double finalWait = CACHED_FINAL_WAIT;
    // A cache for the same book means that its cards still stand under the root, so the build is
    // skipped and they show as they are. They keep the state they were built with, which is why a
    // restart has to clear them.
    if (!cardCache) {
        cardCache = CardCache{shown->key, {}};
        base::Log::Info("<color=white>BookPreviewCanvasUI</color> - Create UI Episodes cache for book " + shown->key);
        // The cards' covers are read on other threads while the build waits.
        if (const LibraryData* library = App::Library()) {
            library->PrefetchEpisodeCovers(shown->key, CardCount(*shown));
        }
        co_await engine::Seconds(BUILD_DELAY);
        co_await CR_BuildCards(shown, lastPlayed);
        finalWait = FRESH_FINAL_WAIT;
    }
    // Lowered once the cards are complete, while building stays set until OnFinishOpen. During the
    // last wait a page that goes away therefore still ends the opening.
    IsCaching = false;
    UpdateStatus();
    Closing = false;
    co_await engine::Seconds(finalWait);
    OnFinishOpen();
}

engine::Routine BookPreviewCanvasUI::CR_BuildCards(LibraryData::BookPtr shown, int lastPlayed) {
    // Runs on across volumes from 1, while j starts again at 0 in each. With volumes of 4 and 5
    // episodes, the second volume's first card is episode 5 with index 0. The book is taken by
    // value so that the coroutine holds its own pointer; a reference could dangle after the first
    // suspension.
    int episode = 1;
    for (std::size_t v = 0; v < shown->volumes.size(); ++v) {
        const LibraryData::BookVolume& volume = *shown->volumes[v];
        BuildVolumeTitle(volume, static_cast<int>(v));
        for (std::size_t j = 0; j < volume.episodes.size(); ++j, ++episode) {
            BuildCard(shown, volume.episodes[j], episode, static_cast<int>(j), lastPlayed);
            if (episode % CARDS_A_FRAME == 0) {
                co_await engine::NextFrame();
            }
        }
    }
}

void BookPreviewCanvasUI::BuildVolumeTitle(const LibraryData::BookVolume& volume, int index) {
    if (!volumeTitleTemplate || !episodesRoot) {
        return;
    }
    engine::Object& title = engine::Instantiate(*volumeTitleTemplate, &episodesRoot->GetObject());
    // The index counts from 0 and the name from 1, so index 3 becomes "-- VOLUME IV --".
    title.SetName("-- VOLUME " + Util::NumberToRoman(index + 1) + " --");
    if (auto* text = title.GetComponentInChildren<engine::ui::Text>(true)) {
        text->SetText(volume.name);
    }
    title.SetActive(true);
}

void BookPreviewCanvasUI::BuildCard(const LibraryData::BookPtr& shown, const std::vector<std::string>& entry,
                                    int episode, int indexInVolume, int lastPlayed) {
    if (!episodeTemplate || !episodesRoot) {
        return;
    }
    EpisodePreview& card = engine::Instantiate(*episodeTemplate, &episodesRoot->GetObject());
    card.GetObject().SetName(base::Format("EPISODE {0:00}", episode));
    if (cardCache) {
        // Keys count from 0 and episodes from 1: episode 5 is stored under 4.
        cardCache->list[episode - 1] = &card;
    }
    card.GetObject().SetActive(true);

    const EpisodePreview::State state = EpisodePreview::StateOf(episode, lastPlayed, shown->episodes);
    // Stays empty for a card that is not playable, and Init gets it that way.
    std::function<void()> onClick;
    if (state == EpisodePreview::State::Playable) {
        // Holds the book and the number but not this, and looks the runner up at the time of the
        // click, so the card does not rely on the canvas. Episode 1 starts the book as new;
        // episode 5 raises "continueBook" with "5".
        onClick = [shown, episode] {
            AudioManager::Play(SOUND_TAP);
            if (RunnerLibrary* runner = RunnerLibrary::GetInstance()) {
                if (episode == 1) {
                    runner->OnPlayNewBook(*shown);
                } else {
                    runner->OnGameEvent("continueBook", shown->key, std::to_string(episode));
                }
            }
            shown->currentEpisode = episode;
        };
    }
    card.Init(shown->key, entry, episode, static_cast<float>(indexInVolume), std::move(onClick),
              state == EpisodePreview::State::Completed, state == EpisodePreview::State::Unreleased);
}

void BookPreviewCanvasUI::ComputeVolumePositions() {
    volumePositions.clear();
    if (currentBook == nullptr) {
        return;
    }
    // Each entry is the running end of a volume: its title plus its cards. With a title step of
    // 100, a card step of 50 and volumes of 4 and 5 episodes, the ends are 300 and 650.
    float sum = 0;
    for (const auto& volume : currentBook->volumes) {
        sum += TitleStep() + static_cast<float>(volume->episodes.size()) * CardStep();
        volumePositions.push_back(sum);
    }
}

float BookPreviewCanvasUI::CardStep() const {
    return HeightOf(episodeTemplate ? &episodeTemplate->GetObject() : nullptr) + layoutSpacing;
}

float BookPreviewCanvasUI::TitleStep() const {
    return HeightOf(volumeTitleTemplate.Get()) + layoutSpacing;
}

void BookPreviewCanvasUI::DestroyCards() {
    if (!episodesRoot) {
        return;
    }
    // Goes through the children of the root rather than the cache, so volume titles, which the
    // cache does not hold, are removed too. The templates may live under the same root and are
    // spared, as later builds copy them.
    for (const engine::Ref<engine::Object>& child : episodesRoot->GetObject().Children()) {
        const bool isTemplate = child.Get() == volumeTitleTemplate.Get() ||
                                (episodeTemplate && child.Get() == &episodeTemplate->GetObject());
        if (child && !isTemplate) {
            engine::Destroy(*child);
        }
    }
}

void BookPreviewCanvasUI::ClearCache() {
    IsCaching = false;
    // Drops the references only; the cards themselves stay in the scene until DestroyCards removes
    // them.
    cardCache.reset();
    Constants::LogVerbose("Clear Episodes Cache");
}

void BookPreviewCanvasUI::ClearCacheAndInstances() {
    if (building) {
        // The opening that built them will not finish now.
        building = false;
        Opening = false;
    }
    try {
        // The build is stopped before its cards go, or it would carry on adding new ones to the
        // emptied list.
        StopRoutine(loadRoutine);
        DestroyCards();
    } catch (const std::exception&) {
        // Whatever was left is rebuilt with the next list.
    }
    // Outside the try block, so the cache is emptied even when destroying the cards failed and no
    // list is taken for complete.
    ClearCache();
}

// --- Volumes.

int BookPreviewCanvasUI::GetMaxVolumeAvailable(const LibraryData::Book& shown, int lastPlayed) {
    int last = 0;
    for (std::size_t v = 0; v < shown.volumes.size(); ++v) {
        last += static_cast<int>(shown.volumes[v]->episodes.size());
        // A player who has not started counts as being on episode 1. With volumes of 4 and 5
        // episodes, episode 4 gives volume 0, episode 5 gives volume 1, and episode 10 falls
        // through to the count, 2.
        if (std::max(lastPlayed, 1) <= last) {
            return static_cast<int>(v);
        }
    }
    return static_cast<int>(shown.volumes.size());
}

int BookPreviewCanvasUI::ScrollIndex(int lastPlayed, int episodesBefore) {
    // The player's episode when it is among the volume's first four, else the volume's first.
    constexpr int NEAR_START = 3;
    // The player's episode counts from 1 and the result from 0. With 4 episodes before the volume,
    // a player on episode 7 gets index 6, while one on episode 9 gets 4, the volume's first.
    const int ahead = lastPlayed - episodesBefore;
    return ahead >= 0 && ahead <= NEAR_START ? lastPlayed - 1 : episodesBefore;
}

void BookPreviewCanvasUI::InitVolumesDropdown() {
    if (currentBook == nullptr) {
        return;
    }
    std::vector<std::string> names;
    for (const auto& volume : currentBook->volumes) {
        names.push_back(volume->name);
    }
    const int lastPlayed = LastPlayed();
    // A book never started opens on its first volume.
    currentVolume = lastPlayed <= 0 ? 0 : GetMaxVolumeAvailable(*currentBook, lastPlayed);
    StopRoutine(layoutRoutine);
    // The routine gets the volume before it is corrected below. For a finished book that is the
    // volume count, which MoveToVolume needs to see to recognise the end; the dropdown cannot show
    // such an index and starts from 0.
    layoutRoutine = StartRoutine(CR_Layout(currentVolume));
    if (currentVolume < 0 || currentVolume >= static_cast<int>(names.size())) {
        currentVolume = 0;
    }
    if (!volumesDropdown) {
        return;
    }
    // A book without volumes has nothing to choose.
    volumesDropdown->GetObject().SetActive(!names.empty());
    volumesDropdown->SetOptions(std::move(names));
    volumesDropdown->SetValueQuietly(currentVolume);
    // This method runs for every opening and restart, so the former handler is removed first;
    // otherwise each run would add another tap sound and another scroll.
    volumesDropdown->onValueChanged.Clear();
    volumesDropdown->onValueChanged.Subscribe(*this, [this](int volume) {
        // While the player drags the list, CheckScroll keeps the dropdown in step, and the
        // dropdown must not scroll the list in return.
        if (scrollDragging) {
            return;
        }
        AudioManager::Play(SOUND_TAP);
        MoveToVolume(volume, DROPDOWN_MOVE_SECONDS);
    });
}

engine::Routine BookPreviewCanvasUI::CR_Layout(int volume) {
    co_await engine::NextFrame();
    if (currentBook != nullptr && contentRect) {
        // Room is made for the announced total plus one card, not only for the cards built. With
        // 40 episodes, 2 volumes, a card step of 50 and a title step of 100, that is 41 × 50 + 2 ×
        // 100 = 2250.
        const float height = CardStep() * static_cast<float>(currentBook->episodesTotal + 1) +
                             TitleStep() * static_cast<float>(currentBook->volumes.size());
        engine::Transform& content = contentRect->GetTransform();
        content.SetSizeDelta({content.SizeDelta().x, height});
    }
    // The new height gets a frame of its own before the list is moved within it.
    co_await engine::NextFrame();
    MoveToVolume(volume, 0);
}

void BookPreviewCanvasUI::MoveToVolume(int volume, float seconds) {
    currentVolume = volume;
    if (currentBook == nullptr || !contentRect) {
        return;
    }
    // Past the last volume (a finished book) there is no episode to scroll to: the list opens on the last
    // volume, from its first episode.
    const int count = static_cast<int>(currentBook->volumes.size());
    const bool pastTheEnd = count > 0 && volume >= count;
    if (pastTheEnd) {
        volume = count - 1;
        currentVolume = volume;
    }
    int before = 0;
    for (int v = 0; v < volume && v < count; ++v) {
        before += static_cast<int>(currentBook->volumes[v]->episodes.size());
    }
    const int target = pastTheEnd ? before : ScrollIndex(LastPlayed(), before);
    // With a card step of 50, a title step of 100 and volume 1 opened at index 4, y is 200 + 100 +
    // 10 = 310. The margin puts it past 300, the end of volume 0, so CheckScroll settles on volume
    // 1. A book never started gives index -1, and the lower bound keeps the list at its top.
    const float y = std::max(
        0.0f, CardStep() * static_cast<float>(target) + TitleStep() * static_cast<float>(volume) + SCROLL_MARGIN);
    moveTween.Kill();
    engine::Transform& content = contentRect->GetTransform();
    if (seconds < INSTANT) {
        content.SetAnchoredPosition({content.AnchoredPosition().x, y});
        doMoving = false;
        return;
    }
    // Set after the kill above, because the kill handler of the former tween clears this flag.
    // CR_CoverChange waits on it before it swaps the picture.
    doMoving = true;
    moveTween =
        engine::motion::Tween::AnchoredY(*contentRect, y, seconds).BindTo(*this).OnKill([this] { doMoving = false; });
}

void BookPreviewCanvasUI::CheckScroll(float /*position*/) {
    if (currentBook == nullptr || !contentRect) {
        return;
    }
    if (volumePositions.empty()) {
        StartCoverChange();
        return;
    }
    if (auto* scroll = contentRect->GetComponentInParent<engine::ui::ScrollRect>()) {
        scrollDragging = scroll->Dragging();
    }
    const float y = contentRect->GetTransform().AnchoredPosition().y;
    // Takes the first volume whose end is not above the scroll position. With ends of 300 and 650,
    // a y of 300 is still volume 0 and 320 is volume 1; beyond 650 the last volume stays chosen.
    const auto found =
        std::find_if(volumePositions.begin(), volumePositions.end(), [y](float end) { return end >= y; });
    const int volume = found != volumePositions.end() ? static_cast<int>(found - volumePositions.begin())
                                                      : static_cast<int>(volumePositions.size()) - 1;
    currentVolume = volume;
    if (volumesDropdown && volumesDropdown->Value() != volume) {
        volumesDropdown->SetValueQuietly(volume);
    }
    StartCoverChange();
}

// --- The volume cover.

int BookPreviewCanvasUI::TargetCover() const {
    const int count = static_cast<int>(currentBook->volumes.size());
    // The book needs at least one volume, since the upper bound would otherwise be -1, below the
    // lower one, which std::clamp does not allow. Both callers check for a book and for volumes
    // before they call.
    const int volume = std::clamp(currentVolume, 0, count - 1);
    const int reached = GetMaxVolumeAvailable(*currentBook, LastPlayed());
    // With volumes of 4 and 5 episodes and the player on episode 3, volume 0 gives its own cover
    // and volume 1 gives -1. For a finished book, reached is the volume count, so no volume is
    // held back.
    return volume <= reached ? volume : NOT_REACHED_COVER;
}

void BookPreviewCanvasUI::StartCoverChange() {
    if (coverChange) {
        // The running change looks at the volume again before it swaps the picture.
        return;
    }
    if (currentBook == nullptr) {
        base::Log::Warning("No book loaded, cancel CoverChange...");
        return;
    }
    if (currentBook->volumes.empty()) {
        // A book without volumes keeps its large cover.
        if (cover && coverBook != currentBook->key) {
            if (const LibraryData* library = App::Library()) {
                cover->SetSprite(library->GetCover(currentBook->key, LARGE_COVER));
            }
            coverBook = currentBook->key;
            coverID = NOT_REACHED_COVER;
        }
        return;
    }
    // This is called on each scroll event, and most of them stay within one volume; the book is
    // compared as well, because volume 0 of two books has the same number.
    if (TargetCover() == coverID && coverBook == currentBook->key) {
        return;
    }
    if (!GetObject().ActiveInHierarchy()) {
        return;
    }
    // Raised before the routine starts, so that the routine's own clearing at its end comes last.
    coverChange = true;
    coverRoutine = StartRoutine(CR_CoverChange());
}

engine::Routine BookPreviewCanvasUI::CR_CoverChange() {
    // The volume may change again while the new cover fades in. The loop then goes round once
    // more, so the picture ends on the volume where the list came to rest.
    while (currentBook != nullptr && !currentBook->volumes.empty() &&
           (TargetCover() != coverID || coverBook != currentBook->key)) {
        // The new cover is read on another thread while the old one fades out.
        if (const LibraryData* library = App::Library()) {
            library->PrefetchVolumeCover(currentBook->key, TargetCover());
        }
        for (double left = COVER_FADE_OUT_SECONDS; left > 0; left -= FrameStep()) {
            if (cover) {
                cover->SetAlpha(static_cast<float>(COVER_FADE_OUT_RATE * left));
            }
            co_await engine::NextFrame();
        }
        // During a dropdown scroll the list passes other volumes; waiting for its end means one
        // swap to the final cover instead of one for each volume passed.
        co_await engine::While([this] { return doMoving; });
        // The book may have been replaced during the waits, and TargetCover cannot do without one
        // that has volumes.
        if (currentBook == nullptr || currentBook->volumes.empty()) {
            break;
        }
        const int target = TargetCover();
        Constants::LogVerbose(base::Format("<color=orange>Loaded</color> new Cover {0}.{1} => {2}.{3}", coverBook,
                                           coverID, currentBook->key, target));
        if (cover) {
            if (const LibraryData* library = App::Library()) {
                cover->SetSprite(library->GetVolumeCover(currentBook->key, target));
            }
        }
        // Recorded even if there was no image or library to work with; the loop's condition
        // compares these two and would otherwise never be met.
        coverID = target;
        coverBook = currentBook->key;
        for (double elapsed = 0; COVER_FADE_IN_RATE * elapsed <= 1; elapsed += FrameStep()) {
            if (cover) {
                cover->SetAlpha(static_cast<float>(COVER_FADE_IN_RATE * elapsed));
            }
            co_await engine::NextFrame();
        }
        // The last step seldom lands on 1: with frames of 0.1 s the opacity goes 0, 0.4, 0.8 and
        // the loop ends, so full opacity is set here.
        if (cover) {
            cover->SetAlpha(1);
        }
    }
    if (currentBook == nullptr) {
        base::Log::Warning("No book loaded, cancel CoverChange...");
    }
    // Lets the next change start, and releases CR_LoadEpisodes if it waits to build another book's
    // cards.
    coverChange = false;
}

}  // namespace core
