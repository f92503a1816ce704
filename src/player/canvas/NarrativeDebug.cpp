// The testers' QA panel over the story, in debug mode only: a viewer of the steps recorded in this run that can
// restart the episode at any of them, the fast and automatic-continue switches, the variables panel with its
// per-book list, the testers' copy of the record (saved, uploaded to the player's cloud node, loaded and replayed),
// and a wipe of the autosave that plays the episode again from its beginning.
#include <algorithm>
#include <memory>
#include <string>

#include "base/Format.h"
#include "base/Log.h"
#include "base/Text.h"
#include "core/app/App.h"
#include "core/app/Device.h"
#include "core/config/DeploymentAccessor.h"
#include "core/popups/PopupInfo.h"
#include "engine/host/Host.h"
#include "engine/scene/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "player/canvas/NarrativeCanvas.h"
#include "player/canvas/NarrativeStage.h"
#include "services/cloud/FirebaseManager.h"
#include "story/qa/DebugVarChange.h"
#include "story/vars/NarrativeVarsRAM.h"

namespace core {

namespace {

constexpr engine::Color SWITCH_ON{0.8f, 0.8f, 1, 1};
// {0} is the step counted from 1 and {1} the number of steps, so the third of twelve reads
// "Narrative Step 3 / 12".
constexpr std::string_view STEP_HEADER = "Narrative Step <b>{0}</b> <size=20>/ {1}</size>";
constexpr std::string_view CHOICE_BODY = "<b><color=yellow>OPTION SELECTED #{0}</color></b>\n > [ {1} ]";
constexpr std::string_view LINE_STAGE = "[ <size=18><color=lightblue>{0} / {1} / {2} Characters</color></size> ]\n";
constexpr std::string_view RELOAD_BODY = "Restart to Narrative Step: {0}\n\n<size=22>Running Vars Cleared</size>";
constexpr std::string_view CLOUD_FOLDER = "/debug/";
constexpr std::string_view VAR_LIST_FOLDER = "config_tools/";
constexpr std::string_view VAR_LIST_FILE = "/debugVarInfo.json";
// The largest 32-bit signed number, the upper end given for the random number in the list's
// address.
constexpr int LARGEST_CACHE_BREAKER = 2147483647;

// The background is optional in the scene; without it the switch still works and only its tint is
// missing.
void SetSwitch(const engine::Ref<engine::ui::Image>& background, bool on) {
    if (background) {
        background->SetColor(on ? SWITCH_ON : engine::WHITE);
    }
}

std::string UpperOrUnknown(std::string_view text) {
    return text.empty() ? std::string("?") : base::ToUpper(text);
}

// A line's step: the stage it was said on, then the speaker in colour and what was said.
std::string LineStepBody(const RuntimeSaveItem& step) {
    // The tag holds the line as written. "ana_happy: Hello" is cut into "ana_happy", shown in
    // colour, and "Hello"; a line without a colon has no speaker and is shown whole in italics.
    const RuntimeSceneItem scene = step.getScene();
    const std::size_t characters = step.groups ? step.groups->size() : 0;
    std::string body = base::Format(LINE_STAGE, UpperOrUnknown(scene.name), UpperOrUnknown(scene.dress), characters);
    const std::vector<std::string> parts = base::Split(step.tag, ':');
    if (parts.size() < 2) {
        return body + "<i>" + step.tag + "</i>";
    }
    return body + "<b><color=#ffff00ff>" + parts[0] + "</color></b>: " + std::string(base::Trim(parts[1]));
}

void SetText(const engine::Ref<engine::ui::Text>& label, std::string text) {
    if (label) {
        label->SetText(std::move(text));
    }
}

}  // namespace

// ---- The step viewer

int NarrativeCanvas::DebugGetTotalSteps() const {
    // No record yet counts as zero steps, which the panel shows as not loaded.
    const std::optional<RuntimeSave>& record = runtimeProgress.runtimeSave;
    return record ? static_cast<int>(record->VM.size()) : 0;
}

void NarrativeCanvas::DebugOpenPanel() {
    // Steps are counted from 1, so the total is also the number of the latest step.
    debugStepCurrent = DebugGetTotalSteps();
    DebugUpdateStepsPanel();
}

void NarrativeCanvas::DebugStepMove(int delta) {
    // The order of the two limits matters when nothing is recorded: the lower limit gives 1, then
    // the upper one brings it to 0, which the panel takes as not loaded. With five steps, moving
    // on from 5 stays at 5 and moving back from 1 stays at 1.
    debugStepCurrent = std::min(std::max(debugStepCurrent + delta, 1), DebugGetTotalSteps());
    DebugUpdateStepsPanel();
}

void NarrativeCanvas::DebugUpdateStepsPanel() {
    const int count = DebugGetTotalSteps();
    // This test guards the lookup below, which has no record to read when the count is 0.
    if (debugStepCurrent < 1 || debugStepCurrent > count) {
        SetText(debugStepHeader, "Narrative Step");
        SetText(debugStepLabel, "Not loaded yet");
        return;
    }
    const RuntimeSaveItem& step = runtimeProgress.runtimeSave->VM[static_cast<std::size_t>(debugStepCurrent - 1)];
    SetText(debugStepHeader, base::Format(STEP_HEADER, debugStepCurrent, count));
    // Lines are recorded with option -1, so any number from 0 up marks a choice.
    SetText(debugStepLabel, step.option >= 0 ? base::Format(CHOICE_BODY, step.option, step.tag) : LineStepBody(step));
}

void NarrativeCanvas::DebugStepReload() {
    // A move by nothing brings the current step back into range, so that the popup names a step
    // that exists.
    DebugStepMove(0);
    // A handle rather than a plain pointer, because the popup may be confirmed after the canvas is
    // gone.
    const engine::Ref<NarrativeCanvas> self(this);
    PopupInfo::ShowLiteral("DEBUG RELOAD", base::Format(RELOAD_BODY, debugStepCurrent), [self] {
        if (!self) {
            return;
        }
        // Limited once more, as the record may have changed while the popup was open.
        self->DebugStepMove(0);
        if (self->varsRAM) {
            self->varsRAM->ToggleDebugView();
        }
        self->RuntimeProgress_ResetToStep(self->debugStepCurrent, true);
    });
}

// ---- The switches

void NarrativeCanvas::DebugSpeedUp() {
    debugFastMode = !debugFastMode;
    SetSwitch(debugBGFF, debugFastMode);
    // Takes effect at once; CR_TextWritting sets the scale again from the same flag at each line
    // and, in fast mode, skips the typing.
    SetTimeScale(*this, debugFastMode ? FAST_MODE_TIME_SCALE : 1);
}

void NarrativeCanvas::DebugAutoClick() {
    // CR_RunLine looks at this flag once, as a line starts, so a line already waiting still needs
    // its tap.
    debugAutoClick = !debugAutoClick;
    SetSwitch(debugBGAutoClick, debugAutoClick);
}

// ---- The variables panel

int NarrativeCanvas::DebugVarBookID() const {
    return sharedParams.bookID != 0 ? sharedParams.bookID : debugBookID;
}

void NarrativeCanvas::DebugVarChange() {
    // The first press only starts the download, which calls this method again when it ends; later
    // presses open the panel at once with the list kept from then.
    if (!alreadyDownloaded) {
        StartRoutine(CR_DownloadDebugVarInfo());
        return;
    }
    SetActive(debugVarPanel, true);
    if (core::DebugVarChange* panel = debugVarPanel ? debugVarPanel->GetComponent<core::DebugVarChange>() : nullptr) {
        panel->Init(DebugVarBookID(), sharedParams.episodeID, downloadedDebugVarInfo);
    }
}

engine::Routine NarrativeCanvas::CR_DownloadDebugVarInfo() {
    App::ShowLoading(true);
    const std::optional<std::string> storage = DeploymentAccessor::Current().Variable(QA_STORAGE_SETTING);
    engine::Http* http = Device::Http();
    // Shared with the transfer's callback, which may outlive a routine stopped early.
    const auto answer = std::make_shared<std::optional<engine::HttpResult>>();
    if (storage && !storage->empty() && http != nullptr) {
        std::string base(*storage);
        // Adds the slash only where the setting lacks one, so that both ways of writing it give
        // the same address.
        if (!base.ends_with('/')) {
            base += '/';
        }
        engine::HttpRequest request;
        // The random number makes each address different, so a cached copy of the list is not
        // taken for the current one.
        request.url = base + std::string(VAR_LIST_FOLDER) + sharedParams.bookKey + std::string(VAR_LIST_FILE) +
                      "?r=" + std::to_string(Device::Host().RandomRange(0, LARGEST_CACHE_BREAKER));
        request.timeoutSeconds = DEBUG_DOWNLOAD_TIMEOUT_SECONDS;
        debugVarDownload =
            http->Send(std::move(request), [answer](const engine::HttpResult& result) { *answer = result; });
        // Points into the shared answer, which the routine's own frame keeps alive throughout the
        // wait.
        const std::optional<engine::HttpResult>* arrived = answer.get();
        co_await engine::Until([arrived] { return arrived->has_value(); });
    } else {
        *answer = engine::HttpResult{engine::HttpOutcome::ConnectionError, 0, {}, "no address for the QA storage"};
    }
    const engine::HttpResult& result = **answer;
    // An empty body counts as a failure; the panel then opens without a list.
    if (result.Succeeded() && !result.body.empty()) {
        downloadedDebugVarInfo = result.body;
        base::Log::Info("--- Downloaded debugVarInfo OK");
    } else {
        downloadedDebugVarInfo.reset();
        base::Log::Error(result.error.empty() ? std::string("empty debugVarInfo") : result.error);
    }
    // Set after a failure too and before the call below: otherwise DebugVarChange would start the
    // download again, without end.
    alreadyDownloaded = true;
    App::ShowLoading(false);
    DebugVarChange();
}

// ---- The testers' copy of the record

std::string NarrativeCanvas::DebugProgressName(bool withExtension) {
    return std::string(DEBUG_PROGRESS_NAME) + (withExtension ? ".json" : "");
}

void NarrativeCanvas::DebugProgressSave() {
    // Saved first, because the upload reads the text back from this file rather than from the
    // record in memory.
    runtimeProgress.RuntimeProgress_Save(DebugProgressName(true));
    DebugUploadTempgame();
}

void NarrativeCanvas::DebugUploadTempgame() {
    StartRoutine(CR_UploadTempgame());
}

engine::Routine NarrativeCanvas::CR_UploadTempgame() {
    const std::optional<std::string> text =
        App::LoadText(DebugProgressName(true), {std::string(RuntimeProgress::FOLDER)});
    if (!text) {
        PopupInfo::Show("DEBUG PROGRESS", "Not found DebugProgress.json");
        co_return;
    }
    // The cloud key is the file's name without its extension, under the debug folder.
    const std::string key = std::string(CLOUD_FOLDER) + DebugProgressName(false);
    // A refused write (no backend, nobody signed in) is not told.
    if (FirebaseManager::SaveCloud({{key, *text}})) {
        PopupInfo::Show("DEBUG PROGRESS", "Uploaded to Firebase");
    }
}

void NarrativeCanvas::DebugProgressLoad() {
    const AutosaveEpisode episode{sharedParams.bookKey, sharedParams.bookID, sharedParams.episodeID};
    const AutosaveLoad load = runtimeProgress.RuntimeProgress_Load(DebugProgressName(true), episode);
    // The load is given the current book and episode to judge the copy by. A refused copy stops
    // the playback and shows the reason, and the episode is not restarted.
    if (!load.Accepted()) {
        StopPlayback();
        PopupInfo::ShowLiteral("NARRATIVE DEBUG LOAD", load.error);
        return;
    }
    RuntimeProgress_Restart();
}

// ---- Wipe and restart

void NarrativeCanvas::DebugResetAndPlay() {
    base::Log::Info("DEBUG RESET AND PLAY");
    PopupInfo::Show("DEBUG", "RESET AUTOSAVE & REPLAY");
    RuntimeProgress::RuntimeProgress_Delete(RuntimeProgress::GetAutoSaveName());
    // From the beginning, not from a record being replayed.
    runtimeProgress.runtimePlayback.reset();
    RuntimeProgress_Restart();
}

}  // namespace core
