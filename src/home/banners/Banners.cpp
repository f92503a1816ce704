#include "home/banners/Banners.h"

namespace core {

void Banners::Banner::Map(base::JsonFields&) {}
std::vector<Banners::Banner> Banners::GetActiveBanners() {
    return {};
}

}  // namespace core
