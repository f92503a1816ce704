// The system's share sheet: hands a text (a link to the game, say) or a file (a photo) to the apps the player picks
// from. Nothing comes back; whether the player went on to share it is theirs to know.
#pragma once

#include <filesystem>
#include <string>

namespace sdk {

class Share {
public:
    virtual ~Share() = default;

    virtual void ShareText(std::string text) = 0;
    // The file must stay where it is until the next share: the apps read it after the call.
    virtual void ShareFile(std::filesystem::path file) = 0;
};

}  // namespace sdk
