#include "home/banners/BannersUI.h"

namespace core {

bool BannersUI::Init(const Banners::Banner&) {
    return false;
}
void BannersUI::Bind(engine::Fields& fields) {
    engine::Component::Bind(fields);
}

}  // namespace core
