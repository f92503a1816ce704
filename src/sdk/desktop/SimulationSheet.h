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

}  // namespace sdk::desktop
