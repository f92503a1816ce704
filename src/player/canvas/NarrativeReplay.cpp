// Replaying the autosave after an interruption: the episode is set up again with the stage as the last recorded
// step left it, and the dialogue runs from its first node while every line that matches the next recorded step is
// passed over and every option set is answered with its recorded choice. When the record is used up the player
// goes on live, right after the last choice. A line that does not match means the story took another path: the
// record is cut back to the steps that matched, written, and replayed again.
#include <algorithm>
#include <exception>
#include <stdexcept>
#include <string>

#include "avatars/scene/SceneSkinManager.h"
#include "avatars/skeletal/AvatarMarovan.h"
#include "base/Format.h"
#include "base/Log.h"
#include "core/app/App.h"
#include "core/config/Constants.h"
#include "core/util/Util.h"
#include "engine/scene/Object.h"
#include "player/canvas/NarrativeCanvas.h"
#include "player/canvas/NarrativeStage.h"
#include "story/stage/NarrativeDialogGroup.h"
#include "story/stage/NarrativeDialogSnapshot.h"
#include "story/stage/NarrativeOption.h"
#include "story/stage/NarrativeScene.h"
#include "story/stage/TransitionFX.h"
#include "story/vars/NarrativeVarsRAM.h"
#include "story/villa/OpenVillaManager.h"

namespace core {

namespace {

// The stage restored from the record replaces what stood there a moment later, once the new pieces are up.
constexpr double RESTORED_STAGE_SWAP_SECONDS = 0.1;
constexpr std::string_view PLAYER_KEY = "player";
// Only this book dresses its player in an overlay that the replay's commands do not put back.
constexpr std::string_view OVERLAY_BOOK = "sunvara_6";
constexpr std::string_view PLAYER_SKINS_KEY = "PLAYER";
constexpr std::string_view OVERLAY_KIND = "OVERLAY";
constexpr int NO_PENDING_RESET = -1;

}  // namespace

// ---- Restart

void NarrativeCanvas::RuntimeProgress_Restart() {
    base::Log::Warning("<color=orange><b>RESTART</b></color>");
    RuntimeProgress_SetPendingReset(NO_PENDING_RESET, "Restart");

    DeactivateOptionButtons();
    for (const auto* slots : {&groupMarovans, &groupOutscreens}) {
        ForEach(*slots, [](NarrativeDialogGroup& slot) { slot.ReleaseNow(); });
    }
    ForEach(groupSnapshot, [](NarrativeDialogSnapshot& portrait) { portrait.ReleaseNow(); });
    for (const auto* piece : {&topMarovansBar, &clickScreen, &separatorUI, &dialogCanvas}) {
        SetActive(*piece, false);
    }
    waitingForOptionSelection = false;
    waitingForLineContinue = false;
    waitingSceneAnim = false;

    if (varsRAM) {
        varsRAM->HideDebugView();
        varsRAM->Reset();
    }
    if (vrellRunner) {
        vrellRunner->ResetAll();
        // The episode's scripts may still "wait" after the restart.
        vrellRunner->AddBuiltInCommands();
    }
    // The run being replaced leaves nothing behind that the new one would act on: an open map or picture screen, a
    // return point that would jump back at the episode's end, a map or picture mode, the group and tiers of an
    // option set, counts of sets and scenes, or a speaker and expressions waiting for their entrance.
    CloseChoiceScreens();
    network_snapshot.reset();
    openVilla = false;
    graphicButtons = false;
    currentOptionGroup.clear();
    currentOptionPrices.reset();
    lastNode.clear();
    group = 0;
    replayedSetUncounted = false;
    sceneCounter = 0;
    pendingExpressions.clear();
    currentGroup = {};

    _restarting = true;
    Start();
}

void NarrativeCanvas::CloseChoiceScreens() {
    // A stale picture or pin would otherwise answer, and charge for, the new run's option set.
    Close();
    graphicButtonsManager = {};
    if (OpenVillaManager* map = OpenVillaManager::Find(); map != nullptr && !map->isClosed) {
        map->isClosed = true;
        engine::Destroy(map->GetObject());
    }
    for (auto* copies : {&villaOptionsButtonsList, &graphicButtonsOptionsList}) {
        for (const engine::Ref<NarrativeOption>& copy : *copies) {
            if (copy) {
                engine::Destroy(copy->GetObject());
            }
        }
        copies->clear();
    }
    villaOptionsImportantList.clear();
    graphicButtonsPremiumList.clear();
    // A fade that an interrupted scene change or map left up, when no replay follows to lift it.
    TransitionFX::Stop();
}

// ---- Stage restore

void NarrativeCanvas::RuntimeProgress_RestoreStatus() {
    SetActive(separatorUI, false);
    SetActive(dialogCanvas, false);
    for (const auto* slot : {&groupPlayer, &groupNarrator, &groupSVText}) {
        SetActive(*slot, false);
    }
    if (groupPlayer) {
        groupPlayer->ShowTalk(false);
    }
    for (const auto* slots : {&groupMarovans, &groupOutscreens}) {
        ForEach(*slots, [](NarrativeDialogGroup& slot) { slot.ShowTalk(false); });
    }
    CB_RestoreStatus();
}

void NarrativeCanvas::CB_RestoreStatus() {
    std::optional<RuntimeSave>& playback = runtimeProgress.runtimePlayback;
    runtimeProgress.runtimePlaybackRestoring = playback ? &*playback : nullptr;
    if (!playback) {
        base::Log::Warning("ERROR RESTORING STATUS...");
        return;
    }
    if (const RuntimeSaveItem* last = playback->getLast(); last == nullptr) {
        base::Log::Warning("ERROR RESTORING STATUS (NULL LAST-ITEM)...");
    } else {
        base::Log::Info("PLAYBACK: Restore Status CB (" + last->id + ")");
        RestoreSceneAndPlayer(*last);
        RestoreCast(*last, playback->bookKey);
    }
    runtimeProgress.runtimePlaybackRestoring = nullptr;
}

void NarrativeCanvas::RestoreSceneAndPlayer(const RuntimeSaveItem& step) {
    try {
        SceneSkinManager::LoadFrom(step.skins);
        const RuntimeSceneItem scene = step.getScene();
        // numSceneChanges is left at the set-up's 0: the replay runs every scene command from the first node
        // again, and they count the scenes a second time; taking the step's count as well would double it.
        sceneDress = Util::StringToAvatarDress(scene.dress);
        if (sceneRoot) {
            for (const auto& picture : sceneRoot->Children()) {
                if (picture) {
                    engine::Destroy(*picture, RESTORED_STAGE_SWAP_SECONDS);
                }
            }
            // No entrance: the scene has long been on show.
            NarrativeScene::InstanceOrPlaceholder(sharedParams.bookKey, scene.name, "", *sceneRoot);
        }
        if (!groupPlayer) {
            return;
        }
        if (AvatarMarovan* avatar = groupPlayer->Avatar()) {
            engine::Destroy(avatar->GetObject(), RESTORED_STAGE_SWAP_SECONDS);
            groupPlayer->avatarInstance = {};
        }
        SetActive(groupPlayer, true);
        ShowPanel(separatorUI);
        SetActive(dialogCanvas, true);
        groupPlayer->SetMarovan(PLAYER_KEY, sceneDress);
    } catch (const std::exception& failure) {
        // What could not be restored is left as it is; the cast comes next all the same.
        base::Log::Warning(std::string("The scene was not restored: ") + failure.what());
    }
}

void NarrativeCanvas::RestoreCast(const RuntimeSaveItem& step, std::string_view bookKey) {
    if (!step.groups) {
        return;
    }
    try {
        for (const std::string& pack : *step.groups) {
            const RuntimeSaveGroup member = RuntimeSaveGroup::Unpack(pack);
            if (member.id < 0) {
                continue;
            }
            const AvatarDress dress = Util::StringToAvatarDress(member.skin);
            const auto slot = static_cast<std::size_t>(member.id);
            if (member.id < RuntimeSaveGroup::FIRST_PORTRAIT_SLOT) {
                if (slot < groupMarovans.size() && groupMarovans[slot]) {
                    groupMarovans[slot]->SetMarovan(member.name, dress);
                }
            } else if (member.id <= RuntimeSaveGroup::LAST_PORTRAIT_SLOT) {
                const std::size_t portrait = slot - RuntimeSaveGroup::FIRST_PORTRAIT_SLOT;
                if (topMarovansBar && !topMarovansBar->ActiveSelf()) {
                    topMarovansBar->SetActive(true);
                }
                if (portrait < groupSnapshot.size() && groupSnapshot[portrait]) {
                    groupSnapshot[portrait]->Init(bookKey, member.name, dress);
                }
            }
        }
    } catch (const std::exception& failure) {
        base::Log::Warning(std::string("Unable to restore groups...") + failure.what());
    }
}

// ---- Lines and option sets while replaying

bool NarrativeCanvas::RuntimeProgress_IsPlayingLine(const dialogue::Line& line,
                                                    const std::function<void()>& onLineComplete) {
    if (!InReplay()) {
        return false;
    }
    RuntimeSave& playback = *runtimeProgress.runtimePlayback;
    const RuntimeSaveItem* step = playback.GetNextStep();
    // The last recorded step is never passed over: it is where the player takes over.
    if (step != nullptr && playback.HasStep()) {
        if (step->id == line.ID) {
            Constants::LogVerbose("<color=#555555>▶️ PLAYBACK [" + step->tag + "]</color>");
            onLineComplete();
            return true;
        }
        base::Log::Warning("? INVALID PLAYBACK LINE. SHOULD BE: [$" + line.ID + "] SAVED: [$" + step->id + "]");
        onLineComplete();
        RuntimeProgress_SetPendingReset(playback.progressID, "Invalid Playback Line");
    }
    StopPlayback();
    return false;
}

bool NarrativeCanvas::RuntimeProgress_IsPlayingOptions(const dialogue::OptionSet& optionSet,
                                                       const std::function<void(int)>& onOptionSelected) {
    if (!InReplay()) {
        return false;
    }
    RuntimeSave& playback = *runtimeProgress.runtimePlayback;
    const RuntimeSaveItem* step = playback.GetNextStep();
    if (step == nullptr) {
        // Shown live: the replay, and the overlay over it, end here.
        StopPlayback();
        return false;
    }
    try {
        if (step->option < 0 || static_cast<std::size_t>(step->option) >= optionSet.Options.size()) {
            throw std::out_of_range(base::Format("option {0} of a set of {1}", step->option, optionSet.Options.size()));
        }
        const dialogue::OptionSet::Option& option = optionSet.Options[static_cast<std::size_t>(step->option)];
        if (option.Line.ID != step->id) {
            const std::string message = base::Format("? INVALID PLAYBACK OPTION [${0}.{1}] [Found:{2}]", step->id,
                                                     step->option, option.Line.ID);
            StopPlayback();
            base::Log::Info(message);
            return false;
        }
        base::Log::Info("▶️ PLAYBACK OPTION [$" + step->tag + "]");
        if (runtimeProgress.runtimeSave) {
            runtimeProgress.runtimeSave->VM.push_back(*step);
        }
        StartRoutine(CR_PlaybackOption(onOptionSelected, option.ID));
        if (!playback.HasStep()) {
            StopPlayback();
        }
        return true;
    } catch (const std::exception& failure) {
        StopPlayback();
        base::Log::Info("? INVALID PLAYBACK OPTION. EXCEPTION {0}", failure.what());
        return false;
    }
}

engine::Routine NarrativeCanvas::CR_PlaybackOption(std::function<void(int)> onOptionSelected, int optionIndex) {
    co_await engine::EndOfFrame();
    if (onOptionSelected) {
        onOptionSelected(optionIndex);
    }
}

// ---- The end of the replay

void NarrativeCanvas::StopPlayback() {
    if (InReplay()) {
        TransitionFX::Stop();
        OnFinishedSceneLoading();
    }
    RestoreFinalPlayerOverlays();
    runtimeProgress.runtimePlayback.reset();
}

void NarrativeCanvas::RestoreFinalPlayerOverlays() {
    if (App::Book() != OVERLAY_BOOK || !InReplay()) {
        return;
    }
    try {
        const RuntimeSaveItem* last = runtimeProgress.runtimePlayback->getLast();
        if (last == nullptr || !last->skins) {
            return;
        }
        const CustomActorStatus* player = last->skins->Find(std::string(PLAYER_SKINS_KEY));
        const std::string* overlay =
            player != nullptr && player->overlays ? player->overlays->Find(std::string(OVERLAY_KIND)) : nullptr;
        if (overlay == nullptr) {
            return;
        }
        SceneSkinManager::SetOverlay(PLAYER_SKINS_KEY, "overlay", *overlay);
        if (AvatarMarovan* avatar = groupPlayer ? groupPlayer->Avatar() : nullptr) {
            avatar->RefreshSkin(true);
        }
        base::Log::Info("==== END RESTORE FINAL PLAYER OVERLAY - SEASON 6 ====");
    } catch (const std::exception&) {
        // The player keeps the overlay the replay left.
    }
}

// ---- Pending reset and cut back

void NarrativeCanvas::RuntimeProgress_SetPendingReset(int steps, std::string_view tag) {
    base::Log::Info("Set Pending Reset: {0} {1}", steps, tag);
    runtimeProgressQueryReset = steps;
}

bool NarrativeCanvas::RuntimeProgress_IsPendingReset() const {
    return runtimeProgressQueryReset > 0;
}

bool NarrativeCanvas::RuntimeProgress_OnUpdate() {
    if (!RuntimeProgress_IsPendingReset()) {
        return true;
    }
    StopAllRoutines();
    RuntimeProgress_ResetToStep(runtimeProgressQueryReset - 1, true);
    RuntimeProgress_SetPendingReset(NO_PENDING_RESET, "onUpdate");
    return false;
}

bool NarrativeCanvas::RuntimeProgress_ResetToStep(int steps, bool save) {
    base::Log::Warning("<color=orange><b>RESET TO STEP {0}</b></color>", steps);
    RuntimeProgress_SetPendingReset(NO_PENDING_RESET, "ResetToStep:" + std::to_string(steps));
    static const RuntimeSave NONE_WRITTEN;
    const RuntimeSave& written = runtimeProgress.runtimeSave ? *runtimeProgress.runtimeSave : NONE_WRITTEN;
    const auto kept = static_cast<std::size_t>(std::clamp(steps, 0, static_cast<int>(written.VM.size())));
    runtimeProgress.runtimePlayback = written.CopyKeepingSteps(kept);
    if (save) {
        runtimeProgress.runtimeSave = runtimeProgress.runtimePlayback;
        runtimeProgress.RuntimeProgress_Save(RuntimeProgress::GetAutoSaveName());
    }
    SceneSkinManager::Reset();
    if (kept == 0) {
        // Nothing matched: there is no stage to restore and nothing to pass over, so the episode starts afresh in
        // view, its opening scene played and its first option set shown.
        runtimeProgress.runtimePlayback.reset();
    }
    RuntimeProgress_Restart();
    return false;
}

bool NarrativeCanvas::RuntimeProgress_IsPlaying() const {
    return InReplay();
}

bool NarrativeCanvas::RuntimeProgress_IsPlaying(const Completion& onComplete, std::string_view /*tag*/) {
    if (!InReplay()) {
        return false;
    }
    if (onComplete) {
        onComplete();
    }
    return true;
}

}  // namespace core
