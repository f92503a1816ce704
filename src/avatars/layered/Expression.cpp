/*
 * Dresses one face from the player's choices. EnableExpression groups the layers by section and
 * shows one item in each group, then clears the lipstick layers and shows one of them again by
 * mouth shape. The lips need that second pass because they depend on two choices: the lipstick
 * picks the layer, the mouth picks the picture within it.
 */
#include "avatars/layered/Expression.h"

#include <algorithm>

#include "avatars/layered/CharacterUtils.h"
#include "avatars/layered/LayerSorting.h"
#include "avatars/layered/WardrobeChoices.h"
#include "avatars/skeletal/AvatarPlayer.h"
#include "engine/scene/Object.h"
#include "engine/ui/Image.h"

namespace core {

namespace {

constexpr std::string_view FIRST_MOUTH = "1";

// The layers of one face part: those whose first picture belongs to the same section, in the order of the first.
std::vector<std::vector<Layer*>> GroupsBySection(std::vector<Layer>& layers) {
    std::vector<std::vector<Layer*>> groups;
    // The groups point into the given vector, so they are good only while no layer is added,
    // removed or sorted.
    for (Layer& layer : layers) {
        auto group = std::find_if(groups.begin(), groups.end(), [&layer](const std::vector<Layer*>& g) {
            // A group is made together with its first layer, so front() is valid here and in
            // ShowChosenItem.
            return g.front()->Section() == layer.Section();
        });
        if (group == groups.end()) {
            groups.push_back({&layer});
        } else {
            group->push_back(&layer);
        }
    }
    return groups;
}

// Without a chosen number the group keeps its state. Otherwise its layers are all cleared before
// one is shown: with items 1, 2 and 3 and choice 2, all three go off and the second is enabled.
void ShowChosenItem(const std::vector<Layer*>& group) {
    const ClosetSection section = group.front()->Section();
    const auto chosen = WardrobeChoices::Integer(AvatarPlayer::Choice(section));
    if (!chosen) {
        return;
    }
    const auto target =
        std::find_if(group.begin(), group.end(), [&chosen](const Layer* layer) { return layer->Index() == *chosen; });
    for (Layer* layer : group) {
        layer->DisableLayer();
    }
    if (target != group.end()) {
        (*target)->EnableLayer();
    } else {
        // No layer starts with the chosen item, so the first layer stands in under its own item
        // number. EnableLayer would test its pictures against the player's choice instead.
        group.front()->EnableIndividualLayer(section, group.front()->Index(), "-1");
    }
}

}  // namespace

void Expression::EnableExpression() {
    for (const std::vector<Layer*>& group : GroupsBySection(_layers)) {
        ShowChosenItem(group);
    }
    // Lipstick layers formed a group in the pass above too, so what it showed on the lips is
    // cleared here first.
    std::vector<Layer*> lips;
    for (Layer& layer : _layers) {
        if (layer.Section() == ClosetSection::lipstick) {
            layer.DisableLayer();
            lips.push_back(&layer);
        }
    }
    const auto lipstick = WardrobeChoices::Integer(AvatarPlayer::Choice(ClosetSection::lipstick));
    if (!lipstick || lips.empty()) {
        return;
    }
    const auto chosen =
        std::find_if(lips.begin(), lips.end(), [&lipstick](const Layer* layer) { return layer->Index() == *lipstick; });
    if (chosen != lips.end()) {
        (*chosen)->EnableMouth(AvatarPlayer::Choice(ClosetSection::mouth));
    } else {
        lips.front()->EnableMouth(FIRST_MOUTH);
    }
}

void Expression::DisableExpression() {
    for (Layer& layer : _layers) {
        layer.DisableLayer();
    }
}

void Expression::AddImage(std::string_view layerName, std::string_view imageName, std::string_view imagePath,
                          engine::Vec2 position, engine::Object& parent, std::string_view folder,
                          const PhotoshopToCharacterConfig& config) {
    const SpriteDataPtr held =
        CharacterUtils::AddToLayers(_layers, layerName, imageName, imagePath, position, parent, folder, config);
    // A record comes back only for a picture the layer held already; a new one was placed when its
    // object was created.
    if (held && held->Image) {
        held->Image->GetTransform().SetAnchoredPosition(position);
    }
}

void Expression::Update(const PhotoshopToCharacterConfig& config) {
    UpdateAndSort(_layers, config);
}

}  // namespace core
