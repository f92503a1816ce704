#include "home/runner/RunnerLibrary.h"

#include "base/Log.h"
#include "core/app/App.h"
#include "core/config/Constants.h"
#include "core/scenes/ScreenLoader.h"
#include "engine/scene/Registry.h"
#include "engine/ui/Button.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Text.h"
#include "home/banners/BannersUI.h"
#include "home/library/LibraryData.h"
#include "home/preview/BookPreviewCanvasUI.h"
#include "home/shelves/LibraryFooterUI.h"
#include "home/shelves/LibraryGroupUI.h"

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

void RunnerLibrary::Open(int bookID) {
    s_openBookKey = BookToPreview(bookID);
    ScreenLoader::Open(Constants::SCENE_LIBRARY, false);
}

void RunnerLibrary::OpenNoAds(std::optional<std::string> bookKey, bool manualFadeOut) {
    s_openBookKey = std::move(bookKey);
    ScreenLoader::Open(Constants::SCENE_LIBRARY, manualFadeOut);
}

void RunnerLibrary::CleanInstance() {
    s_openBookKey.reset();
    newBundlesLastCheck = 0;
}

RunnerLibrary::CharacterCards RunnerLibrary::GetCharacterCards(std::string_view) const {
    return {};
}
void RunnerLibrary::CalculateCharacterCards(std::string_view) {}
int RunnerLibrary::GetBookLastPlayedEpisode(std::string_view) {
    return 0;
}
bool RunnerLibrary::HasBookPlayerConfig(std::string_view) {
    return false;
}
bool RunnerLibrary::IsBookFinished(std::string_view) {
    return false;
}
std::string RunnerLibrary::GetLastPlayedBook() {
    return {};
}
bool RunnerLibrary::IsStorePageOpen() const {
    return false;
}
void RunnerLibrary::ShowfloatingButtons() {}
void RunnerLibrary::HideFloatingButtons() {}
LibraryFooterUI* RunnerLibrary::FooterUI() const {
    return nullptr;
}
BookPreviewCanvasUI* RunnerLibrary::Preview() const {
    return nullptr;
}
void RunnerLibrary::ShowHUB() {}
void RunnerLibrary::DeleteChilds(engine::Object&) {}
bool RunnerLibrary::OnClick(const CoreEvent&) {
    return true;
}
bool RunnerLibrary::OnEvent(const CoreEvent& event) {
    return Runner::OnEvent(event);
}
void RunnerLibrary::LookForNewBundles() {}
void RunnerLibrary::Bind(engine::Fields& fields) {
    Runner::Bind(fields);
    fields.Add("resumeImage", resumeImage)
        .Add("resumeLogo", resumeLogo)
        .Add("resumeText", resumeText)
        .Add("resumeTitle", resumeTitle)
        .Add("resumeTag", resumeTag)
        .Add("resumeButton", resumeButton)
        .Add("verticalGroup", verticalGroup)
        .Add("groupTemplate", groupTemplate)
        .Add("bannersRoot", bannersRoot)
        .Add("bannersGrid", bannersGrid)
        .Add("bannerTemplate", bannerTemplate)
        .Add("bookPreviewCanvas", bookPreviewCanvas)
        .Add("whitePanel", whitePanel)
        .Add("footerUI", footerUI)
        .Add("mobilePanel", mobilePanel)
        .Add("avatarRoot", avatarRoot)
        .Add("floatingButtons", floatingButtons)
        .Method("ShowHUB", [this] { ShowHUB(); });
}
void RunnerLibrary::Wake() {
    Runner::Wake();
}
void RunnerLibrary::Start() {
    Runner::Start();
}
void RunnerLibrary::Update() {}
void RunnerLibrary::OnPause(bool) {}
void RunnerLibrary::OnDestroy() {}

}  // namespace core
