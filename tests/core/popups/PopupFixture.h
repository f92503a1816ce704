// The application core's world with the game's own popup templates and theme.
#pragma once

#include <cmath>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "core/audio/AudioManager.h"
#include "core/popups/Popup.h"
#include "core/popups/PopupButton.h"
#include "core/popups/PopupManager.h"
#include "engine/scene/Template.h"
#include "tests/core/CoreFixture.h"

namespace core::testing {

class PopupTest : public CoreTest {
protected:
    PopupTest() { MountKit(std::filesystem::path(SUNVARA_SOURCE_DIR) / "content" / "builtin"); }

    PopupManager& Manager() {
        if (PopupManager::Instance() == nullptr) {
            PopupManager::Initialize();
        }
        return *PopupManager::Instance();
    }

    // A popup from a small template of its own: no show clip of its own, so it takes the shared one.
    Popup& Plain(std::string name, bool enqueue = false, bool showOverPrevious = false) {
        Manager();
        AddContent("Popups/" + name + ".xml", fmt::format(R"(<object name="{}" anchor="stretch"><CanvasGroup/>)"
                                                          R"(<Popup enqueue="{}" showOverPrevious="{}"/></object>)",
                                                          name, enqueue, showOverPrevious));
        Popup* popup = PopupManager::CreatePopupFromName(name, true);
        EXPECT_NE(popup, nullptr) << name;
        return *popup;
    }

    static bool Shown(const Popup& popup) { return popup.GetObject().ActiveInHierarchy(); }
};

}  // namespace core::testing
