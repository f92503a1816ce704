#include "tools/content/builder/LayeredExport.h"

#include <array>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <sstream>

#include <fmt/format.h>

#include "avatars/layered/LayeredCharacterImport.h"
#include "base/Json.h"
#include "base/Log.h"
#include "base/Text.h"
#include "tools/content/builder/ArtBuild.h"
#include "tools/content/builder/ComponentCheck.h"
#include "tools/content/builder/Output.h"
#include "tools/content/builder/Rig.h"

namespace content {

namespace fs = std::filesystem;

namespace {

constexpr const char* PLAYER = "player";
constexpr int FIRST_PLAYER_OVERLAY = 2;  // the wardrobe's default choice "1" must show no overlay
// The wardrobe sections that are outfit sets, which a character shows one of at a time.
constexpr std::array<std::string_view, 7> DRESS_KINDS = {"swimwear", "partywear",   "daywear", "sleep",
                                                         "finale",   "eveningwear", "promwear"};

// One picture of the export: the skin and layer it is listed under, its image's name and its path, which begins
// with the character's folder; the export names it below that folder.
struct LayeredPicture {
    std::string skin;
    std::string layer;
    std::string image;
    std::string path;
    PictureRef picture;
};

struct Export {
    std::string key;
    std::vector<LayeredPicture> pictures;
    std::vector<std::string> tones;

    // The image takes a name of its own, made from its path: the character's objects must not share names, and the
    // name must still hold its slot (which ranks it), its mouth shape and its overlay's key.
    void Add(LayeredPicture picture) {
        for (const LayeredPicture& known : pictures) {
            if (known.path == picture.path) return;
        }
        picture.image = ImageName(picture.path);
        pictures.push_back(std::move(picture));
    }

private:
    // "player/daywear/2/body1/outfit_b1" gives "daywear_2_outfit_b1": the body's folder goes, since "body" would rank
    // an outfit as the body, and "_b<n>" ends the name instead, so that each body's picture keeps a name of its own
    // ("overlay/2/body1/wet" gives "overlay_2_wet_b1").
    static std::string ImageName(const std::string& path) {
        std::string name;
        std::string body;
        std::istringstream parts(path.substr(path.find('/') + 1));
        for (std::string part; std::getline(parts, part, '/');) {
            const bool bodyFolder =
                part.starts_with("body") && part.size() > 4 &&
                std::all_of(part.begin() + 4, part.end(), [](unsigned char c) { return std::isdigit(c); });
            if (bodyFolder) {
                body = "_b" + part.substr(4);
            } else {
                name += (name.empty() ? "" : "_") + part;
            }
        }
        return name.ends_with(body) ? name : name + body;
    }
};

bool IsHair(const std::string& slot) {
    return slot.starts_with("hair");
}

Export CastExport(const Kit& kit, const Cast& cast, const CastMember& member) {
    Export result{.key = member.key};
    for (const SkinPlan& skin : CastSkins(kit, cast, member)) {
        for (const WornPicture& worn : skin.pictures) {
            const KitSlot& slot = *kit.FindSlot(worn.slot);
            if (kit.SetupAttachment(slot).empty()) continue;  // effects have no layered form
            std::string folder = skin.name;
            if (skin.name == "normal") folder = slot.expression ? "face" : IsHair(slot.name) ? "hair" : "figure";
            if (skin.name.starts_with("overlay/")) folder = "overlay";
            const std::string skinName = folder == "hair" ? "hair" : folder == "overlay" ? skin.name.substr(8) : "";
            const std::string file = folder == "overlay" ? skinName : worn.attachment;  // the overlay's key in its name
            result.Add({skinName.empty() ? skin.name : skinName, worn.slot, worn.attachment,
                        member.key + "/" + folder + "/" + file, worn.picture});
        }
    }
    return result;
}

std::vector<std::string> Words(const std::string& text) {
    std::vector<std::string> words;
    std::istringstream in(text);
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

// The number that ends an option's name: "swimwear/swimwear3" gives "3".
std::string Trailing(const std::string& name) {
    std::size_t at = name.size();
    while (at > 0 && std::isdigit(static_cast<unsigned char>(name[at - 1])) != 0) --at;
    return name.substr(at);
}

// The face is drawn in every expression of every tone, so that showing an expression shows the chosen parts.
struct Face {
    std::string layer;  // "eyes2": its section's name and the option's number
    std::string file;   // the picture's name before "_<expression>": "eyes2", "lipstick3_mouth1"
    std::string image;  // the image's, which a layer holds once: "eyes", "mouth1"
};

class PlayerSorter {
public:
    PlayerSorter(const Kit& kit, Export& result) : kit(kit), result(result) {}

    void Sort(const SkinPlan& skin, const std::string& body, bool typed, std::size_t at) {
        const WornPicture& worn = skin.pictures[at];
        const std::string part = skin.name.substr(0, skin.name.find('/'));
        const std::vector<std::string> words = Words(skin.name.substr(skin.name.find('/') + 1));
        const std::string bodyFolder = typed ? "/body" + body : "";
        const std::string image = typed ? worn.attachment + "_b" + body : worn.attachment;
        if (part == "skin") {
            // A tone's body is switched on layer by layer, and the character stops a layer's pass at its first
            // picture drawn for another body: each body's own pictures take a layer of their own.
            const std::string layer = typed ? worn.slot + "_b" + body : worn.slot;
            Add(words[0], layer, image, fmt::format("{}/figure{}/{}", words[0], bodyFolder, image), worn);
        } else if (part == "hair" && words.size() == 3) {
            Add(fmt::format("hair{}_{}", words[1], words[2]), "hair" + words[1], worn.attachment,
                fmt::format("hair/{}_{}/{}", words[1], words[2], worn.attachment), worn);
        } else if (part == "eyebrow" && words.size() == 3) {
            // Brows have no tint of their own here: the first tint stands for all.
            if (tintOfBrows.empty()) tintOfBrows = words[2];
            if (words[2] == tintOfBrows) FaceOfTone("", {"brows" + words[1], "brows" + words[1], "brows"}, worn);
        } else if ((part == "eyes" || part == "nose") && words.size() == 3) {
            if (worn.slot == part) FaceOfTone(words[2], {part + words[1], part + words[1], part}, worn);
        } else if (part == "mouth" && words.size() == 3) {
            // A lipstick's layer holds a picture of every mouth shape, which the mouth choice picks by its name.
            const std::size_t cut = words[2].find('_');
            const std::string shape = words[2].substr(0, cut);
            const std::string lipstick = words[2].substr(cut + 1);
            FaceOfTone("", {"lipstick" + lipstick, "lipstick" + lipstick + "_mouth" + shape, "mouth" + shape}, worn);
        } else if (part == "iris" && words.size() == 2) {
            Add("iris" + words[1], "iris" + words[1], worn.attachment,
                fmt::format("iris/{}/{}", words[1], worn.attachment), worn);
        } else if (part == "overlay") {
            const auto overlay = kit.overlays.find(skin.name.substr(8));
            const int number = FIRST_PLAYER_OVERLAY + static_cast<int>(std::distance(kit.overlays.begin(), overlay));
            Add(skin.name.substr(8), fmt::format("overlay{}", number), image,
                fmt::format("overlay/{}{}/{}", number, bodyFolder, skin.name.substr(8)), worn);
        } else if (const std::string id = Trailing(skin.name); !id.empty()) {
            const std::string section = ItemSection(skin.name);
            sections.insert(section);
            Add(section + id, worn.slot + id, image, fmt::format("{}/{}{}/{}", section, id, bodyFolder, image), worn);
        }
    }

    // The sections of the items the player wears as outfits (shoes, earrings, props, outfit kinds, ...).
    std::set<std::string> sections;

private:
    void Add(const std::string& skin, const std::string& layer, const std::string& image, const std::string& path,
             const WornPicture& worn) {
        result.Add({skin, layer, image, std::string(PLAYER) + "/" + path, worn.picture});
    }

    // Eyes and noses take the tone's colours: they are drawn in each tone's skin. An empty tone puts the face part
    // in the expressions that every tone shares (brows, lips).
    void FaceOfTone(const std::string& tone, const Face& face, const WornPicture& worn) {
        const std::string folder = tone.empty() ? "face" : tone + "/face";
        for (const std::string& expression : kit.expressions) {
            Add(tone.empty() ? "face" : tone, face.layer, face.image + "_" + expression,
                fmt::format("{}/{}_{}", folder, face.file, expression), worn);
        }
    }

    const Kit& kit;
    Export& result;
    std::string tintOfBrows;
};

// Sorts the player's part skins, for each body, into the layered paths; a picture drawn differently for each body
// is kept once per body, under its body's folder.
Export PlayerExport(const Kit& kit, const Catalogue& catalogue, std::set<std::string>& sections) {
    Export result{.key = PLAYER};
    std::map<std::string, std::vector<PlayerSkin>> byBody;
    for (const std::string& body : catalogue.bodies) byBody[body] = PlayerSkins(kit, catalogue, body);
    for (const PlayerSkin& skin : byBody[catalogue.bodies.front()]) {
        if (skin.skin.name.starts_with("skin/")) result.tones.push_back(skin.skin.name.substr(5));
    }
    PlayerSorter sorter(kit, result);
    for (const std::string& body : catalogue.bodies) {
        const std::vector<PlayerSkin>& skins = byBody[body];
        for (std::size_t index = 0; index < skins.size(); ++index) {
            const SkinPlan& skin = skins[index].skin;
            for (std::size_t at = 0; at < skin.pictures.size(); ++at) {
                if (kit.SetupAttachment(*kit.FindSlot(skin.pictures[at].slot)).empty()) continue;
                const bool typed = std::ranges::any_of(byBody, [&](const auto& other) {
                    const SkinPlan& same = other.second[index].skin;
                    return at < same.pictures.size() && same.pictures[at].picture != skin.pictures[at].picture;
                });
                sorter.Sort(skin, body, typed, at);
            }
        }
    }
    sections = sorter.sections;
    return result;
}

base::Json Tag(const std::string& tag, const std::string& section) {
    return base::Json::Object().Set("Tag", tag).Set("ClosetSection", section);
}

base::Json Pair(const std::string& label, const std::string& key, const std::string& value) {
    return base::Json::Object().Set("Label", label).Set(key, value);
}

// The tags that sort the export's paths, matching the folders above.
base::Json Config(const Kit& kit, const Export& exported, const std::string& book,
                  const std::vector<std::string>& bodies, const std::set<std::string>& itemSections) {
    base::Json ranks = base::Json::Array();
    for (std::size_t i = 0; i < kit.slots.size(); ++i) {
        ranks.Push(base::Json::Object().Set("Tag", kit.slots[i].name).Set("Order", static_cast<int>(i) * 10));
    }
    base::Json dress = base::Json::Array();
    // In fallback order: a day outfit first.
    dress.Push(Tag("/daywear/", "daywear"));
    std::set<std::string> kinds(kit.outfits.begin(), kit.outfits.end());
    base::Json props =
        base::Json::Array().Push(Tag("/hair/", "hair")).Push(Tag("/iris/", "iris")).Push(Tag("/overlay/", "overlay"));
    for (const std::string& section : itemSections) {
        if (std::ranges::find(DRESS_KINDS, section) != DRESS_KINDS.end()) {
            kinds.insert(section);
        } else {
            props.Push(Tag("/" + section + "/", section));
        }
    }
    for (const std::string& kind : kinds) {
        if (kind != "daywear") dress.Push(Tag("/" + kind + "/", kind));
    }
    base::Json expressions = base::Json::Array();
    // A longer label first, so that "_cts_flirty" is not taken for "_flirty".
    std::vector<std::string> names = kit.expressions;
    std::ranges::stable_sort(names, [](const auto& a, const auto& b) { return a.size() > b.size(); });
    for (const std::string& name : names) expressions.Push(Pair("_" + name, "AvatarExpresion", base::ToUpper(name)));
    base::Json tones = base::Json::Array();
    for (const std::string& tone : exported.tones)
        tones.Push(Pair(tone, "Skin", tone));  // the import looks for "/<label>/"
    base::Json types = base::Json::Array();
    for (const std::string& body : bodies) types.Push(Pair("/body" + body + "/", "Skin", body));
    return base::Json::Object()
        .Set("CharacterPath", exported.key)
        .Set("AvatarPath", "Avatars/Photoshop/" + exported.key)
        .Set("BookName", book)
        .Set("PlayerName", exported.key)
        .Set("CharacterDefaultScale", base::Json::Object().Set("x", 1).Set("y", 1))
        .Set("DefautLayerConfig", base::Json::Object().Set("Tag", "").Set("Order", 0))
        .Set("LayerConfigs", std::move(ranks))
        .Set("HideLayers", base::Json::Array())
        .Set("CharacterStructure",
             base::Json::Object()
                 .Set("OutfitData", base::Json::Object().Set("Props", std::move(props)).Set("Dress", std::move(dress)))
                 .Set("ExpressionData", base::Json::Object()
                                            .Set("Label", "/face/")
                                            .Set("ExpressionProps", base::Json::Array()
                                                                        .Push(Tag("/brows", "eyebrow"))
                                                                        .Push(Tag("/mouth", "mouth"))
                                                                        .Push(Tag("/eyes", "eyes"))
                                                                        .Push(Tag("/nose", "nose"))
                                                                        .Push(Tag("/lipstick", "lipstick")))
                                            .Set("ExpressionPropsWithoutSkintone",
                                                 base::Json::Array()
                                                     .Push(Tag(std::string(PLAYER) + "/face/brows", "eyebrow"))
                                                     .Push(Tag(std::string(PLAYER) + "/face/lipstick", "lipstick")))
                                            .Set("Expressions", std::move(expressions)))
                 .Set("BodyData", base::Json::Object()
                                      .Set("Props", base::Json::Array().Push(Tag("/figure/", "skin")))
                                      .Set("Skin", std::move(tones))
                                      .Set("BodyType", std::move(types))));
}

std::string Indent(const std::string& xml) {
    std::string indented;
    for (std::size_t start = 0; start < xml.size();) {
        const std::size_t end = std::min(xml.find('\n', start), xml.size());
        indented += "  " + xml.substr(start, end - start) + "\n";
        start = end + 1;
    }
    return indented;
}

// The avatar's template: the avatar component and, below it, the character the layered import makes of the
// export, whose model it keeps beside the export.
std::vector<std::string> WriteAvatar(const std::string& key, const std::string& book, const std::string& description,
                                     const std::string& config, const std::string& base, const fs::path& out) {
    // The import builds the character in a world, of which there is one at a time.
    static std::mutex importing;
    const std::scoped_lock lock(importing);
    // The import tells of every picture it ranks; the build keeps to what went wrong.
    const base::Log::Level level = base::Log::MinimumLevel();
    base::Log::SetMinimumLevel(base::Log::Level::Warning);
    const std::optional<core::LayeredCharacter> character = core::ImportLayeredCharacter(description, config);
    base::Log::SetMinimumLevel(level);
    if (!character) throw ContentError(out / (base + ".json"), 0, "the layered import cannot read this export");
    const std::string model = base + "_Character";
    const bool player = key == PLAYER;
    const std::string name = player ? "Player" : key;
    const std::string avatar = fmt::format("Books/BooksData/{}/Avatars/Avatar_{}.xml", book, name);
    WriteOutput(out, model + ".json", character->model + "\n");
    WriteOutput(out, avatar,
                fmt::format("<object name=\"Avatar_{0}\">\n  <{1} key=\"{0}\" bookKey=\"{2}\"/>\n{3}</object>\n", name,
                            player ? "PhotoshopAvatarPlayer" : "PhotoshopAvatarMarovan", book,
                            Indent(character->ObjectXml(model))));
    const std::vector<Problem> problems = CheckComponents(out, {out / avatar});
    if (!problems.empty()) throw ContentError(problems.front());
    return {model + ".json", avatar};
}

std::vector<std::string> WriteExport(const Kit& kit, const Export& exported, const std::string& book,
                                     const std::vector<std::string>& bodies, const std::set<std::string>& itemSections,
                                     const std::string& folder, const fs::path& out) {
    const double rootX = kit.bones.front().x;
    const double rootY = kit.bones.front().y;
    std::map<std::string, std::vector<NamedSprite>> atlases;  // by the folder of their paths
    base::Json slots = base::Json::Array();
    std::set<std::string> layers;
    base::Json skins = base::Json::Object();
    std::map<PictureRef, CutPicture> cuts;  // a picture may stand at several paths (the face of every tone)
    for (const LayeredPicture& picture : exported.pictures) {
        auto found = cuts.find(picture.picture);
        if (found == cuts.end()) found = cuts.emplace(picture.picture, CutOut(kit, picture.picture)).first;
        const CutPicture& cut = found->second;
        if (layers.insert(picture.layer).second) {
            slots.Push(
                base::Json::Object().Set("name", picture.layer).Set("bone", "root").Set("attachment", picture.image));
        }
        if (!skins.Contains(picture.skin)) skins.Set(picture.skin, base::Json::Object());
        base::Json& skin = skins[picture.skin];
        if (!skin.Contains(picture.layer)) skin.Set(picture.layer, base::Json::Object());
        skin[picture.layer].Set(picture.image, base::Json::Object()
                                                   .Set("name", picture.path.substr(exported.key.size() + 1))
                                                   .Set("x", cut.centreX - rootX)
                                                   .Set("y", rootY - cut.centreY)
                                                   .Set("width", cut.image.Width() / kit.scale)
                                                   .Set("height", cut.image.Height() / kit.scale));
        const std::size_t slash = picture.path.rfind('/');
        SpriteMetadata metadata{.pixelsPerUnit = kit.scale};
        atlases[picture.path.substr(0, slash)].push_back({picture.path.substr(slash + 1), {cut.image, metadata}});
    }
    std::vector<std::string> written;
    for (auto& [atlas, sprites] : atlases) {
        const std::vector<std::string> files =
            WriteAtlas(std::move(sprites), AtlasOptions{.scale = kit.scale}, out, folder + atlas + "/", kit.file);
        written.insert(written.end(), files.begin(), files.end());
    }
    const base::Json description = base::Json::Object()
                                       .Set("skeleton", base::Json::Object().Set("images", exported.key + "/"))
                                       .Set("slots", std::move(slots))
                                       .Set("skins", std::move(skins));
    const std::string base = folder + exported.key + "/" + exported.key;
    const std::string descriptionText = description.Pretty() + "\n";
    const std::string configText = Config(kit, exported, book, bodies, itemSections).Pretty() + "\n";
    WriteOutput(out, base + ".json", descriptionText);
    WriteOutput(out, base + "_Config.json", configText);
    written.push_back(base + ".json");
    written.push_back(base + "_Config.json");
    const std::vector<std::string> imported = WriteAvatar(exported.key, book, descriptionText, configText, base, out);
    written.insert(written.end(), imported.begin(), imported.end());
    return written;
}

std::string BookOf(const std::string& folder) {
    const std::string prefix = "Books/BooksData/";
    return folder.substr(prefix.size(), folder.find('/', prefix.size()) - prefix.size());
}

}  // namespace

void PlanLayered(const Kit& kit, const Cast& cast, const Catalogue& catalogue, const std::string& folder,
                 const fs::path& out, std::vector<AvatarStep>& steps) {
    const auto shared = std::make_shared<const std::tuple<Kit, Cast, Catalogue>>(kit, cast, catalogue);
    const std::string book = BookOf(folder);
    for (const CastMember& member : cast.members) {
        steps.push_back({"layered:" + book + "/" + member.key,
                         [&] {
                             std::vector<fs::path> inputs = RigInputs(kit, CastSkins(kit, cast, member));
                             inputs.push_back(cast.file);
                             return inputs;
                         }(),
                         [shared, member, book, folder, out] {
                             const auto& [kit, cast, catalogue] = *shared;
                             return WriteExport(kit, CastExport(kit, cast, member), book, {}, {}, folder, out);
                         }});
    }
    std::vector<fs::path> inputs{catalogue.file};
    for (const std::string& body : catalogue.bodies) {
        std::vector<SkinPlan> skins;
        for (const PlayerSkin& skin : PlayerSkins(kit, catalogue, body)) skins.push_back(skin.skin);
        const std::vector<fs::path> used = RigInputs(kit, skins);
        inputs.insert(inputs.end(), used.begin(), used.end());
    }
    steps.push_back({"layered:" + book + "/" + PLAYER, inputs, [shared, book, folder, out] {
                         const auto& [kit, cast, catalogue] = *shared;
                         std::set<std::string> sections;
                         const Export exported = PlayerExport(kit, catalogue, sections);
                         return WriteExport(kit, exported, book, catalogue.bodies, sections, folder, out);
                     }});
}

}  // namespace content
