/*
 * Keeps two records side by side: the one being written, which grows with each line or choice
 * reported, and the one read from the file, which is replayed. RegisterCommands_RuntimeProgress
 * has to come first at each set-up, because steps and cards are dropped without a record and the
 * load compares the file's hash and version with that fresh record. During a replay the old record
 * also feeds the new one, so a line met again is stored with the stage it first had. The static
 * calls work on the files alone and touch neither record.
 */
#include "player/autosave/RuntimeProgress.h"

#include <exception>
#include <stdexcept>

#include "base/Enum.h"
#include "base/Format.h"
#include "base/Log.h"
#include "core/app/App.h"
#include "core/config/Constants.h"
#include "core/time/NetworkTime.h"
#include "home/library/BookCharacterCard.h"

namespace core {
namespace {

constexpr std::string_view AUTOSAVE_PREFIX = "Autosave_";
constexpr std::string_view AUTOSAVE_EXTENSION = ".json";
constexpr std::string_view CLOUD_SUFFIX = "_Cloud";
constexpr std::string_view NO_TIMESTAMP = "0000";
// A record of a single step is turned away just as an empty one is.
constexpr std::size_t FEWEST_STEPS_TO_REPLAY = 2;

const Subfolders& DataFolder() {
    static const Subfolders folder{std::string(RuntimeProgress::FOLDER)};
    return folder;
}

std::string BookKeyOrUnknown(std::optional<std::string_view> bookKey) {
    // Only an absent key stands for the current book. A key that is given but empty does not fall
    // back to it and ends as "Unknown", as does an empty current book.
    const std::string key(bookKey.value_or(App::Book()));
    return key.empty() ? std::string(RuntimeProgress::UNKNOWN_BOOK) : key;
}

std::string Orange(std::string_view text) {
    return "<color=orange><b>" + std::string(text) + "</b></color>";
}

std::string LocalTimestamp() {
    try {
        return NetworkTime::TimestampToString(NetworkTime::NowTS(), true);
    } catch (const std::exception&) {
        // A clock that throws must not keep the episode's record from being made; the time is only
        // logged.
        return std::string(NO_TIMESTAMP);
    }
}

void AddMember(RuntimeSaveItem& step, int slot, const StageCast::Member& member) {
    if (!member.name.empty()) {
        step.addGroupAsPack(RuntimeSaveGroup{slot, member.name, base::EnumName(member.dress)});
    }
}

// The first members of a list of slots, each in the slot of its place.
void AddPlaces(RuntimeSaveItem& step, const std::vector<StageCast::Member>& members) {
    constexpr std::size_t PLACES = 2;
    // Members past the second are left out, and a list of one fills slot 0 alone.
    for (std::size_t slot = 0; slot < PLACES && slot < members.size(); ++slot) {
        AddMember(step, static_cast<int>(slot), members[slot]);
    }
}

AutosaveLoad Rejected(std::string error) {
    return AutosaveLoad{AutosaveLoad::Outcome::Rejected, std::move(error)};
}

}  // namespace

std::string RuntimeProgress::GetAutoSaveName(std::optional<std::string_view> bookKey) {
    return std::string(AUTOSAVE_PREFIX) + BookKeyOrUnknown(bookKey) + std::string(AUTOSAVE_EXTENSION);
}

std::array<std::string, 2> RuntimeProgress::GetAutoSaveNames(std::optional<std::string_view> bookKey) {
    const std::string key = BookKeyOrUnknown(bookKey);
    const std::string name = std::string(AUTOSAVE_PREFIX) + key;
    // For the key "Rome" these are "Autosave_Rome.json" and "Autosave_Rome_Cloud.json".
    return {name + std::string(AUTOSAVE_EXTENSION), name + std::string(CLOUD_SUFFIX) + std::string(AUTOSAVE_EXTENSION)};
}

std::optional<RuntimeSave> RuntimeProgress::RuntimeProgress_GetAutosave(std::optional<std::string_view> bookKey) {
    const auto text = App::LoadText(GetAutoSaveName(bookKey), DataFolder());
    return text && !text->empty() ? RuntimeSave::FromJSON(*text) : std::nullopt;
}

bool RuntimeProgress::RuntimeProgress_IsPlayingEpisode(std::string_view bookKey, int episode) {
    try {
        base::Log::Info("Is Playing {0} Episode {1}?", bookKey, episode);
        const std::string fileName = GetAutoSaveName(bookKey);
        const auto text = App::LoadText(fileName, DataFolder());
        if (!text || text->empty()) {
            base::Log::Info("Not found");
            return false;
        }
        const auto record = RuntimeSave::FromJSON(*text);
        if (!record) {
            base::Log::Info("Not found (Error)");
            return false;
        }
        // Under the current book's own autosave name a test-level record never counts as in
        // progress, even when episode 0 is asked for.
        if (record->episodeID == 0 && fileName == GetAutoSaveName()) {
            base::Log::Info("Not found (Episode 0)");
            return false;
        }
        // The file name alone does not settle the book, since an empty key reads the "Unknown"
        // file; the record's own key has to match as well.
        if (record->bookKey == bookKey && record->episodeID == episode) {
            base::Log::Info("Yes. Found Temporal SaveGame {0}{1}", bookKey, episode);
            return true;
        }
        base::Log::Info("Not found (Episode Mismatch)");
    } catch (const std::exception& exception) {
        base::Log::Info(std::string("Exception ") + exception.what());
    }
    // A mismatch and a caught exception both end here, so a caller cannot tell a broken file from
    // another episode's.
    return false;
}

bool RuntimeProgress::RuntimeProgress_Delete(std::string_view fileName) {
    if (fileName.empty() || !App::DeleteFile(fileName, DataFolder())) {
        return false;
    }
    base::Log::Info(Orange("PROGRESS DELETE: [" + std::string(fileName) + "]"));
    return true;
}

void RuntimeProgress::RuntimeProgress_Delete(std::span<const std::string> fileNames) {
    for (const std::string& name : fileNames) {
        // A failed deletion does not end the loop: a book without a cloud copy still loses its
        // autosave and only gets a warning.
        if (!RuntimeProgress_Delete(name)) {
            base::Log::Warning("Error deleting file $" + name);
        }
    }
}

void RuntimeProgress::RegisterCommands_RuntimeProgress(const AutosaveEpisode& episode, std::string_view fullPath,
                                                       std::string_view md5) {
    // Built apart and moved in whole, so no step, card or view of the previous record survives.
    // The version keeps its default, RUNTIME_VERSION, which the load compares with. The replayed
    // record and nextScene are left as they are.
    RuntimeSave record;
    record.bookKey = episode.bookKey;
    record.bookID = episode.bookID;
    record.episodeID = episode.episodeID;
    record.fullPath = fullPath;
    record.md5 = md5;
    record.timestamp = LocalTimestamp();
    runtimeSave = std::move(record);
    if (runtimePlayback) {
        base::Log::Info("<color=white>== REPLAY SAVED PROGRESS [" + runtimePlayback->timestamp + "] == </color>");
    }
}

void RuntimeProgress::OnRegisterRuntimeProgress(std::string_view lineId, std::string_view text, int option,
                                                const StageCast& stage) {
    if (!runtimeSave) {
        base::Log::Warning("Step recorded before the episode's record was made: " + std::string(lineId));
        return;
    }
    RuntimeSaveItem step;
    step.id = lineId;
    step.option = option;
    step.tag = text;
    // The live scene is the default; a replayed step replaces it below, even with none.
    std::optional<RuntimeSceneItem> scene = nextScene;
    // This looks at the step under the cursor without moving on. Only stage data is taken from it:
    // the id, option and text come from the call, so a different choice made now is recorded as
    // made.
    if (const RuntimeSaveItem* replayed = RuntimeProgress_CheckPlayingLine(lineId)) {
        step.groups = replayed->groups;
        step.skins = replayed->skins;
        // An empty pack has to stay empty. Unpacking and packing it again would give "|In||0", a
        // scene that was never recorded.
        scene = replayed->scn.empty() ? std::nullopt : std::optional(replayed->getScene());
    } else {
        RecordLiveStage(step, stage);
    }
    // A line before the episode's first scene has no scene to record; the reader takes an empty one as a new
    // scene item.
    step.scn = scene ? scene->Pack() : std::string();
    runtimeSave->VM.push_back(std::move(step));
}

void RuntimeProgress::RecordLiveStage(RuntimeSaveItem& step, const StageCast& stage) const {
    // Both lists use slots 0 and 1, so the order of these calls matters: two members on stage and
    // one off screen are written with the slots 0, 1, 0.
    AddPlaces(step, stage.onStage);
    AddPlaces(step, stage.offScreen);
    for (std::size_t i = 0; i < stage.portraits.size(); ++i) {
        // Portrait 0 goes to slot 2 and portrait 3 to slot 5. An empty portrait is skipped but
        // keeps its number, so those after it do not shift.
        AddMember(step, RuntimeSaveGroup::FIRST_PORTRAIT_SLOT + static_cast<int>(i), stage.portraits[i]);
    }
    step.skins = SceneSkinManager::GetCopy();
    // An empty table is stored as null, the one form that means no overrides.
    if (step.skins && step.skins->empty()) {
        step.skins.reset();
    }
}

void RuntimeProgress::OnRegisterRuntimeScene(std::string_view name, std::string_view anim, std::string_view dress,
                                             int numChanges) {
    // The scene stays in force for every later step until the next scene command replaces it
    // whole.
    nextScene = RuntimeSceneItem{std::string(name), std::string(anim), std::string(dress), numChanges};
}

void RuntimeProgress::OnRegisterRuntimeView(std::string_view view) {
    // Without a record the view is dropped with no warning, unlike a step or a card.
    if (runtimeSave) {
        runtimeSave->view = std::string(view);
    }
}

void RuntimeProgress::OnRegisterRuntimeNewCard(const BookCharacterCard& card) {
    if (!runtimeSave) {
        // Nothing to hold the card: the episode was never registered.
        base::Log::Warning(" + Registered RuntimeProgress Card Error: no autosave record for " + card.keyName);
        return;
    }
    if (!runtimeSave->Cards) {
        runtimeSave->Cards.emplace();
    }
    runtimeSave->Cards->push_back(card.GetPack());
    Constants::LogVerbose(" + Registered RuntimeProgress Card for <b>" + card.keyName + "</b>");
}

bool RuntimeProgress::RuntimeProgress_Save(std::string_view fileName) const {
    base::Log::Info(Orange("PROGRESS SAVE [" + std::string(fileName) + "]"));
    try {
        if (!runtimeSave) {
            // Thrown to share the handler below, so a missing record ends like a failed write:
            // logged, with false returned.
            throw std::logic_error("no record of the episode was made");
        }
        return App::SaveText(fileName, DataFolder(), runtimeSave->GetJSON());
    } catch (const std::exception& exception) {
        base::Log::Info(std::string("SAVE EXCEPTION:") + exception.what());
        return false;
    }
}

AutosaveLoad RuntimeProgress::RuntimeProgress_Load(std::string_view fileName, const AutosaveEpisode& playing) {
    const std::string name(fileName);
    const auto text = App::LoadText(fileName, DataFolder());
    if (!text || text->empty()) {
        std::string error = Orange("PROGRESS FILE '" + name + "' NOT FOUND!");
        base::Log::Info(error);
        return AutosaveLoad{AutosaveLoad::Outcome::NotFound, std::move(error)};
    }
    // The member is replaced before any check. An unreadable file therefore ends a replay already
    // under way, while a missing one has returned above and leaves it untouched.
    runtimePlayback = RuntimeSave::FromJSON(*text);
    if (!runtimePlayback) {
        std::string error = Orange("EXCEPTION IN JSON FILE '" + name + "'!");
        base::Log::Info(error);
        return AutosaveLoad{AutosaveLoad::Outcome::Unreadable, std::move(error)};
    }
    const RuntimeSave& saved = *runtimePlayback;
    // The debugging tools keep test levels under names of their own; only the book's autosave refuses them.
    if (saved.episodeID == 0 && fileName == GetAutoSaveName()) {
        return Rejected(Orange("PROGRESS FILE IS FOR TEST-LEVEL. DISCARD!"));
    }
    base::Log::Info(Orange("PROGRESS LOAD [" + name + "]"));
    // With no record registered the comparison runs against a default one, whose hash is empty, so
    // a file with a hash is rejected.
    const RuntimeSave current = runtimeSave.value_or(RuntimeSave{});
    if (saved.bookKey != playing.bookKey || saved.episodeID != playing.episodeID) {
        std::string error =
            base::Format("Can't playback saved <b>{0} episode {1}</b>\nwhile playing\n<b>{2} episode {3}</b>",
                         saved.bookKey, saved.episodeID, playing.bookKey, playing.episodeID);
        base::Log::Info(error);
        return Rejected(std::move(error));
    }
    std::string warning;
    // Only the first reason found is reported: a changed script hides a changed version, and both
    // hide a short step list. FromJSON empties a step list with holes, and the last test is the
    // one that catches it.
    if (saved.md5 != current.md5) {
        warning = "<b>Invalid MD5 Hash.</b>\nSaved: " + saved.md5 + " Build: " + current.md5;
    } else if (saved.version != current.version) {
        warning = "<b>Invalid Runtime Version.</b> Saved: " + saved.version + " Build: " + current.version;
    } else if (saved.VM.size() < FEWEST_STEPS_TO_REPLAY) {
        warning = "<b>Invalid Autosaved Version.</b> No VM steps found";
    }
    if (!warning.empty()) {
        base::Log::Warning(warning);
        return Rejected(std::move(warning));
    }
    base::Log::Info(Orange("LOAD TIMESTAMP " + saved.timestamp));
    return AutosaveLoad{AutosaveLoad::Outcome::Accepted, {}};
}

std::optional<AutosaveLoad> RuntimeProgress::TryAutoload(const AutosaveEpisode& playing) {
    if (!tryAutoloadProgress) {
        return std::nullopt;
    }
    // Cleared before the load, so a missing or rejected file is not tried again at the next set-up
    // either.
    tryAutoloadProgress = false;
    AutosaveLoad result = RuntimeProgress_Load(GetAutoSaveName(), playing);
    if (!result.Accepted() && Constants::VERBOSE()) {
        base::Log::Info("<color=orange>" + result.error + "</color>");
    }
    return result;
}

RuntimeSaveItem* RuntimeProgress::RuntimeProgress_CheckPlayingLine(std::string_view lineId) {
    if (!runtimePlayback) {
        return nullptr;
    }
    // The cursor does not move, so asking again for the same line gives the same step. The pointer
    // leads into the replayed record's list and is good only until that record is replaced or its
    // list changes.
    RuntimeSaveItem* step = runtimePlayback->GetCurrentStep();
    return step != nullptr && step->id == lineId ? step : nullptr;
}

}  // namespace core
