// A small layered character built in code, with its pictures packed in one atlas of the book "sunvara_6" and a
// profile to hold the wardrobe choices it reads.
//
//   skins     tone1: body layer "body" (body type 1, body type 2), layer "arms" (skin);
//                    expressions idle (eyes 1, eyes 2, lips 1 with mouths 1, 2 and 10, lips 2 with mouth 1)
//                    and happy (eyes 1)
//             tone2: body layer "body"
//   tone-free idle (eyebrow 1), happy (eyebrow 1)
//   outfits   hair_black (hair 1), hair_blonde (hair 1), hair_red (hair 2), partywear1, daywear1, daywear2,
//             necklace1 (three pictures, one "hide"), necklace2, shoes1, overlay 2 (wet, sand)
//   config    outfit sets partywear then daywear; daywear.1 pushes necklace.1 behind it, partywear.1 necklace.2
//
// The picture "ghost" of necklace 2 is missing from the atlas.
#pragma once

#include <initializer_list>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "avatars/layered/Character.h"
#include "base/Files.h"
#include "core/app/App.h"
#include "core/profile/Game.h"
#include "engine/render/Image.h"
#include "engine/scene/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/SpriteLibrary.h"
#include "tests/core/CoreFixture.h"

namespace core::testing {

class LayeredTest : public CoreTest {
protected:
    static constexpr std::string_view BOOK = "sunvara_6";
    static constexpr std::string_view ATLAS = "books/booksdata/sunvara_6/avatars/photoshop/hero";

    LayeredTest() {
        App::SetBook(std::string(BOOK));
        AddContent("Data/savegame.json", R"({"library":{}})");
        engine::Object::Create("Profile").AddComponent<Game>();
    }

    // A record for a new image under the character, its path in the fixture's atlas.
    SpriteDataPtr Picture(std::string name, ClosetSection section, int index = 0, int bodyType = -1) {
        engine::Object& object = engine::Object::Create(name, &heroObject);
        auto& image = object.AddComponent<engine::ui::Image>();
        image.SetEnabled(false);
        auto sprite = std::make_shared<SpriteData>();
        sprite->Name = name;
        sprite->Path = "hero/" + name;
        sprite->Image = &image;
        sprite->ClosetSection = section;
        sprite->ClosetSectionIndex = index;
        sprite->BodyType = bodyType;
        pictures.push_back(name);
        return sprite;
    }
    static Layer MakeLayer(std::string name, std::initializer_list<SpriteDataPtr> sprites) {
        return Layer{std::move(name), SpriteList(sprites)};
    }
    Outfit OneLayerOutfit(std::string name, ClosetSection section, int index,
                          std::initializer_list<std::string> pictureNames) {
        Layer layer{name, {}};
        for (const std::string& picture : pictureNames) layer._spriteDatas.push_back(Picture(picture, section, index));
        return Outfit{std::move(name), {std::move(layer)}};
    }

    // Builds the fixture's character and its atlas; a test may change the model first.
    void BuildHero() {
        Skin tone1{"tone1",
                   {MakeLayer("body", {Picture("body_a", ClosetSection::body, 0, 1),
                                       Picture("body_b", ClosetSection::body, 0, 2)}),
                    MakeLayer("arms", {Picture("arms", ClosetSection::skin)})},
                   {}};
        tone1._expressions.push_back({"idle",
                                      {MakeLayer("eyes1", {Picture("idle_eyes1", ClosetSection::eyes, 1)}),
                                       MakeLayer("eyes2", {Picture("idle_eyes2", ClosetSection::eyes, 2)}),
                                       MakeLayer("lips1", {Picture("lips1_mouth1", ClosetSection::lipstick, 1),
                                                           Picture("lips1_mouth2", ClosetSection::lipstick, 1),
                                                           Picture("lips1_mouth10", ClosetSection::lipstick, 1)}),
                                       MakeLayer("lips2", {Picture("lips2_mouth1", ClosetSection::lipstick, 2)})}});
        tone1._expressions.push_back({"happy", {MakeLayer("eyes1", {Picture("happy_eyes1", ClosetSection::eyes, 1)})}});
        Skin tone2{"tone2", {MakeLayer("body", {Picture("tone2_body", ClosetSection::skin)})}, {}};
        hero._skins = {std::move(tone1), std::move(tone2)};
        hero._expressions = {{"idle", {MakeLayer("brow1", {Picture("idle_brow1", ClosetSection::eyebrow, 1)})}},
                             {"happy", {MakeLayer("brow1", {Picture("happy_brow1", ClosetSection::eyebrow, 1)})}}};
        hero._outfits = {
            OneLayerOutfit("hair_black", ClosetSection::hair, 1, {"hair1_black"}),
            OneLayerOutfit("hair_blonde", ClosetSection::hair, 1, {"hair1_blonde"}),
            OneLayerOutfit("hair_red", ClosetSection::hair, 2, {"hair2_red"}),
            OneLayerOutfit("partywear1", ClosetSection::partywear, 1, {"partywear1_dress"}),
            OneLayerOutfit("daywear1", ClosetSection::daywear, 1, {"daywear1_top"}),
            OneLayerOutfit("daywear2", ClosetSection::daywear, 2, {"daywear2_top"}),
            OneLayerOutfit("necklace1", ClosetSection::necklace, 1, {"necklace1_a", "necklace1_b", "necklace1_hide"}),
            OneLayerOutfit("necklace2", ClosetSection::necklace, 2, {"necklace2_pearl", "ghost"}),
            OneLayerOutfit("shoes1", ClosetSection::shoes, 1, {"shoes1_pair"}),
            // Numbered from 2, so that the wardrobe's default choice "1" of the overlay section shows none.
            OneLayerOutfit("overlay", ClosetSection::overlay, 2, {"overlay_wet_1", "overlay_sand_1"}),
        };
        auto config = std::make_shared<PhotoshopToCharacterConfig>();
        config->CharacterStructure.OutfitData.Dress = {{"party", ClosetSection::partywear},
                                                       {"day", ClosetSection::daywear}};
        config->HideLayers = {{"daywear.1", {"necklace.1"}}, {"partywear.1", {"necklace.2"}}};
        hero._config = config;
        WriteAtlas();
    }

    // An atlas page beside a folder's atlas file.
    void WritePage(const std::string& folder) {
        const std::filesystem::path path = ContentFolder() / folder / "atlas-0.png";
        std::filesystem::create_directories(path.parent_path());
        engine::render::Image page{{64, 64}, std::vector<std::uint8_t>(64 * 64 * 4, 255)};
        ASSERT_TRUE(engine::render::SavePng(page, path));
    }
    void WriteAtlas() {
        WritePage(std::string(ATLAS));
        std::string sprites;
        for (const std::string& picture : pictures) {
            if (picture == "ghost") continue;
            if (!sprites.empty()) sprites.append(",");
            sprites.append("\"").append(picture).append(R"(":{"page":0,"rect":[0,0,10,20]})");
        }
        std::string file(ATLAS);
        file += "/atlas.json";
        AddContent(file, R"({"pages":["atlas-0.png"],"sprites":{)" + sprites + "}}");
    }

    static void Choose(ClosetSection section, std::string_view value) { Game::Instance()->SetCloset(section, value); }

    engine::ui::Image* ImageNamed(std::string_view name) const {
        engine::Object* object = heroObject.Find(name);
        return object != nullptr ? object->GetComponent<engine::ui::Image>() : nullptr;
    }
    // On and holding its picture.
    bool Shows(std::string_view name) const {
        const engine::ui::Image* image = ImageNamed(name);
        return image != nullptr && image->Enabled() && image->GetSprite();
    }
    // The pictures shown, in draw order.
    std::vector<std::string> Shown() const {
        std::vector<std::string> names;
        for (std::size_t i = 0; i < heroObject.ChildCount(); ++i) {
            if (Shows(heroObject.Child(i).Name())) names.push_back(heroObject.Child(i).Name());
        }
        return names;
    }
    std::vector<std::string> DrawOrder() const {
        std::vector<std::string> names;
        for (std::size_t i = 0; i < heroObject.ChildCount(); ++i) names.push_back(heroObject.Child(i).Name());
        return names;
    }
    int Place(std::string_view name) const { return heroObject.Find(name)->SiblingIndex(); }
    Outfit& OutfitNamed(std::string_view name) {
        for (Outfit& outfit : hero._outfits) {
            if (outfit._name == name) return outfit;
        }
        throw std::logic_error("no outfit " + std::string(name));
    }

    engine::ui::SpriteLibrary sprites{assets};
    engine::Object& heroObject = engine::Object::Create("Hero");
    Character& hero = heroObject.AddComponent<Character>();
    std::vector<std::string> pictures;
};

}  // namespace core::testing
