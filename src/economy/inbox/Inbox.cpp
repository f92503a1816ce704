/*
 * Holds reward messages by uid, keeps them in an enciphered file and pays them out on request.
 * Wake claims the sole instance and loads the file, or starts an empty inbox; AddItems merges
 * incoming messages in memory, GetData gives a sorted copy, and DoClaim removes a message, saves,
 * and grants its rewards through Game. Loading and saving share keepStoredFile: once loading has
 * set it, Save refuses to write, so a stored inbox that could not be read is not overwritten.
 */
#include "economy/inbox/Inbox.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>

#include "base/Enum.h"
#include "base/Json.h"
#include "base/JsonFields.h"
#include "base/Log.h"
#include "core/app/App.h"
#include "core/config/Constants.h"
#include "core/crypto/Encrypter.h"
#include "core/profile/Game.h"
#include "engine/scene/Registry.h"
#include "engine/scene/SoleInstance.h"
#include "services/analytics/Analytics.h"

namespace core {

namespace {

const bool registered = engine::RegisterComponent<Inbox>("Inbox");

const Subfolders& DataFolder() {
    static const Subfolders folder{std::string(Inbox::FOLDER)};
    return folder;
}

bool StoredFileExists() {
    const auto path = App::GetPersistentPath(Inbox::FILE_NAME, DataFolder());
    // The overload with an error code reports a failed check as false instead of throwing.
    std::error_code error;
    return path && std::filesystem::exists(*path, error);
}

}  // namespace

void Inbox::InboxItem::Map(base::JsonFields& fields) {
    fields("category", category)("creationTS", creationTS)("text", text)("rewards", rewards)("status", status)("uid",
                                                                                                               uid);
}

void Inbox::InboxData::Map(base::JsonFields& fields) {
    fields("inbox", inbox);
}

Inbox* Inbox::Instance() {
    return engine::SoleInstance<Inbox>::Get();
}

void Inbox::Wake() {
    engine::SoleInstance<Inbox>::Claim(*this);
    Load();
}

void Inbox::OnDestroy() {
    engine::SoleInstance<Inbox>::Release(*this);
}

// --- The file.

bool Inbox::Load() {
    if (LoadFromFile()) {
        Constants::LogVerbose("Loaded <b><color=cyan>Local Inbox</color></b> / Items: " +
                              std::to_string(data.inbox->size()));
        return true;
    }
    // From here the inbox in memory is an empty one, and the result is false whether or not Save
    // could write it.
    Reset();
    Save();
    return false;
}

// True when the file held an inbox. A file that does not read is moved aside first, so that the empty inbox
// written next does not take the place of messages that a later version, or the right pass phrase, could read.
bool Inbox::LoadFromFile() {
    if (!StoredFileExists()) {
        return false;
    }
    const auto phrase = Constants::PASS_PHRASE();
    if (!phrase) {
        base::Log::Error("The inbox is kept in memory only: there is no valid pass phrase to decipher it with");
        // With the flag set, the Save that Load calls next leaves the file for a start that has a
        // valid pass phrase.
        keepStoredFile = true;
        return false;
    }
    const std::optional<std::string> stored = App::LoadText(FILE_NAME, DataFolder());
    if (!stored || stored->empty()) {
        // An empty file holds no messages to preserve, so it is not set aside before Load writes
        // over it.
        return false;
    }
    const std::optional<std::string> plain = Encrypter::Decipher(*stored, *phrase);
    const std::optional<base::Json> json = plain ? base::Json::TryParse(*plain) : std::nullopt;
    if (json) {
        // Reading into a separate value keeps data untouched until the text proves to hold an
        // inbox; an object without one is handled as unreadable.
        InboxData read;
        if (json->IsObject() && base::JsonRead(*json, read) && read.inbox) {
            data = std::move(read);
            return true;
        }
        base::Log::Warning("Invalid INBOX file....\nReset values");
    }
    // Moving the file away frees its name for the new inbox. If the move fails, the flag keeps
    // Save off and messages live in memory only; DoClaim, which needs a successful save, then pays
    // nothing.
    if (!App::SetAside(FILE_NAME, DataFolder(), UNREADABLE_FILE, "inbox")) {
        keepStoredFile = true;
        base::Log::Error("The unreadable inbox stays in place and nothing is saved over it");
    }
    return false;
}

void Inbox::Reset() {
    data = {};
}

bool Inbox::Save() {
    if (keepStoredFile) {
        base::Log::Error("The inbox is not saved over the stored file it could not read");
        return false;
    }
    const auto phrase = Constants::PASS_PHRASE();
    if (!phrase) {
        base::Log::Error("The inbox is not saved: there is no valid pass phrase to encipher it with");
        return false;
    }
    const std::string json = base::ToJson(data).Dump();
    Constants::LogVerbose("Save Inbox:\n" + json);
    return App::SaveText(FILE_NAME, DataFolder(), Encrypter::EncryptRijndael(json, *phrase));
}

// --- Messages.

bool Inbox::AddItems(const std::optional<std::string>& json) {
    if (!json) {
        return false;
    }
    if (!data.inbox) {
        // The merge below dereferences data.inbox, so it relies on Reset leaving a map there.
        Reset();
    }
    try {
        const std::optional<base::Json> parsed = base::Json::TryParse(*json);
        const base::Json* incoming = parsed && parsed->IsObject() ? parsed->Find("inbox") : nullptr;
        if (incoming == nullptr || !incoming->IsObject()) {
            base::Log::Error("--- Invalid New Inbox Data!\n" + *json);
            return false;
        }
        // A message that does not read leaves the whole text unmerged, and so on the server.
        for (const auto& [uid, message] : incoming->Members()) {
            if (!message.IsObject()) {
                throw std::runtime_error("the message " + uid + " is not an object");
            }
        }
        // The messages are read into their own map first, so an exception while reading leaves
        // data.inbox as it was.
        Messages messages;
        base::JsonRead(*incoming, messages);
        for (auto& [uid, message] : messages) {
            // The local copy wins, claimed or not: a message claimed here is no longer held and comes in again.
            if (data.inbox->Contains(uid)) {
                continue;
            }
            data.inbox->Set(uid, std::move(message));
            base::Log::Info("--- Add <b><color=cyan>InboxData</color></b> : <b>{0}</b>", uid);
        }
        // Validate only logs, once per message, so a message with an invalid reward stays in the
        // inbox. Nothing here writes the file; the merged messages reach it with the next
        // successful Save.
        Validate();
        return true;
    } catch (const std::exception& failure) {
        base::Log::Warning(std::string("ERROR GETTING INBOX:") + failure.what());
        return false;
    }
}

void Inbox::Validate() {
    if (!data.inbox) {
        return;
    }
    for (auto& [uid, message] : *data.inbox) {
        bool reported = false;
        for (GameItem& reward : message.rewards) {
            if (!reward.IsValid() && !reported) {
                reported = true;
                base::Log::Warning("Invalid Inbox Reward Key:\n" + reward.key + "=" + base::EnumName(reward.type()));
            }
        }
    }
}

std::vector<Inbox::InboxItem> Inbox::GetData() const {
    std::vector<InboxItem> items;
    if (!data.inbox) {
        return items;
    }
    items.reserve(data.inbox->size());
    for (const auto& [uid, message] : *data.inbox) {
        items.push_back(message);
        // The map key replaces whatever uid the message itself carried, because DoClaim looks
        // messages up by that key.
        items.back().uid = uid;
    }
    // Oldest first; messages with equal creationTS keep their order in the inbox.
    std::ranges::stable_sort(items, {}, &InboxItem::creationTS);
    return items;
}

bool Inbox::DoClaim(std::string_view uid) {
    // A copy of the id stays valid after the erase below, even if the caller's view points into
    // the message.
    const std::string id(uid);
    try {
        InboxItem* found = data.inbox ? data.inbox->Find(id) : nullptr;
        base::Log::Info("{0}<color=yellow>Claim Inbox Reward:{1}", LOG_HEADER, id);
        if (found == nullptr) {
            throw std::runtime_error("the message is not in the inbox");
        }
        Game* game = Game::Instance();
        if (game == nullptr) {
            throw std::runtime_error("there is no profile to grant the rewards to");
        }
        // Moving the message out before the erase keeps its rewards at hand, both for the grant
        // and for putting it back if the save fails.
        InboxItem message = std::move(*found);
        data.inbox->Erase(id);
        // The message leaves the file before its rewards are granted: an inbox that cannot be saved would offer it
        // again at the next start, and pay it twice.
        if (!Save()) {
            data.inbox->Set(id, std::move(message));
            base::Log::Error("! Error claiming item:" + id + ":the inbox could not be saved");
            return false;
        }
        for (const GameItem& reward : message.rewards) {
            game->ItemAdd(reward, Analytics::ISOURCE_INBOX);
        }
        // The profile is saved once, after the last reward has been added.
        game->Save(false, true);
        return true;
    } catch (const std::exception& failure) {
        base::Log::Error("! Error claiming item:" + id + ":" + failure.what());
        if (data.inbox) {
            data.inbox->Erase(id);
        }
        return false;
    }
}

}  // namespace core
