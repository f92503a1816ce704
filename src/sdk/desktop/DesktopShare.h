// The share sheet on the desktop: a simulation sheet that shows the text or the file a phone would hand to other
// apps, and can copy the text, or the file's path, to the clipboard, the one app every desktop has.
#pragma once

#include <memory>
#include <string>

#include "sdk/Share.h"

namespace sdk::desktop {

class DesktopShare final : public sdk::Share {
public:
    static constexpr int COPY = 0;
    static constexpr int CLOSE = 1;

    void ShareText(std::string text) override;
    void ShareFile(std::filesystem::path file) override;
};

std::unique_ptr<sdk::Share> MakeDesktopShare();

}  // namespace sdk::desktop
