// What a phone would show above the game (an ad, a purchase sheet, an account picker, a support page) is, on the
// desktop, a plain sheet that says what it simulates and offers each outcome as a button. The sheet lies above
// every canvas and popup, survives scene loads, and calls back once, on a later frame, with the chosen outcome.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace sdk::desktop {

struct SheetRequest {
    // "Simulated ad", "Simulated sign-in", ...
    std::string title;
    std::string body;
    // One button each, top to bottom; the index of the tapped one is handed back.
    std::vector<std::string> outcomes;
};

// Shows the sheet; a second sheet waits until the first has been answered.
void ShowSimulationSheet(SheetRequest request, std::function<void(int outcome)> chosen);
// Whether a sheet is showing now (an ad covering the game, say).
bool IsSimulationSheetShowing();

// The sheet showing now, or null: for tests and tools that answer it without tapping.
const SheetRequest* ShownSimulationSheet();
// Answers the sheet showing now as a tap on that outcome would; false when none shows or the outcome is not one.
bool AnswerSimulationSheet(int outcome);

}  // namespace sdk::desktop
