#include "home/preview/BookPreviewCanvasUI.h"

#include "engine/scene/Registry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Text.h"
#include "home/preview/EpisodePreview.h"
#include "home/shelves/LibraryFooterUI.h"

namespace core {

namespace {
const bool registered = engine::RegisterComponent<BookPreviewCanvasUI>("BookPreviewCanvasUI");
}

void BookPreviewCanvasUI::Open(const std::string&) {}
void BookPreviewCanvasUI::PrepareOpen(const std::string&) {}
void BookPreviewCanvasUI::OpenPreview(const std::string&) {}
void BookPreviewCanvasUI::QueryOpen(const std::string&, const std::string&) {}
void BookPreviewCanvasUI::PlayButton() {}
void BookPreviewCanvasUI::OnEvent(const std::string&) {}
void BookPreviewCanvasUI::UpdateStatus() {}
void BookPreviewCanvasUI::UpdateStatusReset() {}
void BookPreviewCanvasUI::AnimateAndUpdateUI() {}
void BookPreviewCanvasUI::OnClickFooter(const std::string&) {}
void BookPreviewCanvasUI::AnimateRoot(const std::string&) {}
void BookPreviewCanvasUI::Close() {}
void BookPreviewCanvasUI::Hide() {}
void BookPreviewCanvasUI::OnOpenCloset() {}
void BookPreviewCanvasUI::OnOpenCharacters() {}
void BookPreviewCanvasUI::ToggleUIVisibility(bool) {}
void BookPreviewCanvasUI::ShowShareReward() {}
void BookPreviewCanvasUI::UpdateNewMarkItems() {}
bool BookPreviewCanvasUI::IsStorePageOpen() const {
    return false;
}
bool BookPreviewCanvasUI::IsCharacterPageOpen() const {
    return false;
}
void BookPreviewCanvasUI::ClearCache() {}
void BookPreviewCanvasUI::ClearCacheAndInstances() {}
void BookPreviewCanvasUI::CheckScroll(float) {}
void BookPreviewCanvasUI::Bind(engine::Fields& fields) {
    engine::Component::Bind(fields);
}
void BookPreviewCanvasUI::Wake() {}
void BookPreviewCanvasUI::OnDestroy() {}

}  // namespace core
