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

#include "core/profile/GameItem.h"
#include "engine/scene/Component.h"

namespace core {

class Inbox : public engine::Component {
public:
    struct InboxItem {
        std::string category;
        std::int64_t creationTS = 0;
        // Language code to text; the tile shows "en".
        std::map<std::string, std::string> text;
        std::vector<GameItem> rewards;
        std::int32_t status = 0;
        std::string uid;
    };

    struct InboxData {
        // Message id to message, in the order they were added.
        std::optional<std::vector<std::pair<std::string, InboxItem>>> inbox;
    };

    static constexpr std::string_view FILE_NAME = "inbox.dat";
    static constexpr std::string_view LEGACY_FILE_NAME = "inbox.json";
    static constexpr std::string_view FOLDER = "Data";
    static constexpr std::string_view LOG_HEADER = "<b><color=cyan>INBOX MANAGER</color></b> ";

    // The inbox on the root object, or null.
    static Inbox* Instance();

    bool Load();
    void Reset();
    bool Save();
    // Merges messages from the cloud (the shape of the file); the caller saves.
    bool AddItems(const std::optional<std::string>& json);
    // Oldest first, with their ids filled in.
    std::vector<InboxItem> GetData() const;
    // Grants and deletes the message; false when it could not be claimed.
    bool DoClaim(std::string_view uid);

protected:
    void Wake() override;

private:
    InboxData data;
};

}  // namespace core
