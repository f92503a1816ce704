// The home scene's runner. So far it only takes players back home: to the book's preview while the book has
// released episodes left to play, to the home page otherwise, or to the home page whatever the book.
//
//     RunnerLibrary::Open(NarrativeCanvas::sharedParams.bookID);
#pragma once

#include <optional>
#include <string>

#include "core/app/Runner.h"

namespace core {

class RunnerLibrary : public Runner {
public:
    // The home runner, or null outside the home scene.
    static RunnerLibrary* GetInstance();
    // Opens the home scene, asking for the book's preview when its current episode is below its released ones.
    static void Open(int bookID);
    // Opens the home scene on its home page, whatever preview an earlier visit asked for.
    static void OpenHomePage(bool manualFadeOut = false);

    // The book whose preview the home scene is to open on arrival; taken by the home scene.
    static std::optional<std::string>& PreviewOnArrival();
};

}  // namespace core
