/*
 * Reads an exported artwork description into plain structs and looks up pictures in it. FromJson
 * parses the text, brings a skin list into the object form that the Map methods expect, and then
 * lets them fill the members.
 */
#include "avatars/layered/PhotoshopToCharacter.h"

#include "base/Json.h"
#include "base/JsonFields.h"

namespace core {

void PhotoshopToCharacter::Skeleton::Map(base::JsonFields& fields) {
    fields("images", images);
}

void PhotoshopToCharacter::Slot::Map(base::JsonFields& fields) {
    fields("name", name)("bone", bone)("attachment", attachment);
}

void PhotoshopToCharacter::SkinElement::Map(base::JsonFields& fields) {
    fields("name", name)("x", x)("y", y)("width", width)("height", height);
}

void PhotoshopToCharacter::Map(base::JsonFields& fields) {
    fields("skeleton", skeleton)("slots", slots)("skins", skins);
}

// Answers null alike for an unknown skin, an unknown slot and a slot with no pictures. The slot's
// default attachment is not consulted. The pointer refers into skins, so it must not be used after
// skins changes or this object is gone.
const PhotoshopToCharacter::SkinElement* PhotoshopToCharacter::GetSkinElement(std::string_view skin,
                                                                              std::string_view slot) const {
    const SlotAttachments* slots = skins.Find(skin);
    const Attachments* attachments = slots != nullptr ? slots->Find(slot) : nullptr;
    if (attachments == nullptr || attachments->empty()) {
        return nullptr;
    }
    return &attachments->begin()->second;
}

std::optional<PhotoshopToCharacter> PhotoshopToCharacter::FromJson(std::string_view text) {
    auto json = base::ParseJsonOrLog(text, "the layered artwork's description");
    if (!json) {
        return std::nullopt;
    }
    if (!json->IsObject()) {
        base::ReportWrongKind("the layered artwork's description");
        return std::nullopt;
    }
    // The skeleton runtime lists its skins as [{"name": skin, "attachments": {slot: {...}}}]; read that form too.
    if (const base::Json* listed = json->Find("skins"); listed != nullptr && listed->IsArray()) {
        // [{"name": "hair", "attachments": {"back": {...}}}] becomes {"hair": {"back": {...}}}.
        // The result is built apart because the loop is still reading the old list inside json;
        // replacing "skins" before the loop ends would pull that list away.
        base::Json skins = base::Json::Object();
        for (const base::Json& skin : listed->Items()) {
            skins.Set(skin.GetString("name"), skin["attachments"]);
        }
        json->Set("skins", std::move(skins));
    }
    return base::FromJson<PhotoshopToCharacter>(*json);
}

}  // namespace core
