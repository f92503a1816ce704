/*
 * Carries one episode from the opening of the story scene to the return to the library. Wake
 * publishes the shared instance and wires the dialogue runner; Start finds the book, and
 * Initialize loads the script, tries an autosaved run, adds modules and stored variables, and
 * starts the dialogue. From then on the runner drives the story, with its continuations passing
 * through ContinueGuarded. The end comes from DialogueComplete, the exit command or an error, and
 * the leaving flag keeps a later end from starting a second exit. A normal end saves before it
 * shows a rating popup or ads; a failure goes straight to the library.
 */
#include "player/canvas/NarrativeCanvas.h"

#include <charconv>

#include "avatars/creation/CharacterCreationManager.h"
#include "avatars/scene/SceneSkinManager.h"
#include "avatars/wardrobe/ClosetManager.h"
#include "base/Format.h"
#include "base/Log.h"
#include "core/app/App.h"
#include "core/app/Device.h"
#include "core/config/Constants.h"
#include "core/popups/PopupManager.h"
#include "core/profile/Game.h"
#include "core/resources/ResourcesEx.h"
#include "core/scenes/ScreenLoader.h"
#include "core/util/Util.h"
#include "dialogue/runner/ScriptAssets.h"
#include "economy/ads/AdsManager.h"
#include "economy/ads/EndEpisodeAd.h"
#include "economy/quests/Quest.h"
#include "engine/host/Preferences.h"
#include "engine/motion/Animator.h"
#include "engine/motion/Tween.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Object.h"
#include "engine/scene/Registry.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Template.h"
#include "engine/scene/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "home/library/BookInfo.h"
#include "home/library/LibraryData.h"
#include "home/rating/PopupRateUs.h"
#include "home/runner/RunnerLibrary.h"
#include "home/settings/PopupSettings.h"
#include "player/canvas/CommandWords.h"
#include "player/canvas/NarrativeStage.h"
#include "services/analytics/Analytics.h"
#include "services/analytics/FTUE_Steps.h"
#include "story/stage/NarrativeDialogGroup.h"
#include "story/stage/NarrativeDialogSnapshot.h"
#include "story/stage/NarrativeOption.h"
#include "story/stage/SwitchViewController.h"
#include "story/vars/NarrativeVarsRAM.h"

namespace core {

namespace {

// The bool exists only so that the registration runs during static initialisation, before a scene
// can ask for the component by this name.
const bool registered = engine::RegisterComponent<NarrativeCanvas>("NarrativeCanvas");

// Under the books' content folder.
constexpr std::string_view SCRIPT_PATH = "{0}/Narrative/Narrative_S{1:00}_E{2:000}";
// Filled with the same book and episode numbers as the script path: book 4, episode 12 gives
// "S04_E012". The loaded script must hold a node of that name, since Initialize starts the
// dialogue there.
constexpr std::string_view START_NODE = "S{0:00}_E{1:000}";
constexpr std::string_view ERROR_LOADING_NARRATIVE = "error_loading_narrative";
constexpr std::string_view ERROR_LOADING_BOOK = "error_loading_book";
// Shorter than the exit slides, which take 0.6 to 1 second, so the next screen is asked for while
// the stage is still moving.
constexpr double EXIT_WAIT_SECONDS = 0.5;
constexpr double AD_POLL_SECONDS = 0.2;
constexpr double AD_WAIT_SECONDS = 3;
// Books whose music is not carried by an audio controller of their own.
constexpr std::string_view BOOKS_WITHOUT_AUDIO_CONTROLLER[] = {"sunvara_4", "sunvara_5"};

// The episode could not be set up; the visit ends at home.
class EpisodeSetupError : public std::runtime_error {
public:
    // The message goes to the log and info goes to analytics, so a throw can report a bare path or
    // key apart from the readable sentence.
    EpisodeSetupError(std::string message, std::string info) : std::runtime_error(message), info(std::move(info)) {}
    std::string info;
};

// A button's count of steps, signed ("-10", "+1"); 0 for anything else.
int StepsOf(std::string_view text) {
    // std::from_chars accepts a leading minus but not a plus, so the plus is taken off first: "+1"
    // is parsed as "1".
    if (text.starts_with('+')) {
        text.remove_prefix(1);
    }
    int steps = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), steps);
    // The whole text must be used up: "10x" stops at the x and gives 0, as do an empty text and a
    // number too large for an int.
    return error == std::errc() && end == text.data() + text.size() ? steps : 0;
}

// Null means either that there is no library yet or that the id is unknown; callers treat both as
// a missing book.
LibraryData::BookPtr BookByID(int id) {
    const LibraryData* library = App::Library();
    return library != nullptr ? library->GetBookByID(id) : nullptr;
}

}  // namespace

// Callers may ask before Wake has set the instance, so the active scene is searched as a fallback.
// The object found is not stored here; only Wake sets the instance. Null comes back when there is
// no world, no such object, or no canvas component on it.
NarrativeCanvas* NarrativeCanvas::GetInstance() {
    if (instance != nullptr) {
        return instance;
    }
    engine::World* world = engine::World::CurrentOrNull();
    if (world == nullptr) {
        return nullptr;
    }
    engine::Object* object = world->ActiveScene().Find("NarrativeCanvas");
    return object != nullptr ? object->GetComponent<NarrativeCanvas>() : nullptr;
}

// ---- Creation and start

void NarrativeCanvas::Wake() {
    instance = this;
    // OnFinishedSceneLoading holds back while this is above 0, so -1 stands for no reset pending.
    runtimeProgressQueryReset = -1;
    runtimeProgress.tryAutoloadProgress = true;
    vrellRunner = GetObject().GetComponentInChildren<dialogue::DialogueRunner>(true);
    if (vrellRunner) {
        // The runner gets its line text through this canvas, which receives both the line and the
        // base text and returns what is to be used.
        vrellRunner->OverrideTextForLine = [this](const dialogue::Line& line, const std::string& baseText) {
            return MyOverrideTextForLine(line, baseText);
        };
        // Whatever makes the story go on (a tap, a choice, a command's completion, the runner's own waits) runs
        // through the guard, so that a script failing after it ends the visit instead of freezing the story.
        vrellRunner->continueGuard = [self = engine::Ref<NarrativeCanvas>(this)](const std::function<void()>& step) {
            if (self) {
                self->ContinueGuarded(step);
            }
        };
        // The machine has forgotten its node by the time it reports the end of the dialogue.
        vrellRunner->onNodeComplete.Subscribe(*this, [this](const std::string& node) { completedNode = node; });
    }
    // The dialogue layer stays as the story scene has it; only the speech and the top bar wait for the story.
    HideSpeechBubbles(*this);
    SetActive(topMarovansBar, false);
    ForEach(groupSnapshot, [](NarrativeDialogSnapshot& portrait) { portrait.Prepare(); });
    waitingForLineContinue = false;
    waitingForOptionSelection = false;
    waitingSceneAnim = false;
    SetActive(debugCanvas, App::IsDebugMode());
}

void NarrativeCanvas::Start() {
    // On a restart the book has already been resolved and sharedParams filled in, so only
    // Initialize runs again.
    if (!_restarting) {
        GetWorld().GetTime().targetFrameRate = 60;
        LibraryData* library = App::Library();
        if (library != nullptr && !library->Initialized()) {
            library->Init();
        }
        // Kept apart from sharedParams so that the error below names the id that was really
        // searched for, which is debugBookID when the scene was started by itself.
        int lookedUp = sharedParams.bookID;
        LibraryData::BookPtr book;
        if (sharedParams.bookID != 0) {
            book = BookByID(sharedParams.bookID);
        } else {
            // The scene was started by itself: it plays the book and episode set on it.
            if (Game* game = App::GetGame()) {
                game->RefreshGems();
            }
            lookedUp = debugBookID;
            book = BookByID(debugBookID);
            if (book != nullptr) {
                App::SetBook(book->key);
                // Initialize reads only sharedParams, so the debug ids have to be copied there
                // before it runs.
                sharedParams.SetupFromBookEpisode(debugBookID, debugEpisodeID);
            }
        }
        if (book == nullptr) {
            base::Log::Error("NOT FOUND BOOK {0}", lookedUp);
            Analytics::Send_DeveloperLog(ERROR_LOADING_BOOK, "");
            LeaveAfterFailure();
            return;
        }
    }
    // EpisodeSetupError derives from std::exception and must be caught first, or its separate info
    // would be lost and the message sent in its place.
    try {
        Initialize();
    } catch (const EpisodeSetupError& error) {
        EndAfterDialogueError(error.what(), error.info);
    } catch (const std::exception& error) {
        EndAfterDialogueError(error.what(), error.what());
    }
}

// For key "sunvara_4", book 4 and episode 12 the result is the content root followed by
// "sunvara_4/Narrative/Narrative_S04_E012". A variant's suffix is added by the caller.
std::string NarrativeCanvas::ScriptPath(std::string_view bookKey, int bookId, int episode) {
    return std::string(LibraryData::RESOURCES_ROOT_PATH_DATA) + base::Format(SCRIPT_PATH, bookKey, bookId, episode);
}

// The order matters: the script must be found before the autosave is tried, because the record is
// registered with its path and checksum, and the script, commands, modules and variables must be
// in place before StartDialogue, which may run the first nodes at once. Missing essentials throw,
// and Start turns the throw into a failed visit.
void NarrativeCanvas::Initialize() {
    const LibraryData::BookPtr book = BookByID(sharedParams.bookID);
    if (book == nullptr) {
        throw EpisodeSetupError("NOT FOUND BOOK " + std::to_string(sharedParams.bookID), sharedParams.bookKey);
    }
    // Done before anything is shown, so that the dialogue groups already know the book when the
    // first line reaches them.
    SetCanvasBook(book->key);

    const std::string basePath = ScriptPath(book->key, sharedParams.bookID, sharedParams.episodeID);
    std::string path = basePath + sharedParams.variant;
    std::shared_ptr<const dialogue::VrellProgram> script = dialogue::LoadVrellProgram(path);
    if (script == nullptr && !sharedParams.variant.empty()) {
        base::Log::Warning("--- Not found narrative season {0} episode {1} variant {2}, loading base version.",
                           sharedParams.bookID, sharedParams.episodeID, sharedParams.variant);
        // Cleared in the shared parameters too, so that later readers see the version actually
        // playing. With variant "_b" missing, the path falls back to the same name without "_b";
        // only if that is missing as well does the setup fail.
        sharedParams.variant.clear();
        path = basePath;
        script = dialogue::LoadVrellProgram(path);
    }
    if (script == nullptr) {
        throw EpisodeSetupError("Not found narrative " + path, path);
    }

    MakeOptionButtons();

    const AutosaveEpisode episode{sharedParams.bookKey, sharedParams.bookID, sharedParams.episodeID};
    // The path is the one that loaded, after any fallback from the variant, so the checksum
    // describes the script in use.
    runtimeProgress.RegisterCommands_RuntimeProgress(episode, path, Util::calcFileMD5(path));
    // An empty result means there is nothing to resume, and the normal start below goes on.
    if (const auto load = runtimeProgress.TryAutoload(episode)) {
        if (load->Accepted()) {
            // The restart has set the episode up again, in replay.
            RuntimeProgress_Restart();
            return;
        }
        // A record read but refused is no longer replayed, and the story comes into view at once.
        StopPlayback();
    }

    if (!vrellRunner) {
        throw EpisodeSetupError("The story scene has no dialogue runner", path);
    }
    vrellRunner->Add(*script);
    // Registered before the dialogue starts, because a command met in the first node would
    // otherwise find no handler.
    RegisterCommands();

    LibraryData* library = App::Library();
    const std::shared_ptr<BookInfo> info = library != nullptr ? library->GetBookInfo(book->key, false) : nullptr;
    if (info == nullptr) {
        throw EpisodeSetupError("NOT FOUND BOOKINFO:" + book->key, book->key);
    }
    if (info->modules.empty()) {
        base::Log::Info("No narrative modules found.");
    }
    for (const std::string& module : info->modules) {
        IncludeVrell(module);
    }

    // Initialize also runs on a restart, so skins, the scene count and the remembered scene must
    // not carry over from the previous run.
    SceneSkinManager::Reset();
    numSceneChanges = 0;
    sceneUnderNarrator.reset();
    if (!varsRAM) {
        throw EpisodeSetupError("The story scene has no story variables", path);
    }
    varsRAM->LoadStoredVars(sharedParams, true);

    const std::string startNode = base::Format(START_NODE, sharedParams.bookID, sharedParams.episodeID);
    // In replay the recorded status is restored before the dialogue starts, and the return skips
    // OnFinishedSceneLoading, so neither the start event nor the fade-out happens here.
    if (InReplay()) {
        // The story stays under the loading overlay until the replay has caught up.
        RuntimeProgress_RestoreStatus();
        vrellRunner->StartDialogue(startNode);
        return;
    }
    vrellRunner->StartDialogue(startNode);
    // An episode that has already ended (a start node with nothing to show) still finishes its start; one that
    // failed has left.
    if (failed) {
        return;
    }
    if (Game* game = App::GetGame(); game != nullptr && game->FTUE_Landmark() == 23) {
        Analytics::Send_FTUE(FTUE_Steps::STEP_024_EPISODE2);
    }
    OnFinishedSceneLoading();
}

// Tops the list up to MAX_OPTIONS and then blanks each button. Slots already filled by the scene
// or by an earlier run are kept, so a restart makes no duplicates. With two buttons present, slots
// 0 and 1 are reused and creation begins at "Option-2".
void NarrativeCanvas::MakeOptionButtons() {
    const auto optionTemplate = App::LoadPrefab(OPTION_TEMPLATE);
    if (optionTemplate == nullptr) {
        throw EpisodeSetupError("The option template is missing", std::string(OPTION_TEMPLATE));
    }
    for (int i = 0; i < MAX_OPTIONS; ++i) {
        if (static_cast<int>(optionsButtons.size()) <= i || !optionsButtons[i]) {
            engine::Object& button = optionTemplate->Instantiate(optionsRoot ? optionsRoot.Get() : &GetObject());
            button.SetActive(false);
            button.SetName(base::Format("Option-{0}", i));
            const engine::Ref<NarrativeOption> option(button.GetComponent<NarrativeOption>());
            // The loop goes up by one and fills each gap as it meets it, so the size is never
            // below i here and push_back lands exactly at index i. The other branch replaces an
            // empty reference inside the list.
            if (static_cast<int>(optionsButtons.size()) <= i) {
                optionsButtons.push_back(option);
            } else {
                optionsButtons[i] = option;
            }
        }
        // A template without a NarrativeOption component leaves an empty reference, which is
        // skipped here.
        if (optionsButtons[i]) {
            optionsButtons[i]->Setup(0, "", false);
        }
    }
}

// A module that is not found only gives a warning and false; the episode still starts without it.
// The runner must exist when this is called, which Initialize checks before its loop over the
// modules.
bool NarrativeCanvas::IncludeVrell(std::string_view moduleName) {
    const LibraryData::BookPtr book = BookByID(sharedParams.bookID);
    if (book == nullptr) {
        return false;
    }
    const std::string path = std::string(LibraryData::RESOURCES_ROOT_PATH_DATA) + book->key + "/Narrative/Modules/" +
                             std::string(moduleName);
    const std::shared_ptr<const dialogue::VrellProgram> module = dialogue::LoadVrellProgram(path);
    if (module == nullptr) {
        base::Log::Warning("<color=orange><b>Narrative Module not found at </b></color>'" + path + "'");
        return false;
    }
    Constants::LogVerbose("+ <color=orange><b>MODULE </b></color> <" + std::string(moduleName) + ">");
    vrellRunner->Add(*module);
    return true;
}

// The player, cast and off-screen groups get the key; the narrator and groupSVText do not.
void NarrativeCanvas::SetCanvasBook(std::string_view key) {
    if (groupPlayer) {
        groupPlayer->SetBookKey(key);
    }
    for (const auto* slots : {&groupMarovans, &groupOutscreens}) {
        ForEach(*slots, [key](NarrativeDialogGroup& slot) { slot.SetBookKey(key); });
    }
}

void NarrativeCanvas::ShowSeparator() {
    SetActive(dialogCanvas, true);
}

void NarrativeCanvas::OnFinishedSceneLoading() {
    // Runs its work once per start. A call made while a reset is pending returns before the flag
    // is set, so a later call can still do the work.
    if (_finishedSceneLoading || runtimeProgressQueryReset > 0) {
        return;
    }
    _finishedSceneLoading = true;
    Analytics::Send_EpisodeStart();
    // An empty key would overwrite the last played book with nothing.
    if (!sharedParams.bookKey.empty()) {
        if (engine::Preferences* preferences = Device::Preferences()) {
            preferences->SetString(Constants::PREFS_LAST_PLAYED_BOOK, sharedParams.bookKey);
        }
    }
    InstanciateSeasonAudioController(sharedParams.bookKey);
    // Only the overlay that brought the story in is faded out: once the story has asked for the home scene, the
    // overlay on screen is the one taking the player there.
    const auto fadeOut = [bringingIn = engine::Ref<ScreenLoader>(ScreenLoader::IsOpen())] {
        if (ScreenLoader::IsOpen() == bringingIn.Get()) {
            ScreenLoader::FadeOut();
        }
    };
    try {
        // The fade-out is handed over as a callback, so the overlay can stay up while the
        // screenshots are being prepared.
        App::CreateScreenshots(sharedParams.bookKey, false, fadeOut);
    } catch (const std::exception& exception) {
        base::Log::Error(exception.what());
        // If the preparation throws, the overlay is faded out directly; otherwise it could stay
        // over the story.
        fadeOut();
    }
}

void NarrativeCanvas::InstanciateSeasonAudioController(std::string_view bookKey) {
    if (bookKey.empty() ||
        std::ranges::find(BOOKS_WITHOUT_AUDIO_CONTROLLER, bookKey) != std::end(BOOKS_WITHOUT_AUDIO_CONTROLLER)) {
        return;
    }
    // Music is optional: a missing prefab is passed over and an exception is only logged, so the
    // story starts in silence.
    try {
        const std::string path =
            std::string(LibraryData::RESOURCES_ROOT_PATH_DATA) + std::string(bookKey) + "/Prefabs/AudioController";
        if (const auto controller = ResourcesEx::LoadTemplate(path)) {
            controller->Instantiate();
        }
    } catch (const std::exception& exception) {
        base::Log::Error(exception.what());
    }
}

// ---- Every frame

void NarrativeCanvas::Update() {
    // A false result means the progress was reset in this frame, so the rest of the frame's work,
    // including the back key, is skipped.
    if (!RuntimeProgress_OnUpdate()) {
        base::Log::Warning("RESET PROGRESS...");
        return;
    }
    try {
        engine::ui::UiSystem* ui = engine::ui::UiSystem::CurrentOrNull();
        const PopupManager* popups = PopupManager::Instance();
        const bool showingPopups = popups != nullptr && popups->IsShowingPopups();
        // Avatar creation (opened by the book's first cut-scene) and an open wardrobe take the back key as their own
        // before the settings may open over them.
        if (ui != nullptr && ui->Events().BackPressed() && !CharacterCreationManager::HandleEscape() &&
            !ClosetManager::HandleEscape() && !showingPopups) {
            OnButtonClick_Home();
        }
    } catch (const std::exception&) {
        // The back key never stops the story.
    }
}

void NarrativeCanvas::OnButtonClick_Home() {
    PopupSettings::Show();
}

void NarrativeCanvas::OnDestroy() {
    // A scene entrance or the testers' fast mode may have sped time up; the next scene runs at normal speed.
    SetTimeScale(*this, 1);
    if (AdsManager* ads = AdsManager::Instance()) {
        // Both subscriptions capture this canvas, so they are dropped before it goes away.
        for (const std::optional<engine::Subscription>* held : {&adsDismissed, &sceneAdDismissed}) {
            if (*held) {
                ads->OnInterstitialDismiss.Unsubscribe(**held);
            }
        }
    }
    // A newer canvas may already have taken the instance in its own Wake; clearing it without the
    // test would hide that one.
    if (instance == this) {
        instance = nullptr;
    }
}

// ---- Dialogue errors

void NarrativeCanvas::ContinueGuarded(const std::function<void()>& step) {
    try {
        step();
    } catch (const std::exception& error) {
        // A script error, or a command, a function or the variables failing: the machine is left running and would
        // ignore every later step, so the visit ends here.
        EndAfterDialogueError(error.what(), sharedParams.bookKey + " " + error.what());
    }
}

void NarrativeCanvas::EndAfterDialogueError(std::string_view message, std::string_view info) {
    // The first end wins: an error raised while the visit is already ending neither stops the
    // runner again nor opens the library a second time.
    if (leaving) {
        return;
    }
    base::Log::Error("Unable to play the episode: " + std::string(message));
    Analytics::Send_DeveloperLog(ERROR_LOADING_NARRATIVE, info);
    if (vrellRunner) {
        vrellRunner->Stop();
    }
    LeaveAfterFailure();
}

void NarrativeCanvas::LeaveAfterFailure() {
    // Set before the library opens, so that a late end of dialogue or exit command cannot start
    // CR_Exit as well. The failed flag tells Initialize, which may still be on the call stack, not
    // to finish its start.
    leaving = true;
    failed = true;
    RunnerLibrary::Open(sharedParams.bookID);
}

// ---- Commands without a handler, and the flow commands

dialogue::HandlerExecutionType NarrativeCanvas::RunCommand(const dialogue::Command& command,
                                                           std::function<void()> /*onCommandComplete*/) {
    base::Log::Warning(" ? UNKNOWN Command: " + command.Text);
    return dialogue::HandlerExecutionType::ContinueExecution;
}

// The first word is a count of milliseconds: "1500" waits 1.5 seconds. A missing or unreadable
// word counts as 1 millisecond. In replay the wait is left out so that catching up takes no time.
void NarrativeCanvas::Command_Delay(const Words& words, Completion onComplete) {
    if (InReplay()) {
        onComplete();
        return;
    }
    const int milliseconds = words.empty() ? 1 : WholeNumber(words.front()).value_or(1);
    StartRoutine(CR_Delay(milliseconds * 0.001, std::move(onComplete)));
}

// The callback is taken by value because the coroutine outlives the call that started it; a
// reference would dangle after the first wait.
engine::Routine NarrativeCanvas::CR_Delay(double seconds, Completion onComplete) {
    co_await engine::RealSeconds(seconds);
    onComplete();
}

// The completion is never called, so the runner does not go on to the lines after the command
// while the stage is leaving.
void NarrativeCanvas::Command_Exit(const Words& /*words*/, Completion /*onComplete*/) {
    base::Log::Info("EXIT Command");
    EndEpisode();
}

// Jumps to another node and keeps the place it came from in network_snapshot. There is one slot,
// so a second push before a pop replaces the first return point.
void NarrativeCanvas::Command_PushNetwork(const OptionalWords& words) {
    if (!words || words->empty()) {
        base::Log::Warning("pushNetwork: no node to go to");
        return;
    }
    dialogue::Dialogue& dialogue = vrellRunner->GetDialogue();
    // Read before the push, because afterwards the current node is already the target.
    const std::string from = dialogue.currentNode().value_or("");
    network_snapshot = dialogue.ZD_PushNetwork(words->front());
    base::Log::Info("<color=orange><b>PUSH NETWORK</b></color> " + from + " --> " + words->front());
}

void NarrativeCanvas::Command_PopNetwork(const OptionalWords& /*words*/) {
    if (!network_snapshot) {
        return;
    }
    base::Log::Info("<color=orange><b>POP NETWORK. RETURN TO</b></color> " +
                    network_snapshot->state.currentNodeName.value_or(""));
    // The snapshot is moved out and the slot emptied before the machine is restored, so anything
    // that runs during the restore finds no push pending.
    dialogue::Dialogue::ZD_Snapshot snapshot = std::move(*network_snapshot);
    network_snapshot.reset();
    vrellRunner->GetDialogue().ZD_PopNetwork(snapshot);
}

// Tells the end of a pushed network from the end of the episode. After a push from node A to node
// B, the end of B differs from the stored A, so the dialogue returns to A and keeps running. When
// A itself ends, no snapshot is left and the episode ends.
void NarrativeCanvas::DialogueComplete() {
    if (!vrellRunner || leaving) {
        return;
    }
    if (network_snapshot && completedNode != network_snapshot->state.currentNodeName) {
        base::Log::Info("End Node: PopNetwork");
        Command_PopNetwork(std::nullopt);
        // The machine goes on from the push point as soon as this returns.
        vrellRunner->IsDialogueRunning = true;
        return;
    }
    base::Log::Info("<color=orange><b>DIALOG COMPLETE</b></color>");
    EndEpisode();
}

// ---- The end of the episode

void NarrativeCanvas::EndEpisode() {
    if (leaving) {
        return;
    }
    leaving = true;
    StartRoutine(CR_Exit());
}

// Only the episode the player has reached moves progress on. With PlayingEpisode at 5, replaying
// episode 3 just runs the quest check, while finishing 5 sends the completion event and raises the
// count. If episodesTotal is also 5 and the book has a partner, the season event follows.
// Exceptions are logged, so the exit goes on regardless.
void NarrativeCanvas::CountFinishedEpisode() {
    try {
        Game* game = App::GetGame();
        const LibraryData* library = App::Library();
        const LibraryData::BookPtr book = library != nullptr ? library->GetBook() : nullptr;
        if (game == nullptr || book == nullptr) {
            return;
        }
        const int finished = book->currentEpisode;
        CountEpisodesQuest(finished);
        if (finished == 0 || finished == game->PlayingEpisode()) {
            Analytics::Send_EpisodeCompleted();
            game->PlayingEpisodeBookIncrease();
            if (finished == book->episodesTotal) {
                const std::string partner = game->Partner(book->key);
                if (!partner.empty()) {
                    Analytics::Send_SeasonCompleted(partner);
                }
            }
        }
    } catch (const std::exception& exception) {
        base::Log::Warning(std::string("Error saving flow: ") + exception.what());
    }
}

// The episodes quest counts each episode once: a replayed episode is not above the count.
// Without the quest, or when it fails, only this step is skipped: the episode's own progress still moves on.
void NarrativeCanvas::CountEpisodesQuest(int finished) {
    try {
        Quest* quests = Quest::Instance();
        const auto status = quests != nullptr
                                ? quests->GetCurrentStatus(Quest::Group::global, Quest::Category::episodes)
                                : std::nullopt;
        if (!status) {
            return;
        }
        // With the quest at 3, finishing episode 4 triggers the check, while episode 3 is only
        // logged as already played.
        if (status->value < finished) {
            base::Log::Info("PlayingEpisode {0} > QuestMaxEpisode {1}. Increasing Quest...", finished, status->value);
            quests->CheckEpisodesQuest();
        } else {
            base::Log::Info("PlayingEpisode {0} <= QuestMaxEpisode {1}. Already Played...", finished, status->value);
        }
    } catch (const std::exception& exception) {
        base::Log::Warning(std::string("Error saving flow: ") + exception.what());
    }
}

// Starts the slides without waiting for them. Cast and off-screen groups leave to 1000 on X, the
// player to -1000, and the top bar goes to 1000 on Y.
void NarrativeCanvas::PlayExitAnimations() {
    try {
        for (const auto* slot : {&groupSVText, &groupNarrator}) {
            if (*slot) {
                (*slot)->ShowGroup(false);
            }
        }
        SlidePanel(separatorUI, PANEL_HIDDEN_Y);
        const float castSeconds[] = {0.6f, 0.8f};
        for (std::size_t i = 0; i < groupMarovans.size(); ++i) {
            if (!groupMarovans[i]) {
                continue;
            }
            NarrativeDialogGroup& slot = *groupMarovans[i];
            // Only the first two cast slots have their talk switched off and a time of their own,
            // 0.6 and 0.8 seconds; further slots use 0.8.
            if (i < 2) {
                slot.ShowTalk(false);
            }
            slot.ShowText(false);
            Slide(slot, Axis::X, 1000, i < 2 ? castSeconds[i] : 0.8f);
        }
        if (groupPlayer) {
            groupPlayer->ShowTalk(false);
        }
        ForEach(groupOutscreens, [](NarrativeDialogGroup& slot) {
            slot.ShowText(false);
            Slide(slot, Axis::X, 1000, 0.8f);
        });
        if (groupPlayer) {
            Slide(groupPlayer, Axis::X, -1000, 1);
        }
        if (topMarovansBar) {
            // Switched off first, so that the animator and the slide do not both drive the bar's
            // position.
            DisableAnimator(*topMarovansBar);
            Slide(topMarovansBar, Axis::Y, 1000, 0.8f);
        }
    } catch (const std::exception&) {
        // The stage going away never keeps the player from leaving.
    }
}

// Counting and saving come before the first wait, so they are done even if the scene goes away
// during it. Afterwards exactly one way out is taken: the QA return, the rating popup, an ad, or
// the plain library.
engine::Routine NarrativeCanvas::CR_Exit() {
    // A QA run does not count as a finished episode, though the game and the level variables are
    // still saved.
    if (!sharedParams.qaMode) {
        CountFinishedEpisode();
    }
    if (Game* game = App::GetGame()) {
        game->Save(false, true);
    }
    if (varsRAM) {
        varsRAM->SaveLevelVars();
    }
    PlayExitAnimations();
    if (sharedParams.qaMode) {
        base::Log::Info("Going Back to Library (QA Mode)");
        RunnerLibrary::OpenNoAds(std::nullopt, true);
        co_return;
    }
    co_await engine::Seconds(EXIT_WAIT_SECONDS);
    if (Game* game = App::GetGame(); game != nullptr && game->FTUE_Landmark() == 20) {
        Analytics::Send_FTUE(FTUE_Steps::STEP_021_EPISODE_COMPLETED);
    }
    if (engine::Preferences* preferences = Device::Preferences()) {
        preferences->SetInt(Constants::PREFS_SEEN_EPISODES_COUNT,
                            preferences->GetInt(Constants::PREFS_SEEN_EPISODES_COUNT, 0) + 1);
    }
    if (PopupRateUs::ShouldBeShown()) {
        // The book id is copied into the callback, so opening the library after the popup does not
        // depend on this canvas still existing.
        PopupRateUs::Show([book = sharedParams.bookID] { RunnerLibrary::Open(book); });
        co_return;
    }
    AdsManager* ads = AdsManager::Instance();
    // The rating popup has already been ruled out, so a player never gets both it and an ad for
    // one ending. Without a ready ad the library opens at once.
    if (EndEpisodeAd::IsEnabled() && ads != nullptr && ads->IsInterstitialReady()) {
        ShowEndEpisodeAd(*ads);
        co_return;
    }
    RunnerLibrary::Open(sharedParams.bookID);
}

// Used for the first ad and for each further one. The old subscription is dropped first, or a
// single dismissal would run the handler twice, and the new one is made before the ad shows, so an
// immediate dismissal is not missed.
void NarrativeCanvas::ShowEndEpisodeAd(AdsManager& ads) {
    if (adsDismissed) {
        ads.OnInterstitialDismiss.Unsubscribe(*adsDismissed);
    }
    adsDismissed = ads.OnInterstitialDismiss.Subscribe(*this, [this](bool success) { OnEndEpisodeDismiss(success); });
    ++endEpisodeAdCounter;
    ads.ShowInterstitial(Constants::AD_PLACEMENT_END_NARRATIVE);
}

// The result is ignored because the player moves on whether or not the ad succeeded. The counter
// already includes the ad just closed when it decides on another.
void NarrativeCanvas::OnEndEpisodeDismiss(bool /*success*/) {
    if (AdsManager* ads = AdsManager::Instance(); ads != nullptr && adsDismissed) {
        ads->OnInterstitialDismiss.Unsubscribe(*adsDismissed);
    }
    adsDismissed.reset();
    if (EndEpisodeAd::ShowAnotherAd(endEpisodeAdCounter)) {
        StartRoutine(ShowAnotherAdCo());
        return;
    }
    RunnerLibrary::OpenNoAds(std::nullopt, false);
}

// Asks for a ready ad every 0.2 seconds and gives up after about 3, roughly 15 tries. The total
// adds up the requested pauses and not measured time.
engine::Routine NarrativeCanvas::ShowAnotherAdCo() {
    double waited = 0;
    const auto ready = [] {
        const AdsManager* ads = AdsManager::Instance();
        return ads != nullptr && ads->IsInterstitialReady();
    };
    while (!ready() && waited < AD_WAIT_SECONDS) {
        co_await engine::Seconds(AD_POLL_SECONDS);
        waited += AD_POLL_SECONDS;
    }
    // The loop ends either on a ready ad or on the time limit, so the question is asked again. A
    // true answer also proves that the manager exists, which the next line relies on.
    if (ready()) {
        ShowEndEpisodeAd(*AdsManager::Instance());
        co_return;
    }
    RunnerLibrary::OpenNoAds(std::nullopt, false);
}

// The strings are the names by which fields and buttons are looked up, so renaming one breaks
// whatever refers to it, even if the C++ member stays the same. DebugStepMove is the one method
// bound with a text argument: StepsOf turns "-10" into -10, and unreadable text into a move of 0.
void NarrativeCanvas::Bind(engine::Fields& fields) {
    DialogueUIBehaviour::Bind(fields);
    fields.Add("debugBookID", debugBookID)
        .Add("debugEpisodeID", debugEpisodeID)
        .Add("debugFastMode", debugFastMode)
        .Add("debugAutoClick", debugAutoClick)
        .Add("debugCanvas", debugCanvas)
        .Add("debugStepHeader", debugStepHeader)
        .Add("debugStepLabel", debugStepLabel)
        .Add("debugBGFF", debugBGFF)
        .Add("debugBGAutoClick", debugBGAutoClick)
        .Add("debugVarPanel", debugVarPanel)
        .Add("dialogCanvas", dialogCanvas)
        .Add("clickScreen", clickScreen)
        .Add("separatorUI", separatorUI)
        .Add("topMarovansBar", topMarovansBar)
        .Add("sceneRoot", sceneRoot)
        .Add("switchViewController", switchViewController)
        .Add("varsRAM", varsRAM)
        .Add("groupSVText", groupSVText)
        .Add("groupNarrator", groupNarrator)
        .Add("groupPlayer", groupPlayer)
        .Add("groupOutscreens", groupOutscreens)
        .Add("groupMarovans", groupMarovans)
        .Add("groupSnapshot", groupSnapshot)
        .Add("optionsRoot", optionsRoot)
        .Add("optionsButtons", optionsButtons)
        .Add("DELAY_TEXT_AFTER_NEW_MAROVAN", DELAY_TEXT_AFTER_NEW_MAROVAN)
        .Add("DELAY_TEXT_AFTER_REPLACE_MAROVAN", DELAY_TEXT_AFTER_REPLACE_MAROVAN)
        .Method("OnButtonClick_Home", [this] { OnButtonClick_Home(); })
        .Method("ShowSeparator", [this] { ShowSeparator(); })
        .Method("OnClickContinue", [this] { OnClickContinue(); })
        .Method("DebugOpenPanel", [this] { DebugOpenPanel(); })
        .Method("DebugStepMove", [this](std::string_view delta) { DebugStepMove(StepsOf(delta)); })
        .Method("DebugUpdateStepsPanel", [this] { DebugUpdateStepsPanel(); })
        .Method("DebugStepReload", [this] { DebugStepReload(); })
        .Method("DebugSpeedUp", [this] { DebugSpeedUp(); })
        .Method("DebugAutoClick", [this] { DebugAutoClick(); })
        .Method("DebugVarChange", [this] { DebugVarChange(); })
        .Method("DebugProgressSave", [this] { DebugProgressSave(); })
        .Method("DebugUploadTempgame", [this] { DebugUploadTempgame(); })
        .Method("DebugProgressLoad", [this] { DebugProgressLoad(); })
        .Method("DebugResetAndPlay", [this] { DebugResetAndPlay(); })
        .Method("DebugReloadData", [this] { DebugReloadData(); });
}

}  // namespace core
