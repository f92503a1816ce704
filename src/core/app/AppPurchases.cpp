// App's purchase grant.
#include "core/app/App.h"

namespace core {

bool App::OnBuyIAP(std::string_view /*productId*/) {
    return false;
}

}  // namespace core
