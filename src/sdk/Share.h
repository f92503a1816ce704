// The system's share sheet: hands a text (a link to the game, say) to the apps the player picks from. Nothing comes
// back; whether the player went on to share it is theirs to know.
#pragma once

#include <string>

namespace sdk {

class Share {
public:
    virtual ~Share() = default;

    virtual void ShareText(std::string text) = 0;
};

}  // namespace sdk
