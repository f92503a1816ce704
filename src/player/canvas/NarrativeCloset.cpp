// The story's wardrobe, outfit and item-shop commands and the functions that read the player's outfit.
#include "player/canvas/NarrativeCanvas.h"

namespace core {

void NarrativeCanvas::Command_Closet(const Words&, Completion onComplete) {
    onComplete();
}
void NarrativeCanvas::Command_PlayerDress(const Words&, Completion onComplete) {
    onComplete();
}
void NarrativeCanvas::Command_TryOutfit(const Words&, Completion onComplete) {
    onComplete();
}
void NarrativeCanvas::Command_TryOutfitZoom(const Words&, Completion onComplete) {
    onComplete();
}
void NarrativeCanvas::Command_TryOutfitEnd(const Words&, Completion onComplete) {
    onComplete();
}
void NarrativeCanvas::Command_DressUsed(const Words&, Completion onComplete) {
    onComplete();
}
void NarrativeCanvas::Command_ItemShop(const OptionalWords&) {}
dialogue::Datum NarrativeCanvas::Function_PremiumOutfit(dialogue::Arguments) {
    return dialogue::Datum(false);
}
dialogue::Datum NarrativeCanvas::Function_GetPlayerEyeColour(dialogue::Arguments) {
    return dialogue::Datum(std::string());
}
dialogue::Datum NarrativeCanvas::Function_GetPlayerDressColour(dialogue::Arguments) {
    return dialogue::Datum(std::string());
}
int NarrativeCanvas::GetTryOutfitPrice() {
    return 0;
}
bool NarrativeCanvas::ApplyTryOutfit(int) {
    return false;
}
std::string NarrativeCanvas::GetClosetProperty(std::string_view, std::string_view) {
    return {};
}
void NarrativeCanvas::ItemShopTransition(bool, float) {}

}  // namespace core
