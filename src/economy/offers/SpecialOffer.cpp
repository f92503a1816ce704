#include "economy/offers/SpecialOffer.h"

namespace core {

void SpecialOffer::LoadJson(std::string_view /*json*/) {}
bool SpecialOffer::IsActive() {
    return false;
}
bool SpecialOffer::IsValid(const Item& /*item*/) {
    return false;
}
void SpecialOffer::SelectOffer() {}
void SpecialOffer::LoadSelected() {}
void SpecialOffer::CleanSelected() {}
bool SpecialOffer::AlreadyPurchased(std::string_view /*name*/) {
    return false;
}
bool SpecialOffer::AlreadySelected(std::string_view /*name*/) {
    return false;
}
bool SpecialOffer::ContainsName(std::string_view /*name*/) {
    return false;
}
SpecialOffer::Item SpecialOffer::Find(std::string_view /*productId*/) {
    return nullptr;
}
SpecialOffer::Item SpecialOffer::GetActiveOffer() {
    return nullptr;
}
bool SpecialOffer::PopupSeen() {
    return false;
}
void SpecialOffer::CleanInstance() {}

}  // namespace core
