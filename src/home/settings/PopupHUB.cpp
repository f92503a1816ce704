#include "home/settings/PopupHUB.h"

namespace core {

PopupHUB* PopupHUB::Show(std::function<void()>) {
    return nullptr;
}

}  // namespace core
