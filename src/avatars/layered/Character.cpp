// The run-time switching of a layered character: bodies, expressions, outfits, outfit sets, overlays and the hide
// rules. The import's operations are in CharacterImport.cpp, the model's file in CharacterModel.cpp.
#include "avatars/layered/Character.h"

#include <algorithm>

#include "avatars/layered/WardrobeChoices.h"
#include "base/Log.h"
#include "base/Text.h"
#include "engine/scene/Object.h"
#include "engine/ui/Image.h"

namespace core {

namespace {

// SetHair is given no body type and passes this one. It is used only when no tinted hair matches
// and SetOutfitWithTint falls back on SetIndividualClosetSection.
constexpr std::string_view EVERY_BODY_TYPE = "-1";

// A "section.number" text split at its dot: the section an exact name gives, and the number. Nothing when the
// text is not of that form.
struct SectionItem {
    ClosetSection section;
    int number;
};
std::optional<SectionItem> ReadSectionItem(std::string_view text) {
    const std::vector<std::string> parts = base::Split(text, '.');
    // "hair.2" gives the hair section and 2, while "hair" and "hair.2.1" give nothing because they
    // do not split into exactly two parts.
    if (parts.size() != 2) {
        return std::nullopt;
    }
    const auto section = base::EnumFromName<ClosetSection>(parts[0]);
    const auto number = WardrobeChoices::Integer(parts[1]);
    if (!section || !number) {
        return std::nullopt;
    }
    return SectionItem{*section, *number};
}

bool Matches(const SpriteData& sprite, const SectionItem& item) {
    return sprite.ClosetSection == item.section && sprite.ClosetSectionIndex == item.number;
}

bool HoldsPicture(const engine::ui::Image& image) {
    return static_cast<bool>(image.GetSprite());
}

}  // namespace

// The pointers lead into _outfits, so use them before that list changes. They keep its order,
// which matters to the callers that take the first one as their fallback.
std::vector<Outfit*> Character::OutfitsOf(ClosetSection closetSection) {
    std::vector<Outfit*> found;
    for (Outfit& outfit : _outfits) {
        if (outfit.Section() == closetSection) found.push_back(&outfit);
    }
    return found;
}

void Character::SetBody(std::string_view skinTone) {
    EnsureModel();
    if (_skins.empty()) {
        base::Log::Warning("Character " + GetObject().Name() + " has no skin to show");
        return;
    }
    auto skin = std::find_if(_skins.begin(), _skins.end(), [skinTone](const Skin& s) { return s._name == skinTone; });
    // An unknown skin tone shows the first skin, so a character with any skins is not left without
    // a body.
    if (skin == _skins.end()) {
        skin = _skins.begin();
    }
    for (Skin& each : _skins) {
        each.DisableSkin();
    }
    skin->EnableSkin();
}

void Character::SetExpression(std::string_view skinTone, AvatarExpresion avatarExpression) {
    EnsureModel();
    const std::string wanted = base::ToLower(base::EnumName(avatarExpression));
    // Expressions are kept in two places: inside each skin, and in a list shared by all skins. The
    // first follows both the skin tone and the name, the second the name alone. Unlike SetBody
    // there is no fallback, so an unknown skin tone switches the expression off in every skin.
    for (Skin& skin : _skins) {
        if (skin._name == skinTone) {
            skin.EnableExpression(wanted, GetObject().Name());
        } else {
            skin.DisableExpression();
        }
    }
    for (Expression& expression : _expressions) {
        if (expression._name == wanted) {
            expression.EnableExpression();
        } else {
            expression.DisableExpression();
        }
    }
}

void Character::SetHair(std::string_view hairIndex, std::string_view tint) {
    // A hair index that is not a whole number leaves the present hair as it is.
    if (const auto number = WardrobeChoices::Integer(hairIndex)) {
        SetOutfitWithTint(ClosetSection::hair, *number, tint, EVERY_BODY_TYPE);
    }
}

void Character::SetOutfitWithTint(ClosetSection closetSection, int index, std::string_view tint,
                                  std::string_view bodyType) {
    EnsureModel();
    const std::vector<Outfit*> candidates = OutfitsOf(closetSection);
    const auto match = std::find_if(candidates.begin(), candidates.end(), [&](const Outfit* outfit) {
        // The tint is the second part of the outfit's name between underscores: "hair_red" matches
        // the tint "red". Names without an underscore cannot match and are left to the fallback
        // below.
        const std::vector<std::string> parts = base::Split(outfit->_name, '_');
        return outfit->ExistOutfit(closetSection, index) && parts.size() >= 2 && parts[1] == tint;
    });
    for (Outfit* outfit : candidates) {
        outfit->DisableOutfit();
    }
    if (match != candidates.end()) {
        (*match)->EnableOutfit();
        return;
    }
    // No outfit has both the number and the tint, so the section's first outfit is shown by its
    // number, whatever its tint. With no outfits at all the number is 1.
    const int number = candidates.empty() ? 1 : candidates.front()->Index();
    SetIndividualClosetSection(closetSection, std::to_string(number), bodyType);
}

void Character::SetIndividualClosetSection(ClosetSection closetSection, std::string_view closetIndex,
                                           std::string_view bodyType) {
    EnsureModel();
    // NOTHING is read as item 0. Other text that is not a number returns before anything is
    // switched off, so a bad index keeps what is worn.
    const auto number =
        closetIndex == WardrobeChoices::NOTHING ? std::optional<int>(0) : WardrobeChoices::Integer(closetIndex);
    if (!number) {
        base::Log::Warning("Outfit " + ClosetSectionName(closetSection) + "." + std::string(closetIndex) +
                           " don't exist.");
        return;
    }
    // The hide rules are undone before the outfits change and applied again at the end to the new
    // records. Without this step, pictures hidden for an outfit just taken off would stay hidden.
    ResetClosetSections();
    const std::vector<Outfit*> outfits = OutfitsOf(closetSection);
    // Every outfit of the section goes off before one goes on, because several entries may share
    // the section and the old choice may be any of them.
    for (Outfit* outfit : outfits) {
        outfit->DisableOutfit();
    }
    for (Outfit* outfit : outfits) {
        AddEnableSprite(outfit->EnableIndividualOutfit(closetSection, *number, bodyType));
    }
    UpdateClosetSections();
}

void Character::SetDress(ClosetSection closetSection, std::string_view closetIndex, std::string_view bodyType) {
    EnsureModel();
    // The sets taken off lose their records too, so that the hide rules see only the set being put on.
    for (const ClosetSection set : OutfitSets()) {
        for (Outfit* outfit : OutfitsOf(set)) outfit->DisableOutfit();
        std::erase_if(_enableSpriteData, [set](const SpriteDataPtr& sprite) { return sprite->ClosetSection == set; });
    }
    std::optional<ClosetSection> section = closetSection;
    std::string item(closetIndex);
    if (const std::vector<std::string> parts = base::Split(closetIndex, '.');
        base::Contains(closetIndex, ".") && parts.size() == 2) {
        // Another section's item, such as "daywear.2". A prefix that names no section finds no outfit.
        section = base::EnumFromName<ClosetSection>(parts[0]);
        item = parts[1];
    }
    // SetDress(swimwear, "daywear.2") arrives here with the section daywear and the item "2". The
    // section, the number and a matching outfit are all needed; if one is missing, the fallback
    // below is shown.
    const auto number = WardrobeChoices::Integer(item);
    // The set is recorded as worn before it is shown: recording drops the records of the set worn so far, which
    // would otherwise take those just loaded when the same set is put on again.
    if (section && number && HasOutfit(*section, *number)) {
        ChangeDress(*section);
        SetIndividualClosetSection(*section, item, bodyType);
        return;
    }
    // The fallback is the first configured outfit set that has artwork, else daywear 0.
    ClosetSection fallback = ClosetSection::daywear;
    int fallbackIndex = 0;
    for (const ClosetSection set : OutfitSets()) {
        if (const std::vector<Outfit*> outfits = OutfitsOf(set); !outfits.empty()) {
            fallback = set;
            // The first outfit's own number is used, since a set need not start at 0 or 1: outfits
            // numbered 3 and 4 give 3.
            fallbackIndex = outfits.front()->Index();
            break;
        }
    }
    const ClosetSection requested = section.value_or(closetSection);
    // The requested section is recorded as worn, even when the fallback shown is another. Records
    // of a fallback taken from OutfitSets are still dropped, by the loop at the start of the next
    // SetDress.
    ChangeDress(requested);
    SetIndividualClosetSection(fallback, std::to_string(fallbackIndex), bodyType);
    base::Log::Warning("! Not found dress: " + ClosetSectionName(requested) + "." +
                       (section ? item : std::string(closetIndex)) + "\nCharacter: " + GetObject().Name());
}

std::vector<ClosetSection> Character::OutfitSets() const {
    std::vector<ClosetSection> sets;
    // Without a configuration the list is empty. SetDress then takes off no other set and its
    // fallback is daywear 0.
    if (_config) {
        for (const auto& dress : _config->CharacterStructure.OutfitData.Dress) sets.push_back(dress.ClosetSection);
    }
    return sets;
}

bool Character::HasOutfit(ClosetSection closetSection, int closetIndex) {
    const std::vector<Outfit*> outfits = OutfitsOf(closetSection);
    // Only the number is compared. An outfit counts as present even if it has no picture for the
    // body type asked for.
    return std::any_of(outfits.begin(), outfits.end(),
                       [closetIndex](const Outfit* outfit) { return outfit->Index() == closetIndex; });
}

void Character::ChangeDress(ClosetSection newDress) {
    const ClosetSection worn = _currentDress;
    std::erase_if(_enableSpriteData, [worn](const SpriteDataPtr& sprite) { return sprite->ClosetSection == worn; });
    _currentDress = newDress;
}

void Character::AddEnableSprite(const SpriteList& spriteDatas) {
    // Old records are dropped by the sections found in the new list, so each of those sections is
    // replaced as a whole. An empty list drops nothing and adds nothing.
    std::erase_if(_enableSpriteData, [&spriteDatas](const SpriteDataPtr& held) {
        return std::any_of(spriteDatas.begin(), spriteDatas.end(), [&held](const SpriteDataPtr& sprite) {
            return sprite->ClosetSection == held->ClosetSection;
        });
    });
    _enableSpriteData.insert(_enableSpriteData.end(), spriteDatas.begin(), spriteDatas.end());
}

void Character::UpdateClosetSections() {
    if (!_config) {
        return;
    }
    // Each rule names a trigger and the items that give way to it. With the trigger "daywear.2"
    // and the item "hair.1", the hair pictures move only while both are among the enabled sprites.
    // The rules run in configuration order, and a later one sees the sibling order the earlier
    // ones left.
    for (const auto& rule : _config->HideLayers) {
        const auto trigger = ReadSectionItem(rule.Dress);
        if (!trigger) {
            base::Log::Warning("Character " + GetObject().Name() + ": the hide rule of \"" + rule.Dress +
                               "\" names no section and number");
            continue;
        }
        std::vector<SectionItem> props;
        for (const std::string& prop : rule.HideProps) {
            // An item that cannot be read is skipped without a warning, and the rest of the rule
            // still applies.
            if (const auto item = ReadSectionItem(prop)) props.push_back(*item);
        }
        std::vector<const SpriteData*> triggers;
        SpriteList hidden;
        for (const SpriteDataPtr& sprite : _enableSpriteData) {
            if (!Matches(*sprite, *trigger)) {
                continue;
            }
            triggers.push_back(sprite.get());
            // The search runs once for each trigger sprite, so with two trigger sprites the same
            // picture is listed twice. The check against _modifiedSpriteDatas below still moves it
            // only once.
            for (const SpriteDataPtr& candidate : _enableSpriteData) {
                if (std::any_of(props.begin(), props.end(),
                                [&candidate](const SectionItem& item) { return Matches(*candidate, item); })) {
                    hidden.push_back(candidate);
                }
            }
        }
        // The first trigger that has an image sets the place for all the hidden pictures. With no
        // such image, or nothing to hide, the rule has no effect.
        const auto placed = std::find_if(triggers.begin(), triggers.end(),
                                         [](const SpriteData* sprite) { return static_cast<bool>(sprite->Image); });
        if (placed == triggers.end() || hidden.empty()) {
            continue;
        }
        // Behind the trigger, and never before the first image.
        const int position =
            std::max(0, (*placed)->Image->GetObject().SiblingIndex() - static_cast<int>(hidden.size()));
        // A trigger at sibling index 7 with two hidden entries gives position 5; a trigger at
        // index 1 gives 0 instead of -1. Siblings with a lower index are drawn first, and so
        // appear behind.
        for (const SpriteDataPtr& sprite : hidden) {
            // A picture already moved by an earlier rule is left alone. Moving it again would
            // overwrite OriginalSibling with a place that is not its own.
            const bool moved = std::find(_modifiedSpriteDatas.begin(), _modifiedSpriteDatas.end(), sprite) !=
                               _modifiedSpriteDatas.end();
            if (moved || !sprite->Image) {
                continue;
            }
            engine::Object& object = sprite->Image->GetObject();
            // The index has to be read before the move, since ResetClosetSections puts the picture
            // back by it.
            sprite->OriginalSibling = object.SiblingIndex();
            object.SetSiblingIndex(position);
            // Only a picture with "hide" in its name is switched off; the others are just moved
            // behind the trigger and may still show around it.
            if (base::Contains(sprite->Name, "hide")) {
                sprite->Image->SetEnabled(false);
            }
            _modifiedSpriteDatas.push_back(sprite);
        }
    }
}

void Character::ResetClosetSections() {
    // Moves are undone last first, because each stored index was read with the earlier moves in
    // place. Say A went from 4 to 2, then B from 6 to 2: putting B back at 6 and then A at 4
    // restores both, while the other way round leaves A at 3.
    for (auto sprite = _modifiedSpriteDatas.rbegin(); sprite != _modifiedSpriteDatas.rend(); ++sprite) {
        engine::ui::Image* image = (*sprite)->Image.Get();
        if (image == nullptr) {
            continue;
        }
        image->GetObject().SetSiblingIndex((*sprite)->OriginalSibling);
        // A picture cleared since it was hidden stays off.
        if (HoldsPicture(*image)) {
            image->SetEnabled(true);
        }
    }
    _modifiedSpriteDatas.clear();
}

void Character::SetOverlay(std::string_view key) {
    EnsureModel();
    for (Outfit* outfit : OutfitsOf(ClosetSection::overlay)) {
        // The search ends at the first outfit that accepts the key. Other overlay outfits are not
        // switched off here; DisableOverlays does that.
        if (outfit->EnableOverlay(key)) {
            return;
        }
    }
    base::Log::Warning("Failed to find overlay(" + std::string(key) + ")");
}

void Character::DisableOverlays() {
    EnsureModel();
    for (Outfit* outfit : OutfitsOf(ClosetSection::overlay)) {
        outfit->DisableOutfit();
    }
}

void Character::HideClosetSections(ClosetSection newDress, std::string_view closetIndex,
                                   const HiddenParts& propsHiddenParts) {
    EnsureModel();
    const std::vector<std::string>* hidden =
        propsHiddenParts.Find(ClosetSectionName(newDress) + "." + std::string(closetIndex));
    if (hidden == nullptr) {
        return;
    }
    for (const std::string& name : *hidden) {
        // The same lists name the skeletal avatar's parts ("earring"), which a layered character has no section
        // for.
        if (const auto section = base::EnumFromName<ClosetSection>(name)) {
            // These outfits are not entered in _modifiedSpriteDatas, so ResetClosetSections does
            // not bring them back. They stay off until their section is set again.
            for (Outfit* outfit : OutfitsOf(*section)) outfit->DisableOutfit();
        }
    }
}

}  // namespace core
