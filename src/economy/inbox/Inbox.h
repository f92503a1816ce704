// The reward inbox: messages with rewards that the operators write for a player in the cloud database. The cloud
// backend fetches them and hands them here; the inbox keeps them in an enciphered file, lists them for the phone
// panel, counts them for the badge, and claims one by granting its rewards and deleting it.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Maps.h"
#include "core/profile/GameItem.h"
#include "engine/scene/Component.h"

namespace base {
class JsonFields;
}

namespace core {

class Inbox : public engine::Component {
public:
    struct InboxItem {
        // The operators' own; the game only logs it.
        std::string category;
        std::int64_t creationTS = 0;
        // Language code to text; the tile shows "en".
        std::map<std::string, std::string> text;
        std::vector<GameItem> rewards;
        // The operators' own; the game only logs it.
        std::int32_t status = 0;
        std::string uid;

        void Map(base::JsonFields& fields);
    };

    // Message id to message, in the order they were added.
    using Messages = base::OrderedMap<std::string, InboxItem>;

    // The file's root, and what the cloud hands over: {"inbox": {id: message}}.
    struct InboxData {
        std::optional<Messages> inbox = Messages();

        void Map(base::JsonFields& fields);
    };

    static constexpr std::string_view FILE_NAME = "inbox.dat";
    static constexpr std::string_view LEGACY_FILE_NAME = "inbox.json";
    // Where a file that cannot be read is moved before an empty inbox is written in its place.
    static constexpr std::string_view UNREADABLE_FILE = "inbox.unreadable";
    static constexpr std::string_view FOLDER = "Data";
    static constexpr std::string_view LOG_HEADER = "<b><color=cyan>INBOX MANAGER</color></b> ";

    // The inbox on the root object, or null.
    static Inbox* Instance();

    // Reads the file; false when there was none to read, after writing an empty inbox in its place.
    bool Load();
    // An empty inbox, not saved.
    void Reset();
    bool Save();
    // Merges messages from the cloud (the shape of the file); the caller saves. Messages already held, claimed or
    // not, keep their local copy. False, changing nothing, for a text without an inbox in it or with a message
    // that does not read.
    bool AddItems(const std::optional<std::string>& json);
    // Oldest first, with their ids filled in.
    std::vector<InboxItem> GetData() const;
    // Grants and deletes the message; false when it could not be claimed.
    bool DoClaim(std::string_view uid);

protected:
    void Wake() override;
    void OnDestroy() override;

private:
    bool LoadFromFile();
    // Logs the rewards whose key names no item; removes nothing.
    void Validate();

    InboxData data;
    // A stored file that could not be read, and could not be moved aside or had no pass phrase to read it with, is
    // never written over.
    bool keepStoredFile = false;
};

}  // namespace core
