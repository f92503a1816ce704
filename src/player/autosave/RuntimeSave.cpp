/*
 * Turns the autosave record into the file's JSON and back, and walks its steps with a cursor
 * during a replay. Scenes and cast members sit inside that JSON as strings joined with "|", each
 * with its own Pack and Unpack. Reading forgives a short scene pack but not a damaged step list,
 * which is emptied as a whole so that the loader can refuse the record.
 */
#include "player/autosave/RuntimeSave.h"

#include "base/Format.h"
#include "base/Json.h"
#include "base/JsonFields.h"
#include "base/Log.h"
#include "base/Text.h"
#include "base/WholeNumber.h"

namespace core {
namespace {

// Nothing escapes this character, so no packed part may contain it; a name holding one would be
// read back as two parts.
constexpr char PACK_SEPARATOR = '|';

// A packed number; 0 when the part is no whole number.
int PackedNumber(std::string_view part) {
    // " 12 " gives 12 and "x" gives 0.
    return base::ParseWholeNumber<int>(base::Trim(part)).value_or(0);
}

}  // namespace

std::string RuntimeSceneItem::Pack() const {
    return base::Format("{0}|{1}|{2}|{3}", name, anim, dress, numChanges);
}

RuntimeSceneItem RuntimeSceneItem::Unpack(std::string_view pack) {
    RuntimeSceneItem scene;
    if (pack.empty()) {
        return scene;
    }
    const std::vector<std::string> parts = base::Split(pack, PACK_SEPARATOR);
    if (parts.size() < 4) {
        base::Log::Warning("Invalid Unpack of RuntimeSceneItem:" + std::string(pack));
    }
    std::string* texts[] = {&scene.name, &scene.anim, &scene.dress};
    // "Park|Out" sets the name and the animation and leaves the rest at their defaults. A part
    // that is present but empty still overwrites, so "Park|||2" has an empty animation and not
    // "In".
    for (std::size_t i = 0; i < std::size(texts) && i < parts.size(); ++i) {
        *texts[i] = parts[i];
    }
    if (parts.size() >= 4) {
        scene.numChanges = PackedNumber(parts[3]);
    }
    return scene;
}

std::string RuntimeSaveGroup::Pack() const {
    return base::Format("{0}|{1}|{2}", id, name, skin);
}

RuntimeSaveGroup RuntimeSaveGroup::Unpack(std::string_view pack) {
    const std::vector<std::string> parts = base::Split(pack, PACK_SEPARATOR);
    if (parts.size() < 3) {
        base::Log::Warning("Invalid Unpack of RuntimeSaveGroup: " + std::string(pack));
        // A short group is dropped whole, not filled in part as a scene is.
        return RuntimeSaveGroup{};
    }
    return RuntimeSaveGroup{PackedNumber(parts[0]), parts[1], parts[2]};
}

RuntimeSceneItem RuntimeSaveItem::getScene() const {
    return RuntimeSceneItem::Unpack(scn);
}

void RuntimeSaveItem::setScene(const RuntimeSceneItem& scene) {
    scn = scene.Pack();
}

void RuntimeSaveItem::addGroupAsPack(const RuntimeSaveGroup& group) {
    getGroups().push_back(group.Pack());
}

std::vector<std::string>& RuntimeSaveItem::getGroups() {
    if (!groups) {
        groups.emplace();
    }
    return *groups;
}

void RuntimeSaveItem::Map(base::JsonFields& fields) {
    fields("id", id)("option", option)("tag", tag)("groups", groups)("skins", skins)("scn", scn);
}

void RuntimeSave::Map(base::JsonFields& fields) {
    fields("bookKey", bookKey)("bookID", bookID)("episodeID", episodeID)("timestamp", timestamp);
    fields("fullPath", fullPath)("md5", md5)("version", version)("view", view)("VM", VM)("Cards", Cards);
    fields("progressID", progressID);
}

std::string RuntimeSave::GetJSON() const {
    return base::ToJson(*this).Pretty(2);
}

std::optional<RuntimeSave> RuntimeSave::FromJSON(std::string_view text) {
    const auto json = base::Json::TryParse(text);
    if (!json || !json->IsObject()) {
        return std::nullopt;
    }
    auto record = base::FromJson<RuntimeSave>(*json);
    // A list that is missing, null or holds a null step would leave holes for the replay to trip over at every
    // visit; such a record has no steps to replay, and is rejected for that.
    const base::Json* steps = json->Find("VM");
    // The order of the tests matters: the items are looked at only once the value is known to be a
    // list.
    const bool whole = steps != nullptr && steps->IsArray() &&
                       std::ranges::all_of(steps->Items(), [](const base::Json& step) { return step.IsObject(); });
    if (!whole) {
        record.VM.clear();
    }
    // The cursor is written with the other fields, so the file may hold the position of an earlier
    // replay.
    record.progressID = 0;
    return record;
}

RuntimeSave RuntimeSave::CopyKeepingSteps(std::size_t count) const {
    // Going through the text also puts the copy's cursor at 0. Of 5 steps with a count of 3 the
    // first 3 stay; a count above the size changes nothing.
    RuntimeSave copy = FromJSON(GetJSON()).value_or(RuntimeSave{});
    if (copy.VM.size() > count) {
        copy.VM.resize(count);
    }
    return copy;
}

bool RuntimeSave::HasStep() const {
    // The sign is tested before the cast to an unsigned type.
    return progressID >= 0 && static_cast<std::size_t>(progressID) < VM.size();
}

RuntimeSaveItem* RuntimeSave::GetCurrentStep() {
    if (!HasStep()) {
        base::Log::Info("||  NO STEP FOR PLAYBACK. PROCESSED STEPS {0}", progressID);
        return nullptr;
    }
    return &VM[static_cast<std::size_t>(progressID)];
}

RuntimeSaveItem* RuntimeSave::GetNextStep() {
    RuntimeSaveItem* step = HasStep() ? &VM[static_cast<std::size_t>(progressID)] : nullptr;
    // With 2 steps, the third call returns null and still moves the cursor from 2 to 3, which is
    // the number logged.
    ++progressID;
    if (step == nullptr) {
        base::Log::Info("||  END OF PLAYBACK. PROCESSED STEPS {0}", progressID);
    }
    return step;
}

RuntimeSaveItem* RuntimeSave::getLast() {
    if (VM.empty()) {
        base::Log::Info("INVALID VM SLOT:" + std::to_string(VM.size()));
        return nullptr;
    }
    // The pointer leads into the list, so adding a step can leave it dangling.
    return &VM.back();
}

}  // namespace core
