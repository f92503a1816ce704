// What the driven tests ask of a session, in one place: a command whose failure fails the test (and lets it go on),
// the front popup, the visible texts and the buttons read from `screen`, and a picture written into a folder.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "base/Json.h"
#include "tools/drive/Session.h"

namespace drive::testing {

inline base::Json RunCommand(Session& session, const std::string& command) {
    base::Json answer = session.Execute(command);
    EXPECT_TRUE(answer.GetBool("ok")) << command << ": " << answer.GetString("error");
    return answer;
}

inline std::optional<std::string> FrontPopup(Session& session) {
    const base::Json screen = RunCommand(session, "screen");
    const base::Json& popup = screen["popup"];
    return popup.IsString() ? std::optional<std::string>(popup.AsString()) : std::nullopt;
}

// The front popup's name, or empty; the test fails when an error was logged since the last `screen`.
inline std::string FrontPopupWithoutErrors(Session& session) {
    const base::Json screen = RunCommand(session, "screen");
    EXPECT_TRUE(screen["errors"].Items().empty()) << screen["errors"].Dump();
    return screen["popup"].IsString() ? screen["popup"].AsString() : "";
}

// Whether one of the visible texts of a `screen` answer contains the words.
inline bool ScreenShows(const base::Json& screen, std::string_view text) {
    for (const base::Json& shown : screen["texts"].Items()) {
        if (shown.AsString().find(text) != std::string::npos) {
            return true;
        }
    }
    return false;
}

// The button of that name in a `screen` answer, or null.
inline const base::Json* ScreenButton(const base::Json& screen, std::string_view name) {
    for (const base::Json& button : screen["buttons"].Items()) {
        if (button.GetString("name") == name) {
            return &button;
        }
    }
    return nullptr;
}

inline bool ShowsText(Session& session, std::string_view text) {
    return ScreenShows(RunCommand(session, "screen"), text);
}

inline void ShotInto(Session& session, const std::filesystem::path& folder, std::string_view name) {
    RunCommand(session, "shot " + (folder / (std::string(name) + ".png")).string());
}

}  // namespace drive::testing
