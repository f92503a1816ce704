/*
 * Holds a book's wardrobe JSON against the part skins that were planned for the avatar. The
 * Wardrobe class keeps two sets of facts: the names of the skins that exist, and the ids offered
 * in each section. Tones, props and extras are checked first and fill the offered ids as they go;
 * the starting choices, prices, locks and new items are then tested against them, so the order of
 * calls in CheckWardrobe matters. A fault is reported on the JSON value that caused it.
 */
#include "tools/content/builder/WardrobeCheck.h"

#include <array>
#include <functional>
#include <map>
#include <set>

#include <fmt/format.h>

#include "avatars/skeletal/SkinParts.h"
#include "base/Enum.h"
#include "core/profile/ClosetSection.h"
#include "tools/content/builder/JsonFile.h"

namespace content {

namespace {

using Names = std::set<std::string, std::less<>>;

// The lists of a skin tone, which the wardrobe offers as that tone's options of the same-named section.
constexpr std::array TONE_LISTS = {"eyes",     "eyebrow", "hair",     "tint",      "iris",       "mouth",
                                   "lipstick", "nose",    "piercing", "tattooarm", "tattoolegs", "tattootorso"};

// The face's sections, whose part skins are named from several choices together (checked with the tones).
constexpr std::array<std::string_view, 7> FACE = {"eyes", "eyebrow", "hair", "iris", "mouth", "lipstick", "nose"};

// "_" and ids holding "_" choose nothing.
bool ChoosesNothing(const std::string& id) {
    return id.empty() || id.find('_') != std::string::npos;
}

// The section strings of the JSON must equal the enumerator names of core::ClosetSection, so
// renaming one there changes what books may write.
bool IsSection(std::string_view name) {
    return base::EnumFromName<core::ClosetSection>(name).has_value();
}

// A missing list counts as an empty one, so a tone may leave out any list and nothing is then
// expected of it.
std::vector<std::string> Ids(const JsonValue& owner, std::string_view key) {
    std::vector<std::string> ids;
    if (const auto list = owner.Find(key)) {
        for (const JsonValue& id : list->Elements()) ids.push_back(id.AsString());
    }
    return ids;
}

class Wardrobe {
public:
    // The rules are kept by reference and must outlive this object. Bodies are only recorded as
    // offered, so that a start choice or a key may name them; no skin is looked up for them here.
    Wardrobe(const std::vector<SkinPlan>& skins, const WardrobeRules& rules) : rules(rules) {
        for (const SkinPlan& skin : skins) names.insert(skin.name);
        for (const std::string& body : rules.bodies) offered["body"].insert(body);
    }

    void CheckTone(const JsonValue& entry) {
        const std::string tone = entry.Get("skin").AsString();
        const auto ids = [&](std::string_view key) { return Ids(entry, key); };
        // The tone is itself an item of the section "skin", which lets a price or a starting
        // choice name it.
        offered["skin"].insert(tone);
        for (const char* list : TONE_LISTS) {
            // Ids are recorded as they stand, even those that choose nothing, which ExpectItem
            // would leave out.
            for (const std::string& id : ids(list)) offered[list].insert(id);
        }
        // A second list with one empty id makes ExpectEach run once for each first id; the name
        // functions that go with it ignore the second argument.
        const std::vector<std::string> one{""};
        Expect(entry, "skin/" + tone);
        // Hairs "bob" and "bun" with tints "red" and "black" need four skins, from "hair/hair bob
        // red" to "hair/hair bun black". With no tint listed there is no combination and no hair
        // is looked up.
        ExpectEach(entry, ids("hair"), ids("tint"),
                   [](const auto& hair, const auto& tint) { return fmt::format("hair/hair {} {}", hair, tint); });
        ExpectEach(entry, ids("eyebrow"), ids("tint"),
                   [](const auto& brow, const auto& tint) { return fmt::format("eyebrow/eyebrow {} {}", brow, tint); });
        ExpectEach(entry, ids("eyes"), one,
                   [&](const auto& eye, const auto&) { return fmt::format("eyes/eye {} {}", eye, tone); });
        ExpectEach(entry, ids("iris"), one, [](const auto& iris, const auto&) { return "iris/iris " + iris; });
        ExpectEach(entry, ids("nose"), one,
                   [&](const auto& nose, const auto&) { return fmt::format("nose/nose {} {}", nose, tone); });
        // The tone comes first here, unlike the eyes and nose: tone "light", mouth "smile" and
        // lipstick "rose" need "mouth/mouth light smile_rose".
        ExpectEach(entry, ids("mouth"), ids("lipstick"), [&](const auto& mouth, const auto& lipstick) {
            return fmt::format("mouth/mouth {} {}_{}", tone, mouth, lipstick);
        });
        // These do not combine with another choice, so ItemSkin can name the skin from the section
        // and id alone.
        for (const char* section : {"piercing", "tattooarm", "tattoolegs", "tattootorso"}) {
            for (const std::string& id : ids(section)) ExpectItem(entry, section, id);
        }
    }

    void CheckProps(const JsonValue& props) {
        for (const auto& [section, list] : props.Members()) {
            // Besides looking up the skin, this records the id as offered, which is what later
            // allows a price or lock on the prop.
            for (const JsonValue& id : list.Elements()) ExpectItem(id, section, id.AsString());
        }
    }

    // "<id>/<first episode>[/<last episode>]": without an episode the wardrobe passes the extra over.
    void CheckExtras(const JsonValue& extras) {
        for (const auto& [section, list] : extras.Members()) {
            for (const JsonValue& extra : list.Elements()) {
                const std::string text = extra.AsString();
                const std::size_t slash = text.find('/');
                if (slash == std::string::npos) extra.Fail("needs the episode it comes with: \"<id>/<episode>\"");
                // Only the id before the first slash is used: "hat/3/5" is checked as "hat". The
                // episodes themselves are not read.
                ExpectItem(extra, section, text.substr(0, slash));
            }
        }
    }

    // The choices a fresh book starts with, whose parts the player's avatar wears at once.
    void CheckStart(const JsonValue& setup) {
        // Collected first and combined after the loop, because a hair's skin needs the tint as
        // well and the two may stand in either order.
        std::map<std::string, std::string, std::less<>> chosen;
        for (const auto& [section, value] : setup.Members()) {
            if (!IsSection(section)) value.Fail(fmt::format("names no wardrobe section \"{}\"", section));
            const std::string id = value.AsString();
            // Must come before ExpectItem, which adds the id to the offered ones; the other way
            // round, this test could not fail for the sections that reach it.
            ExpectOffered(value, section, id);
            // A face choice has no skin of its own to look up. Hair and eyebrow are combined with
            // the tint below; the other face choices are held only against the offered lists.
            if (std::ranges::find(FACE, section) == FACE.end()) ExpectItem(value, section, id);
            chosen[section] = id;
        }
        // A combination is checked only when all its choices are set, so a starting hair without a
        // tint is passed over.
        const auto has = [&](std::initializer_list<const char*> keys) {
            return std::ranges::all_of(keys, [&](const char* key) { return chosen.contains(key); });
        };
        if (has({"hair", "tint"})) Expect(setup, fmt::format("hair/hair {} {}", chosen["hair"], chosen["tint"]));
        if (has({"eyebrow", "tint"})) {
            Expect(setup, fmt::format("eyebrow/eyebrow {} {}", chosen["eyebrow"], chosen["tint"]));
        }
        if (has({"skin"})) Expect(setup, "skin/" + chosen["skin"]);
    }

    // Keys are an item code ("sleep.1") or a part skin's name; each names the parts the item hides.
    void CheckHidden(const JsonValue& hidden) {
        for (const auto& [key, list] : hidden.Members()) {
            const std::size_t dot = key.find('.');
            // The slash is tested first, so a part skin's name that contains a dot is not split.
            // "sleep.1" becomes ItemSkin("sleep", "1"), and a key with neither mark is taken as a
            // skin name.
            const std::string skin = key.find('/') != std::string::npos ? key
                                     : dot != std::string::npos ? ItemSkin(key.substr(0, dot), key.substr(dot + 1))
                                                                : key;
            if (!names.contains(skin))
                list.Fail(fmt::format("hides parts for \"{}\", which the player cannot wear", key));
            for (const JsonValue& part : list.Elements()) {
                const std::string name = part.AsString();
                // The same list means different things by avatar kind: wardrobe sections for a
                // layered one, otherwise parts of the skeleton.
                const bool known =
                    rules.layered ? IsSection(name) : base::EnumFromName<core::SkinPartID>(name).has_value();
                if (!known) {
                    part.Fail(fmt::format("hides \"{}\", which names no {}", name,
                                          rules.layered ? "wardrobe section" : "part of the player's skeleton"));
                }
            }
        }
    }

    // A price, lock or new mark names its item "<section>.<id>", which the wardrobe must offer.
    void CheckKey(const JsonValue& where, const std::string& key) {
        // Only the first dot separates, so "hat.2.b" is the item "2.b" of "hat".
        const std::size_t dot = key.find('.');
        if (dot == std::string::npos || !IsSection(key.substr(0, dot))) {
            where.Fail(fmt::format("\"{}\" should be \"<section>.<id>\" of a wardrobe section", key));
        }
        const std::string section = key.substr(0, dot);
        // For a section that nothing was offered in, the index creates an empty set, so the key
        // fails here like any unknown item.
        if (!offered[section].contains(key.substr(dot + 1))) {
            where.Fail(fmt::format("\"{}\" names an item the wardrobe does not offer", key));
        }
    }

private:
    void Expect(const JsonValue& where, const std::string& skin) const {
        if (!names.contains(skin)) {
            where.Fail(fmt::format("lists an option the player's skeleton lacks: no skin \"{}\"", skin));
        }
    }

    void ExpectItem(const JsonValue& where, std::string_view section, const std::string& id) {
        // Such ids are neither recorded as offered nor looked up.
        if (ChoosesNothing(id)) return;
        offered[std::string(section)].insert(id);
        // An empty name from ItemSkin means there is no skin to look for; the id still counts as
        // offered.
        if (const std::string skin = ItemSkin(section, id); !skin.empty()) Expect(where, skin);
    }

    // A starting choice of a section the wardrobe lists must be one of its items.
    void ExpectOffered(const JsonValue& where, const std::string& section, const std::string& id) {
        const auto list = offered.find(section);
        // A section without any list passes, since there is nothing to compare with, and so does
        // an id that chooses nothing.
        if (ChoosesNothing(id) || list == offered.end() || list->second.contains(id)) return;
        where.Fail(fmt::format("starts with \"{}\", which the wardrobe does not offer in {}", id, section));
    }

    // Each name the lists make, for every combination of the two lists' ids.
    void ExpectEach(const JsonValue& where, const std::vector<std::string>& first,
                    const std::vector<std::string>& second,
                    const std::function<std::string(const std::string&, const std::string&)>& name) const {
        for (const std::string& a : first) {
            for (const std::string& b : second) Expect(where, name(a, b));
        }
    }

    const WardrobeRules& rules;
    Names names;
    std::map<std::string, Names, std::less<>> offered;  // section to the ids the wardrobe lists in it
};

}  // namespace

void CheckWardrobe(const std::filesystem::path& bookInfo, const std::vector<SkinPlan>& skins,
                   const WardrobeRules& rules) {
    const JsonFile json = JsonFile::Read(bookInfo);
    const JsonValue root = json.Root();
    const auto avatar = root.Find("myAvatar");
    // Without a "myAvatar" object the prices, locks and new items are not checked either, as there
    // are no offered items to hold them against.
    if (!avatar || !avatar->IsObject()) return;
    Wardrobe wardrobe(skins, rules);
    // Everything that adds offered ids runs before CheckStart and CheckKey; moved after them,
    // valid items would be reported as not offered.
    if (const auto tones = avatar->Find("skins")) {
        for (const JsonValue& entry : tones->Elements()) wardrobe.CheckTone(entry);
    }
    if (const auto props = avatar->Find("props")) wardrobe.CheckProps(*props);
    if (const auto extras = avatar->Find("propsEpisodeUnlock")) wardrobe.CheckExtras(*extras);
    if (const auto setup = avatar->Find("initialSetup")) wardrobe.CheckStart(*setup);
    if (const auto hidden = avatar->Find("propsHiddenParts")) wardrobe.CheckHidden(*hidden);
    for (const char* keyed : {"closetPrices", "closetQuestLock"}) {
        if (const auto table = root.Find(keyed)) {
            // Only the keys are checked; the value serves as the place to report the fault. In
            // "closetNewItems" the keys are list elements and so are their own place.
            for (const auto& [key, value] : table->Members()) wardrobe.CheckKey(value, key);
        }
    }
    if (const auto fresh = root.Find("closetNewItems")) {
        for (const JsonValue& key : fresh->Elements()) wardrobe.CheckKey(key, key.AsString());
    }
}

}  // namespace content
