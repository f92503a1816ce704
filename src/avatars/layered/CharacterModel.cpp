// A layered character's model as its file keeps it, and as a copy of a live character takes it over:
//
//     {"config": {...the character configuration...},
//      "skins": [{"name": "tone2", "body": [LAYER], "expressions": [{"name": "idle", "layers": [LAYER]}]}],
//      "expressions": [{"name": "happy", "layers": [LAYER]}],
//      "outfits": [{"name": "hair_blonde", "layers": [LAYER]}]}
//
// where a LAYER is {"name": "hair1", "sprites": [{"name", "path", "image", "section", "index", "order",
// "bodyType"}]} and "image" is the place of the picture's image among the character's children.
#include <map>
#include <optional>
#include <set>

#include "avatars/layered/Character.h"
#include "base/Json.h"
#include "base/Log.h"
#include "base/Text.h"
#include "core/resources/ResourcesEx.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Object.h"
#include "engine/scene/Registry.h"
#include "engine/scene/Template.h"
#include "engine/ui/Image.h"

namespace engine {

// Parse refuses every text, so no string in a template can become a model copy. The model passes
// from one character to another only through the assignment operator of ModelCopy.
template <>
struct FieldTraits<core::Character::ModelCopy> {
    static bool Parse(std::string_view, core::Character::ModelCopy&, FieldContext&, int) { return false; }
};

}  // namespace engine

namespace core {

namespace {

// Registers the component while the program's statics are set up. PicturesWorn looks up the model
// field of a template under this same name.
const bool registered = engine::RegisterComponent<Character>("Character");

// Lies outside the range of child places, which start at 0, so ImageAt turns it into a null image.
constexpr int NO_IMAGE = -1;

// The image's place among the character's children, or NO_IMAGE.
int PlaceOf(const SpriteData& sprite, const engine::Object& character) {
    const engine::ui::Image* image = sprite.Image.Get();
    // An image under another parent does have a sibling index, but one that counts that parent's
    // children. Written to the file, it would pick an unrelated image here when the model is read
    // back.
    if (image == nullptr || image->GetObject().Parent() != &character) {
        return NO_IMAGE;
    }
    return image->GetObject().SiblingIndex();
}

// The section is stored as the number of its enum value, so renumbering ClosetSection changes the
// meaning of model files already written. The keys must stay in step with ReadLayer.
base::Json LayerToJson(const Layer& layer, const engine::Object& character) {
    base::Json sprites = base::Json::Array();
    for (const SpriteDataPtr& sprite : layer._spriteDatas) {
        sprites.Push(base::Json::Object()
                         .Set("name", sprite->Name)
                         .Set("path", sprite->Path)
                         .Set("image", PlaceOf(*sprite, character))
                         .Set("section", static_cast<int>(sprite->ClosetSection))
                         .Set("index", sprite->ClosetSectionIndex)
                         .Set("order", sprite->Order)
                         .Set("bodyType", sprite->BodyType));
    }
    return base::Json::Object().Set("name", layer._name).Set("sprites", std::move(sprites));
}

base::Json LayersToJson(const std::vector<Layer>& layers, const engine::Object& character) {
    base::Json list = base::Json::Array();
    for (const Layer& layer : layers) list.Push(LayerToJson(layer, character));
    return list;
}

// Serves both the faces inside a skin and the tone-free expressions, which share one form in the
// file.
base::Json ExpressionsToJson(const std::vector<Expression>& expressions, const engine::Object& character) {
    base::Json list = base::Json::Array();
    for (const Expression& expression : expressions) {
        list.Push(base::Json::Object()
                      .Set("name", expression._name)
                      .Set("layers", LayersToJson(expression._layers, character)));
    }
    return list;
}

// Reads the model's records, finding each image among the character's children.
class ModelReader {
public:
    explicit ModelReader(const engine::Object& character) : character(character) {}

    // Missing keys do not fail the read: a record without a section becomes unknown, one without a
    // body type gets -1, and one without an image place keeps a null image. The record is kept in
    // each case, so code that uses Image has to check it.
    Layer ReadLayer(const base::Json& json) {
        Layer layer{json.GetString("name"), {}};
        for (const base::Json& item : json["sprites"].Items()) {
            auto sprite = std::make_shared<SpriteData>();
            sprite->Name = item.GetString("name");
            sprite->Path = item.GetString("path");
            sprite->ClosetSection =
                static_cast<ClosetSection>(item.GetInt("section", static_cast<int>(ClosetSection::unknown)));
            sprite->ClosetSectionIndex = item.GetInt("index");
            sprite->Order = item.GetInt("order");
            sprite->BodyType = item.GetInt("bodyType", -1);
            sprite->Image = ImageAt(item.GetInt("image", NO_IMAGE), sprite->Name);
            layer._spriteDatas.push_back(std::move(sprite));
        }
        return layer;
    }
    std::vector<Layer> ReadLayers(const base::Json& json) {
        std::vector<Layer> layers;
        for (const base::Json& item : json.Items()) layers.push_back(ReadLayer(item));
        return layers;
    }
    std::vector<Expression> ReadExpressions(const base::Json& json) {
        std::vector<Expression> expressions;
        for (const base::Json& item : json.Items()) {
            expressions.push_back(Expression{item.GetString("name"), ReadLayers(item["layers"])});
        }
        return expressions;
    }

private:
    // Gives null, with a warning, for a place out of range or a child without an Image component.
    // With three children, places 0 to 2 are looked up, while -1 and 3 give null. A name that
    // differs by more than case is only logged, and the image found is still returned.
    engine::ui::Image* ImageAt(int place, const std::string& name) {
        engine::ui::Image* image = nullptr;
        if (place >= 0 && static_cast<std::size_t>(place) < character.ChildCount()) {
            image = character.Child(static_cast<std::size_t>(place)).GetComponent<engine::ui::Image>();
        }
        if (image == nullptr) {
            base::Log::Warning("Character " + character.Name() + ": the picture " + name + " has no image");
        } else if (!base::EqualsIgnoreCase(image->GetObject().Name(), name)) {
            // The template's children no longer follow the model: a picture would show in another's place.
            base::Log::Error("Character " + character.Name() + ": the picture " + name + " finds the image " +
                             image->GetObject().Name());
        }
        return image;
    }

    // Held by reference, so a reader must not outlive the character's object; ReadModel keeps its
    // reader as a local.
    const engine::Object& character;
};

}  // namespace

// The image places are those of this moment, so the children must already be in their final order,
// and the template must be saved with that same order. The third child is written as 2. The worn
// section and the lists of loaded and moved pictures are not stored.
base::Json Character::ModelToJson() const {
    const engine::Object& character = GetObject();
    base::Json skins = base::Json::Array();
    for (const Skin& skin : _skins) {
        skins.Push(base::Json::Object()
                       .Set("name", skin._name)
                       .Set("body", LayersToJson(skin._body, character))
                       .Set("expressions", ExpressionsToJson(skin._expressions, character)));
    }
    base::Json outfits = base::Json::Array();
    for (const Outfit& outfit : _outfits) {
        outfits.Push(
            base::Json::Object().Set("name", outfit._name).Set("layers", LayersToJson(outfit._layers, character)));
    }
    return base::Json::Object()
        .Set("config", _config ? _config->ToJson() : base::Json())
        .Set("skins", std::move(skins))
        .Set("expressions", ExpressionsToJson(_expressions, character))
        .Set("outfits", std::move(outfits));
}

bool Character::ReadModel(const base::Json& json) {
    // Set before anything can fail, so that a later EnsureModel does not read the file over what
    // was given here. When the JSON is no object, the model held so far stays as it was.
    modelRead = true;
    if (!json.IsObject()) {
        base::Log::Error("Character " + GetObject().Name() + ": the model is no JSON object");
        return false;
    }
    ModelReader reader(GetObject());
    _skins.clear();
    for (const base::Json& item : json["skins"].Items()) {
        _skins.push_back(
            Skin{item.GetString("name"), reader.ReadLayers(item["body"]), reader.ReadExpressions(item["expressions"])});
    }
    _expressions = reader.ReadExpressions(json["expressions"]);
    _outfits.clear();
    for (const base::Json& item : json["outfits"].Items()) {
        _outfits.push_back(Outfit{item.GetString("name"), reader.ReadLayers(item["layers"])});
    }
    // A model without a readable configuration still loads, with _config left null, so users of
    // _config must check it.
    auto config = PhotoshopToCharacterConfig::FromJson(json["config"]);
    _config = config ? std::make_shared<const PhotoshopToCharacterConfig>(std::move(*config)) : nullptr;
    // Both lists hold records of the model just replaced. Kept, they would go on naming pictures
    // that the character no longer has.
    _enableSpriteData.clear();
    _modifiedSpriteDatas.clear();
    return true;
}

// Picks by exclusion: overlays are out, and so is every configured dress section other than the
// asked one. If the configuration lists A, B and C and dress is B, then A, C and overlay are left
// out, while B and sections not listed as dress stay. All tones and expressions count, not just
// those on show, and a picture used twice is listed twice.
std::vector<std::string> Character::PicturesWorn(const base::Json& model, ClosetSection dress) {
    std::set<ClosetSection> notWorn = {ClosetSection::overlay};
    // Without a readable configuration the dress sections are unknown, so only the overlays are
    // left out.
    if (const auto config = model.IsObject() ? PhotoshopToCharacterConfig::FromJson(model["config"]) : std::nullopt) {
        for (const auto& set : config->CharacterStructure.OutfitData.Dress) {
            if (set.ClosetSection != dress) notWorn.insert(set.ClosetSection);
        }
    }
    std::vector<std::string> pictures;
    const auto collect = [&](const base::Json& layers) {
        for (const base::Json& layer : layers.Items()) {
            for (const base::Json& sprite : layer["sprites"].Items()) {
                const auto section =
                    static_cast<ClosetSection>(sprite.GetInt("section", static_cast<int>(ClosetSection::unknown)));
                if (const std::string path = sprite.GetString("path"); !path.empty() && !notWorn.contains(section)) {
                    pictures.push_back(Layer::PicturePath(path));
                }
            }
        }
    };
    const auto collectSets = [&](const base::Json& expressions) {
        for (const base::Json& expression : expressions.Items()) collect(expression["layers"]);
    };
    for (const base::Json& skin : model["skins"].Items()) {
        collect(skin["body"]);
        collectSets(skin["expressions"]);
    }
    collectSets(model["expressions"]);
    collectSets(model["outfits"]);
    return pictures;
}

// Each step runs only if the one before gave a value. A missing field, an unreadable file or
// broken JSON all end in an empty list, without a log entry.
std::vector<std::string> Character::PicturesWorn(const engine::Template& figure, ClosetSection dress) {
    const std::optional<std::string> model = figure.FieldOf("Character", "model");
    const auto text = model ? ResourcesEx::LoadText(*model) : std::nullopt;
    const auto json = text ? base::Json::TryParse(*text) : std::nullopt;
    return json ? PicturesWorn(*json, dress) : std::vector<std::string>{};
}

void Character::EnsureModel() {
    if (modelRead) {
        return;
    }
    // Set before the attempt, so a failed read is reported once and not tried again at each call.
    // For the same reason, changing the model path after the first need has no effect.
    modelRead = true;
    // No path is a normal case, not an error: the character starts with an empty model, which the
    // import can fill.
    if (model.empty()) {
        return;
    }
    const auto text = ResourcesEx::LoadText(model);
    const auto json = text ? base::Json::TryParse(*text) : std::nullopt;
    if (!json) {
        base::Log::Error("Character " + GetObject().Name() + ": no readable model at " + model);
        return;
    }
    // The result can be ignored, since ReadModel logs its own error.
    ReadModel(*json);
}

// Gives the addresses of the pointers inside the layers, so that CopyModelFrom can put a new
// record in place of an old one. They hold only while no layer list is changed. The order is each
// skin's body and then its faces, the tone-free expressions, then the outfits; Bind pairs the
// images of original and copy by it, so it must depend on nothing but the model.
std::vector<SpriteDataPtr*> Character::AllRecords() {
    std::vector<SpriteDataPtr*> records;
    const auto collect = [&records](std::vector<Layer>& layers) {
        for (Layer& layer : layers) {
            for (SpriteDataPtr& sprite : layer._spriteDatas) records.push_back(&sprite);
        }
    };
    for (Skin& skin : _skins) {
        collect(skin._body);
        for (Expression& expression : skin._expressions) collect(expression._layers);
    }
    for (Expression& expression : _expressions) collect(expression._layers);
    for (Outfit& outfit : _outfits) collect(outfit._layers);
    return records;
}

// Assigning the lists first makes both characters share every record; the loop then gives the copy
// its own. Without it, switching or re-ranking a picture in one character would change the other.
// The new records still name the original's images until Bind points them at the copy's children.
void Character::CopyModelFrom(const Character& original) {
    // Keeps a later EnsureModel from reading the file over the model taken from the original.
    modelRead = true;
    _skins = original._skins;
    _expressions = original._expressions;
    _outfits = original._outfits;
    _config = original._config;
    _currentDress = original._currentDress;
    // The records are the copy's own, and the lists of loaded and moved pictures name the copy's records.
    std::map<const SpriteData*, SpriteDataPtr> copies;
    for (SpriteDataPtr* record : AllRecords()) {
        auto copy = std::make_shared<SpriteData>(**record);
        // The old address has to be noted before the pointer is replaced, as remap finds the new
        // record by it. The address stays valid because the original still holds the old record.
        copies[record->get()] = copy;
        *record = std::move(copy);
    }
    const auto remap = [&copies](const SpriteList& list) {
        SpriteList mapped;
        for (const SpriteDataPtr& sprite : list) {
            // A listed record that is no longer in the model has no counterpart and drops out; the
            // others keep their order.
            if (const auto found = copies.find(sprite.get()); found != copies.end()) mapped.push_back(found->second);
        }
        return mapped;
    };
    _enableSpriteData = remap(original._enableSpriteData);
    _modifiedSpriteDatas = remap(original._modifiedSpriteDatas);
}

// The owner is left as it is: each ModelCopy goes on naming the character it lives in, and only
// the model moves across. Nothing happens when either side has no owner or both have the same one,
// where copying would replace a character's records with copies of themselves.
Character::ModelCopy& Character::ModelCopy::operator=(const ModelCopy& original) {
    if (this != &original && owner != nullptr && original.owner != nullptr && owner != original.owner) {
        owner->CopyModelFrom(*original.owner);
    }
    return *this;
}

void Character::Bind(engine::Fields& fields) {
    Component::Bind(fields);
    fields.Add("model", model);
    const auto mode = fields.GetMode();
    if (mode == engine::Fields::Mode::Collect || mode == engine::Fields::Mode::Copy) {
        if (mode == engine::Fields::Mode::Collect) {
            // The original may not have read its model yet. Copied in that state, it would hand
            // over empty lists, and as CopyModelFrom marks the copy as read, the copy would stay
            // empty.
            EnsureModel();
        }
        // A copy of a live character takes its model over, then each picture's image is pointed at the copy's
        // own child: both walk the records in the same order.
        fields.Add("", copy);
        // Has to come after the model copy is added, because AllRecords lists what the character
        // holds at that moment. For an original with 40 records the copy must offer 40 images too;
        // before the takeover it could have none to offer.
        for (SpriteDataPtr* record : AllRecords()) {
            fields.Add("", (*record)->Image);
        }
    }
}

}  // namespace core
