#include "home/runner/RunnerLibrary.h"

#include "base/Log.h"
#include "core/app/App.h"
#include "core/config/Constants.h"
#include "core/scenes/ScreenLoader.h"
#include "engine/scene/Registry.h"
#include "home/library/LibraryData.h"

namespace core {

namespace {

const bool registered = engine::RegisterComponent<RunnerLibrary>("RunnerLibrary");

// The key of the book to preview, when it has released episodes left to play.
std::optional<std::string> BookToPreview(int bookID) {
    try {
        const LibraryData* library = App::Library();
        const LibraryData::BookPtr book = library != nullptr ? library->GetBookByID(bookID) : nullptr;
        if (book != nullptr && !book->key.empty() && book->currentEpisode < book->episodes) {
            return book->key;
        }
    } catch (const std::exception& exception) {
        base::Log::Warning(std::string("RunnerLibrary.Open: ") + exception.what());
    }
    return std::nullopt;
}

}  // namespace

RunnerLibrary* RunnerLibrary::GetInstance() {
    return App::Runner<RunnerLibrary>();
}

std::optional<std::string>& RunnerLibrary::PreviewOnArrival() {
    static std::optional<std::string> book;
    return book;
}

void RunnerLibrary::Open(int bookID) {
    PreviewOnArrival() = BookToPreview(bookID);
    ScreenLoader::Open(Constants::SCENE_LIBRARY, false);
}

void RunnerLibrary::OpenHomePage(bool manualFadeOut) {
    PreviewOnArrival().reset();
    ScreenLoader::Open(Constants::SCENE_LIBRARY, manualFadeOut);
}

}  // namespace core
