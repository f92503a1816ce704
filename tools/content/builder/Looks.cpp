/*
 * Turns JSON descriptions into skins, and skins into SVG text. The kit has to be read first: the
 * cast and catalogue readers check slot names against it, and later steps look those slots up
 * without testing for null. Each skin starts as a list of slots with picture patterns, which is
 * merged with its overrides, filled with words and split into part and variant. To draw a figure,
 * Stack picks one picture per slot in the kit's order, and StackedSvg joins the recoloured
 * drawings. No state is kept between calls, and a fault in a description ends the work with an
 * exception.
 */
#include "tools/content/builder/Looks.h"

#include <algorithm>
#include <array>
#include <set>

#include <fmt/format.h>

#include "base/Files.h"
#include "tools/content/builder/JsonFile.h"
#include "tools/content/builder/Problem.h"
#include "tools/content/builder/Variants.h"

namespace content {

namespace fs = std::filesystem;

namespace {

// The code supplies these three words itself: Dress sets the expression, PlayerSkins the body and
// CastSkins the outfit kind. The expression overwrites a description's word of the same name,
// while an option's or outfit's own words are applied after the body or the kind and so replace
// it.
constexpr std::string_view EXPRESSION_WORD = "expression";
constexpr std::string_view BODY_WORD = "body";
constexpr std::string_view OUTFIT_WORD = "outfit";
// Folder names of part skins, matched against the text before the slash. The order is that of the
// look FirstLook returns, and it counts where two skins fill one slot, since Stack lets the later
// one win.
constexpr std::array FIRST_LOOK = {"skin", "hair", "eyebrow", "eyes", "iris", "nose", "mouth", "daywear", "shoes"};

// The slot check here is what allows Dress and Stack to dereference FindSlot's result, so a Wear
// must be used with the kit it was read against. An empty pattern is accepted and means a bare
// slot.
Wear ReadWear(const JsonValue& value, const Kit& kit) {
    Wear wear;
    for (const auto& [slot, pattern] : value.Members()) {
        if (kit.FindSlot(slot) == nullptr) pattern.Fail(fmt::format("names no slot \"{}\" of the kit", slot));
        wear.emplace_back(slot, pattern.AsString());
    }
    return wear;
}

// Every member outside the skip list becomes a word, so a new structured key in a cast member or
// outfit must also be added to the list at the call.
Words ReadWords(const JsonValue& value, std::initializer_list<std::string_view> skip) {
    Words words;
    for (const auto& [key, member] : value.Members()) {
        if (std::find(skip.begin(), skip.end(), key) == skip.end()) words[key] = member.AsString();
    }
    return words;
}

// Replaces the pictures of the slots that the change names and adds the others.
Wear Merge(Wear base, const Wear& change) {
    // A replaced slot keeps its place and a new one goes to the end. Changing {hair: A, body: B}
    // by {hair: "", hat: C} gives {hair: "", body: B, hat: C}, and the empty pattern then leaves
    // the hair bare.
    for (const auto& [slot, pattern] : change) {
        const auto found = std::ranges::find(base, slot, &std::pair<std::string, std::string>::first);
        if (found != base.end()) {
            found->second = pattern;
        } else {
            base.emplace_back(slot, pattern);
        }
    }
    return base;
}

// The side must be at least 1, so a square that was read differs from the all-zero default by
// which an IconLook asks for cropping.
std::array<double, 3> ReadSquare(const JsonValue& value) {
    const std::vector<JsonValue> numbers = value.Elements();
    if (numbers.size() != 3) value.Fail("should be [left, top, side] in the frame");
    return {numbers[0].AsNumber(), numbers[1].AsNumber(), numbers[2].AsNumber(1, 8192)};
}

// Splits at the first "@": "hair_bob_back@brown" is the part "hair_bob_back" in the variant
// "brown". This runs on the filled pattern, so a word's value may bring the "@" with it.
PictureRef ParsePicture(const std::string& text) {
    const std::size_t at = text.find('@');
    if (at == std::string::npos) return {text, ""};
    return {text.substr(0, at), text.substr(at + 1)};
}

// The pictures of one skin: each slot's pattern filled in, once for every expression in an expression slot.
std::vector<WornPicture> Dress(const Kit& kit, const Wear& wear, Words words, const fs::path& file) {
    // The words are taken by value because the loop below writes the current expression into them;
    // the caller's set stays as it was. The file serves only to name the culprit in an error.
    std::vector<WornPicture> pictures;
    for (const auto& [slotName, pattern] : wear) {
        if (pattern.empty()) continue;  // a slot the kit fills that this look leaves bare
        // Not null, because ReadWear has refused slots that the kit lacks.
        const KitSlot& slot = *kit.FindSlot(slotName);
        if (!slot.expression) {
            pictures.push_back({slot.name, slot.name, ParsePicture(FillPattern(pattern, words, file))});
            continue;
        }
        for (const std::string& expression : kit.expressions) {
            // With the expressions "idle" and "smile", the slot "mouth" gets the attachments
            // "mouth_idle" and "mouth_smile". Stack and SetupAttachment build the same names, so
            // the form must change in all three together.
            words[std::string(EXPRESSION_WORD)] = expression;
            pictures.push_back(
                {slot.name, slot.name + "_" + expression, ParsePicture(FillPattern(pattern, words, file))});
        }
    }
    return pictures;
}

// Sections whose items the player's skeleton names otherwise than "<section>/<section><id>".
struct ItemSkinName {
    std::string_view section;
    std::string_view folder;
    // Unlike the folder, which three tattoo sections share, the part tells the sections apart, so
    // ItemSection searches by it.
    std::string_view part;
};
// Read in both directions, by section in ItemSkin and by part in ItemSection. A part must
// therefore be unique and must not end in a digit, since ItemSection strips trailing digits before
// it looks.
constexpr std::array ITEM_SKIN_NAMES = {
    ItemSkinName{"earrings", "earring", "earring"},      ItemSkinName{"shoes", "shoes", "footwear"},
    ItemSkinName{"finale", "dressfinale", "finale"},     ItemSkinName{"tattooarm", "tattoos", "tattooarm"},
    ItemSkinName{"tattoolegs", "tattoos", "tattoolegs"}, ItemSkinName{"tattootorso", "tattoos", "tattootorso"},
};
constexpr std::array<std::string_view, 3> WITHOUT_ITEM_SKIN = {"skin", "body", "tint"};

}  // namespace

std::string ItemSkin(std::string_view section, const std::string& id) {
    // A dotted id carries its own kind, so the section is not consulted at all: "top.3" gives
    // "top/top3" whatever section it came from.
    if (const std::size_t dot = id.find('.'); dot != std::string::npos) {
        const std::string kind = id.substr(0, dot);
        return kind + "/" + kind + id.substr(dot + 1);
    }
    if (std::ranges::find(WITHOUT_ITEM_SKIN, section) != WITHOUT_ITEM_SKIN.end()) return {};
    const auto renamed = std::ranges::find(ITEM_SKIN_NAMES, section, &ItemSkinName::section);
    if (renamed != ITEM_SKIN_NAMES.end()) return fmt::format("{}/{}{}", renamed->folder, renamed->part, id);
    return fmt::format("{0}/{0}{1}", section, id);
}

// The inverse of ItemSkin: "tattoos/tattooarm12" loses its folder, then its digits, and
// "tattooarm" is found in the table. A part that is not in the table is its own section, so a
// dotted id's skin yields its kind. Without a slash, npos + 1 wraps to 0 and the whole name is
// used.
std::string ItemSection(const std::string& skin) {
    std::string part = skin.substr(skin.find('/') + 1);
    while (!part.empty() && std::isdigit(static_cast<unsigned char>(part.back())) != 0) part.pop_back();
    const auto renamed = std::ranges::find(ITEM_SKIN_NAMES, part, &ItemSkinName::part);
    return renamed != ITEM_SKIN_NAMES.end() ? std::string(renamed->section) : part;
}

// The pointer leads into the slots vector, so it is valid only while this kit lives and its slots
// are not added to. Null when no slot has the name.
const KitSlot* Kit::FindSlot(const std::string& name) const {
    const auto found = std::ranges::find(slots, name, &KitSlot::name);
    return found != slots.end() ? &*found : nullptr;
}

// Null when no bone has the name. ReadKit calls this while the list still grows, and so only tests
// the result and does not keep it.
const KitBone* Kit::FindBone(const std::string& name) const {
    const auto found = std::ranges::find(bones, name, &KitBone::name);
    return found != bones.end() ? &*found : nullptr;
}

// The first expression listed in the kit is the one at rest. ReadKit refuses an empty list, which
// is what makes front() valid here.
std::string Kit::SetupAttachment(const KitSlot& slot) const {
    if (slot.hidden) return {};
    return slot.expression ? slot.name + "_" + expressions.front() : slot.name;
}

// The order of reading matters: slots are checked against the bones, and the wear of the cast and
// the overlays against the slots.
Kit ReadKit(const fs::path& file, const fs::path& parts) {
    const JsonFile json = JsonFile::Read(file);
    const JsonValue root = json.Root();
    root.ExpectOnly({"frame", "scale", "pageSize", "portrait", "face", "bones", "slots", "expressions", "outfits",
                     "cast", "overlays"});
    Kit kit{.file = file, .parts = parts};
    const JsonValue frame = root.Get("frame");
    kit.width = frame.Get("width").AsNumber(1, 8192);
    kit.height = frame.Get("height").AsNumber(1, 8192);
    kit.scale = root.Number("scale", 1, 0.25, 4);
    kit.pageSize = static_cast<int>(root.Number("pageSize", 2048, 64, 8192));
    kit.portrait = ReadSquare(root.Get("portrait"));
    kit.face = ReadSquare(root.Get("face"));
    for (const JsonValue& item : root.Get("bones").Elements()) {
        const std::vector<JsonValue> at = item.Get("at").Elements();
        if (at.size() != 2) item.Get("at").Fail("should be [x, y] in the frame");
        KitBone bone{item.Get("name").AsString(), item.String("parent", ""), at[0].AsNumber(), at[1].AsNumber()};
        if (kit.FindBone(bone.name) != nullptr) item.Fail("repeats a bone's name");
        // The first test fails when a first bone has a parent or a later one has none; the second
        // when the parent has not been read yet. So the list has a single root, no cycles, and
        // each parent stands before its children.
        if ((kit.bones.empty()) != bone.parent.empty() || (!bone.parent.empty() && !kit.FindBone(bone.parent))) {
            item.Fail("needs a parent among the bones before it (only the first bone has none)");
        }
        kit.bones.push_back(std::move(bone));
    }
    for (const JsonValue& item : root.Get("slots").Elements()) {
        KitSlot slot{item.Get("name").AsString(), item.Get("bone").AsString(), item.Bool("expression", false),
                     item.Bool("hidden", false)};
        // The order of the slots is the drawing order, back to front, which Stack follows.
        if (kit.FindBone(slot.bone) == nullptr || kit.FindSlot(slot.name) != nullptr) {
            item.Fail("needs a name of its own and one of the kit's bones");
        }
        kit.slots.push_back(std::move(slot));
    }
    for (const JsonValue& item : root.Get("expressions").Elements()) kit.expressions.push_back(item.AsString());
    for (const JsonValue& item : root.Get("outfits").Elements()) kit.outfits.push_back(item.AsString());
    // SetupAttachment takes the first expression without asking whether there is one.
    if (kit.bones.empty() || kit.expressions.empty()) root.Fail("needs bones and expressions");
    const JsonValue cast = root.Get("cast");
    kit.normal = ReadWear(cast.Get("normal"), kit);
    kit.outfit = ReadWear(cast.Get("outfit"), kit);
    // The overlays are kept in a map, so their skins come out sorted by name, not in the order
    // written.
    if (const auto overlays = root.Find("overlays")) {
        for (const auto& [name, wear] : overlays->Members()) kit.overlays[name] = ReadWear(wear, kit);
    }
    return kit;
}

Cast ReadCast(const fs::path& file, const Kit& kit) {
    const JsonFile json = JsonFile::Read(file);
    const JsonValue root = json.Root();
    root.ExpectOnly({"avatars", "mapBook", "members"});
    Cast cast{
        .file = file, .layered = root.Get("avatars").AsString() == "layered", .mapBook = root.String("mapBook", "")};
    // Reached with layered false for any word but "layered", so a misspelt kind is reported
    // instead of passing for skeletal.
    if (!cast.layered && root.Get("avatars").AsString() != "skeletal") {
        root.Get("avatars").Fail("should be \"skeletal\" or \"layered\"");
    }
    for (const auto& [key, item] : root.Get("members").Members()) {
        CastMember member{.key = key, .words = ReadWords(item, {"wear", "outfits"})};
        if (const auto wear = item.Find("wear")) member.wear = ReadWear(*wear, kit);
        if (const auto outfits = item.Find("outfits")) {
            for (const auto& [kind, outfit] : outfits->Members()) {
                // CastSkins walks the kit's kinds and looks each up here, so an outfit of another
                // kind would be dropped without a word.
                if (std::ranges::find(kit.outfits, kind) == kit.outfits.end()) {
                    outfit.Fail(fmt::format("names no outfit kind \"{}\" of the kit", kind));
                }
                CastOutfit& entry = member.outfits[kind];
                entry.words = ReadWords(outfit, {"wear"});
                if (const auto wear = outfit.Find("wear")) entry.wear = ReadWear(*wear, kit);
            }
        }
        cast.members.push_back(std::move(member));
    }
    return cast;
}

Catalogue ReadCatalogue(const fs::path& file, const Kit& kit) {
    const JsonFile json = JsonFile::Read(file);
    const JsonValue root = json.Root();
    root.ExpectOnly({"bodies", "words", "options", "swatches"});
    Catalogue catalogue{.file = file};
    const JsonValue bodies = root.Get("bodies");
    // A plain list uses each id as its own drawing word; an object maps the id to a separate one.
    if (bodies.IsArray()) {
        for (const JsonValue& body : bodies.Elements()) catalogue.bodyDrawings[body.AsString()] = body.AsString();
        for (const JsonValue& body : bodies.Elements()) catalogue.bodies.push_back(body.AsString());
    } else {
        for (const auto& [id, drawing] : bodies.Members()) {
            catalogue.bodies.push_back(id);
            catalogue.bodyDrawings[id] = drawing.AsString();
        }
    }
    if (catalogue.bodies.empty()) bodies.Fail("needs at least one body");

    std::map<std::string, JsonValue> lists;
    if (const auto words = root.Find("words")) {
        for (auto& [name, list] : words->Members()) lists.emplace(name, list);
    }
    // Accepts three forms: a string names a list under "words", an array makes each word both key
    // and value, and an object gives key and value apart. The named lists must therefore be
    // gathered before the options are read.
    const auto values = [&](const JsonValue& value) {
        std::optional<JsonValue> list = value;
        if (value.IsString()) {
            const auto named = lists.find(value.AsString());
            if (named == lists.end()) value.Fail("names no list of \"words\"");
            list = named->second;
        }
        std::vector<std::pair<std::string, std::string>> result;
        if (list->IsArray()) {
            for (const JsonValue& item : list->Elements()) result.emplace_back(item.AsString(), item.AsString());
        } else {
            for (const auto& [key, item] : list->Members()) result.emplace_back(key, item.AsString());
        }
        // PlayerSkins takes the first value of each word without a check, so an empty list must
        // not get past this point.
        if (result.empty()) value.Fail("lists no words");
        return result;
    };
    for (const JsonValue& item : root.Get("options").Elements()) {
        item.ExpectOnly({"skin", "icon", "iconWear", "iconBack", "iconFrame", "iconEachBody", "for", "wear"});
        PlayerOption option{.skin = item.Get("skin").AsString(),
                            .icon = item.String("icon", ""),
                            .wear = ReadWear(item.Get("wear"), kit)};
        if (const auto iconWear = item.Find("iconWear")) option.iconLook.wear = ReadWear(*iconWear, kit);
        if (const auto iconBack = item.Find("iconBack")) option.iconLook.back = ReadWear(*iconBack, kit);
        if (const auto iconFrame = item.Find("iconFrame")) option.iconLook.frame = ReadSquare(*iconFrame);
        option.iconLook.eachBody = item.Bool("iconEachBody", false);
        if (const auto words = item.Find("for")) {
            // The order of the words is kept, since it settles the order in which PlayerSkins
            // makes the combinations and so which one FirstLook finds first.
            for (const auto& [word, list] : words->Members()) option.words.emplace_back(word, values(list));
        }
        catalogue.options.push_back(std::move(option));
    }
    if (const auto swatches = root.Find("swatches")) {
        for (const auto& [section, colours] : swatches->Members()) {
            for (const auto& [id, colour] : colours.Members()) {
                catalogue.swatches.emplace_back(section + "." + id, colour.AsString());
            }
        }
    }
    return catalogue;
}

// Copies the text between braces and looks up each word: "hair_{hair}_back@{tint}" with hair "bob"
// and tint "brown" becomes "hair_bob_back@brown". Inserted values are not scanned again, so a
// brace inside one stays as it is.
std::string FillPattern(const std::string& pattern, const Words& words, const fs::path& file) {
    std::string out;
    for (std::size_t at = 0; at < pattern.size();) {
        const std::size_t open = pattern.find('{', at);
        if (open == std::string::npos) {
            out += pattern.substr(at);
            break;
        }
        const std::size_t close = pattern.find('}', open);
        if (close == std::string::npos) throw ContentError(file, 0, fmt::format("\"{}\" has an open brace", pattern));
        const std::string word = pattern.substr(open + 1, close - open - 1);
        const auto found = words.find(word);
        if (found == words.end()) {
            throw ContentError(file, 0, fmt::format("\"{}\" needs the word \"{}\", which is not given", pattern, word));
        }
        out += pattern.substr(at, open - at) + found->second;
        at = close + 1;
    }
    return out;
}

// The "normal" skin builds on the kit's normal wear and the member's changes; outfit skins build
// on the kit's outfit wear instead and do not take the member's own wear.
std::vector<SkinPlan> CastSkins(const Kit& kit, const Cast& cast, const CastMember& member) {
    std::vector<SkinPlan> skins;
    skins.push_back({"normal", Dress(kit, Merge(kit.normal, member.wear), member.words, cast.file)});
    for (const std::string& kind : kit.outfits) {
        // Later assignments win: the member's words, then the outfit kind, then the words of that
        // outfit. A kind the member does not mention still gets a skin, from the kit's outfit wear
        // and the member's words.
        Words words = member.words;
        words[std::string(OUTFIT_WORD)] = kind;
        Wear wear = kit.outfit;
        if (const auto found = member.outfits.find(kind); found != member.outfits.end()) {
            for (const auto& [word, value] : found->second.words) words[word] = value;
            wear = Merge(wear, found->second.wear);
        }
        skins.push_back({kind, Dress(kit, wear, words, cast.file)});
    }
    for (const auto& [name, wear] : kit.overlays) {
        // The patterns come from the kit, so a missing word is reported against the kit's file.
        skins.push_back({"overlay/" + name, Dress(kit, wear, member.words, kit.file)});
    }
    return skins;
}

std::vector<PlayerSkin> PlayerSkins(const Kit& kit, const Catalogue& catalogue, const std::string& body) {
    std::vector<PlayerSkin> skins;
    std::set<std::string> names;
    const auto drawing = catalogue.bodyDrawings.find(body);
    // A body without a drawing word is drawn under its own id.
    const std::string drawn = drawing != catalogue.bodyDrawings.end() ? drawing->second : body;
    for (const PlayerOption& option : catalogue.options) {
        // Every combination of the option's words, the first word changing slowest.
        std::vector<std::size_t> at(option.words.size(), 0);
        // The body runs before the counters move, so an option without words still makes one skin.
        for (bool more = true; more;) {
            // Two sets of words are filled side by side, because names use the keys, which the
            // wardrobe stores, and pictures use the drawing words. Body "1" may be named "1" and
            // drawn as "body_1".
            Words inName{{std::string(BODY_WORD), body}};
            Words inPictures{{std::string(BODY_WORD), drawn}};
            for (std::size_t i = 0; i < option.words.size(); ++i) {
                const auto& [key, value] = option.words[i].second[at[i]];
                inName[option.words[i].first] = key;
                inPictures[option.words[i].first] = value;
            }
            PlayerSkin skin{
                {FillPattern(option.skin, inName, catalogue.file), Dress(kit, option.wear, inPictures, catalogue.file)},
                option.icon.empty() ? std::string() : FillPattern(option.icon, inName, catalogue.file)};
            const IconLook& look = option.iconLook;
            // Without wear of its own, the icon shows the pictures the skin has just been given.
            skin.iconPictures =
                look.wear.empty() ? skin.skin.pictures : Dress(kit, look.wear, inPictures, catalogue.file);
            skin.iconBack = Dress(kit, look.back, inPictures, catalogue.file);
            skin.iconFrame = look.frame;
            skin.iconEachBody = look.eachBody;
            // Two combinations get the same name when the name pattern leaves out a word that has
            // several values, or when two options share a pattern.
            if (!names.insert(skin.skin.name).second) {
                throw ContentError(catalogue.file, 0, fmt::format("the option \"{}\" is made twice", skin.skin.name));
            }
            skins.push_back(std::move(skin));
            more = false;
            // Counts up like an odometer, last word first. Words with 2 and 3 values go through 0
            // 0, 0 1, 0 2, 1 0, 1 1, 1 2; then both counters fall back to 0, nothing sets more
            // again, and the loop ends after six skins.
            for (std::size_t i = option.words.size(); i-- > 0;) {
                if (++at[i] < option.words[i].second.size()) {
                    more = true;
                    break;
                }
                at[i] = 0;
            }
        }
    }
    for (const auto& [name, wear] : kit.overlays) {
        // Only the body word is given here, while CastSkins gives the member's words, so an
        // overlay pattern that serves both must find its words in either set.
        skins.push_back({{"overlay/" + name, Dress(kit, wear, {{std::string(BODY_WORD), drawn}}, kit.file)}, "", {}});
    }
    return skins;
}

// The pointers lead into the given vector, which must outlive the result unchanged. A part without
// any skin is left out, so the look can be shorter than the list of parts.
std::vector<const PlayerSkin*> FirstLook(const std::vector<PlayerSkin>& skins) {
    std::vector<const PlayerSkin*> look;
    for (const char* part : FIRST_LOOK) {
        const auto first = std::ranges::find_if(
            skins, [part](const PlayerSkin& skin) { return skin.skin.name.starts_with(std::string(part) + "/"); });
        if (first != skins.end()) look.push_back(&*first);
    }
    return look;
}

// Names the files PictureSvg reads, without checking that the SVG exists. If PictureSvg comes to
// read another file, it belongs in this list too.
std::vector<fs::path> PictureInputs(const Kit& kit, const PictureRef& picture) {
    std::vector<fs::path> files{kit.parts / (picture.part + ".svg")};
    if (const VariantTable table = FindVariantTable(kit.parts, picture.part); table.Exists()) {
        files.push_back(table.file);
    }
    return files;
}

std::string PictureSvg(const Kit& kit, const PictureRef& picture) {
    const fs::path file = kit.parts / (picture.part + ".svg");
    const std::optional<std::string> text = base::ReadFile(file);
    if (!text) throw ContentError(kit.file, 0, fmt::format("names the part \"{}\", which the kit lacks", picture.part));
    const VariantTable table = FindVariantTable(kit.parts, picture.part);
    // Without a table the drawing is returned as it stands, and a variant asked for is an error.
    // With one, the variant must match an entry by name, even when it is empty.
    if (!table.Exists()) {
        if (!picture.variant.empty()) {
            throw ContentError(file, 0, fmt::format("has no colour table for the variant \"{}\"", picture.variant));
        }
        return *text;
    }
    for (const Variant& variant : ReadVariants(table)) {
        if (variant.name == picture.variant) return Recolour(*text, variant);
    }
    throw ContentError(table.file, 0, fmt::format("has no variant \"{}\" for {}", picture.variant, picture.part));
}

std::string StackedSvg(const Kit& kit, const std::vector<PictureRef>& pictures) {
    std::string out;
    for (const PictureRef& picture : pictures) {
        const std::string text = PictureSvg(kit, picture);
        // Keeps what lies between the root's opening tag and the last closing one. In "<svg
        // a><g/></svg>" start is 6 and end is 11, so the 4 characters "<g/>" from position 7
        // remain. The root's attributes, such as a viewBox, go with it, so the drawing must
        // already use the frame's coordinates.
        const std::size_t open = text.find("<svg");
        const std::size_t start = open == std::string::npos ? open : text.find('>', open);
        const std::size_t end = text.rfind("</svg>");
        if (start == std::string::npos || end == std::string::npos || end < start) {
            throw ContentError(kit.parts / (picture.part + ".svg"), 0, "is not an SVG picture");
        }
        out += text.substr(start + 1, end - start - 1);
    }
    return out;
}

std::vector<PictureRef> Stack(const Kit& kit, const std::vector<const SkinPlan*>& skins,
                              const std::string& expression) {
    // One picture per slot, overwritten as the skins go by. A skin that leaves a slot bare has no
    // picture for it, so an earlier skin's picture stays.
    std::map<std::string, PictureRef> bySlot;
    for (const SkinPlan* skin : skins) {
        for (const WornPicture& worn : skin->pictures) {
            const KitSlot& slot = *kit.FindSlot(worn.slot);
            // For the expression "smile" the slot "mouth" takes "mouth_smile" and passes over
            // "mouth_idle". An expression the skins lack leaves such slots out of the stack.
            if (!slot.expression || worn.attachment == slot.name + "_" + expression) bySlot[worn.slot] = worn.picture;
        }
    }
    std::vector<PictureRef> stack;
    // Walks the kit's slots and not the map, whose order is alphabetical and would put the layers
    // in the wrong depth.
    for (const KitSlot& slot : kit.slots) {
        const auto found = bySlot.find(slot.name);
        // A slot empty in the setup pose (the steam) shows only while an animation plays.
        if (found != bySlot.end() && !kit.SetupAttachment(slot).empty()) stack.push_back(found->second);
    }
    return stack;
}

}  // namespace content
