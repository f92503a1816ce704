// The game's core with its reward inbox, over the cloud fakes: messages written as the operators write them, the
// inbox's file read back deciphered, and the profile's balances.
#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "base/Files.h"
#include "base/Json.h"
#include "core/app/Runner.h"
#include "core/crypto/Encrypter.h"
#include "economy/inbox/Inbox.h"
#include "tests/services/cloud/CloudFixture.h"

namespace core::testing {

// The home's runner, as far as the inbox talks to it: the events it hears.
class ListeningRunner : public Runner {
public:
    bool OnEvent(const CoreEvent& event) override {
        heard.push_back(event.eventName + " " + event.eventCode);
        return true;
    }
    std::vector<std::string> heard;
};

class InboxTest : public CloudTest {
protected:
    // One message as the operators write it; an empty text leaves the texts out.
    static std::string Message(std::string_view uid, std::int64_t stamp, std::string_view rewards,
                               std::string_view english = "Thank you for playing!") {
        const std::string texts = english.empty() ? R"({"es": "Gracias"})" : fmt::format(R"({{"en": "{}"}})", english);
        return fmt::format(R"("{}": {{"category": "gift", "creationTS": {}, "text": {}, "rewards": {}, "status": 1}})",
                           uid, stamp, texts, rewards);
    }
    // The shape the cloud hands over: {"inbox": {...}} of the messages.
    static std::string Wrapped(std::initializer_list<std::string> messages) {
        std::string members;
        for (const std::string& message : messages) {
            members += (members.empty() ? "" : ",") + message;
        }
        return R"({"inbox": {)" + members + "}}";
    }
    static constexpr std::string_view GEMS_50 = R"([{"key": "gems", "quantity": 50}])";

    Inbox& Box() { return *Inbox::Instance(); }
    std::filesystem::path File() const { return host.DataFolder() / "Data" / Inbox::FILE_NAME; }
    // The file's text deciphered and read, or null.
    base::Json Disk() const {
        const auto stored = base::ReadFile(File());
        const auto plain = stored ? Encrypter::Decipher(*stored, PHRASE) : std::nullopt;
        return plain ? base::Json::TryParse(*plain).value_or(base::Json()) : base::Json();
    }
    void WriteEnciphered(std::string_view plain) {
        ASSERT_TRUE(base::WriteFileAtomic(File(), Encrypter::EncryptRijndael(plain, PHRASE)));
    }
    std::vector<std::string> Uids() {
        std::vector<std::string> uids;
        for (const Inbox::InboxItem& item : Box().GetData()) {
            uids.push_back(item.uid);
        }
        return uids;
    }
};

}  // namespace core::testing
