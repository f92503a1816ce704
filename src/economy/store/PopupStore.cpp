#include "economy/store/PopupStore.h"

#include "engine/scene/Fields.h"
#include "engine/scene/Registry.h"

namespace core {

namespace {

const bool registered = engine::RegisterComponent<PopupStore>("PopupStore");

}  // namespace

void PopupStore::Show(std::function<void()> /*onClose*/) {}

void PopupStore::CreateStore() {}

void PopupStore::OpenFullStore() {}

void PopupStore::RefreshUI() {}

void PopupStore::OnPopupPanelButtonClick(const std::string& /*buttonTag*/, PopupButton* /*button*/) {}

void PopupStore::Bind(engine::Fields& fields) {
    Popup::Bind(fields);
}

}  // namespace core
