#include "tools/content/builder/WardrobeCheck.h"

#include <array>
#include <functional>
#include <set>

#include <fmt/format.h>

#include "tools/content/builder/JsonFile.h"

namespace content {

namespace {

using Names = std::set<std::string, std::less<>>;

// Most sections' options are worn as "<section>/<section><id>"; these under other names.
struct Renamed {
    std::string_view section;
    std::string_view folder;
    std::string_view part;
};
constexpr std::array RENAMED = {
    Renamed{"earrings", "earring", "earring"},
    Renamed{"shoes", "shoes", "footwear"},
    Renamed{"finale", "dressfinale", "finale"},
};
// Sections whose options have no skin of their own: the body's colour and build are chosen elsewhere.
constexpr std::array<std::string_view, 3> WITHOUT_SKIN = {"skin", "body", "tint"};

// "_" and ids holding "_" choose nothing.
bool ChoosesNothing(const std::string& id) {
    return id.empty() || id.find('_') != std::string::npos;
}

std::string PropSkin(std::string_view section, const std::string& id) {
    if (const std::size_t dot = id.find('.'); dot != std::string::npos) {
        const std::string kind = id.substr(0, dot);
        return kind + "/" + kind + id.substr(dot + 1);
    }
    if (std::ranges::find(WITHOUT_SKIN, section) != WITHOUT_SKIN.end()) return {};
    if (section.starts_with("tattoo")) return "tattoos/" + std::string(section) + id;
    const auto renamed = std::ranges::find(RENAMED, section, &Renamed::section);
    if (renamed != RENAMED.end()) return fmt::format("{}/{}{}", renamed->folder, renamed->part, id);
    return fmt::format("{0}/{0}{1}", section, id);
}

std::vector<std::string> Ids(const JsonValue& owner, std::string_view key) {
    std::vector<std::string> ids;
    if (const auto list = owner.Find(key)) {
        for (const JsonValue& id : list->Elements()) ids.push_back(id.AsString());
    }
    return ids;
}

void Expect(const Names& names, const JsonValue& where, const std::string& skin) {
    if (!names.contains(skin)) {
        where.Fail(fmt::format("lists an option the player's skeleton lacks: no skin \"{}\"", skin));
    }
}

// Each name the lists make, for every combination of the two lists' ids.
void ExpectEach(const Names& names, const JsonValue& where, const std::vector<std::string>& first,
                const std::vector<std::string>& second,
                const std::function<std::string(const std::string&, const std::string&)>& name) {
    for (const std::string& a : first) {
        for (const std::string& b : second) Expect(names, where, name(a, b));
    }
}

void CheckTone(const Names& names, const JsonValue& entry) {
    const std::string tone = entry.Get("skin").AsString();
    const auto ids = [&](std::string_view key) { return Ids(entry, key); };
    const std::vector<std::string> one{""};
    Expect(names, entry, "skin/" + tone);
    ExpectEach(names, entry, ids("hair"), ids("tint"),
               [](const auto& hair, const auto& tint) { return fmt::format("hair/hair {} {}", hair, tint); });
    ExpectEach(names, entry, ids("eyebrow"), ids("tint"),
               [](const auto& brow, const auto& tint) { return fmt::format("eyebrow/eyebrow {} {}", brow, tint); });
    ExpectEach(names, entry, ids("eyes"), one,
               [&](const auto& eye, const auto&) { return fmt::format("eyes/eye {} {}", eye, tone); });
    ExpectEach(names, entry, ids("iris"), one, [](const auto& iris, const auto&) { return "iris/iris " + iris; });
    ExpectEach(names, entry, ids("nose"), one,
               [&](const auto& nose, const auto&) { return fmt::format("nose/nose {} {}", nose, tone); });
    ExpectEach(names, entry, ids("mouth"), ids("lipstick"), [&](const auto& mouth, const auto& lipstick) {
        return fmt::format("mouth/mouth {} {}_{}", tone, mouth, lipstick);
    });
    for (const char* section : {"piercing", "tattooarm", "tattoolegs", "tattootorso"}) {
        for (const std::string& id : ids(section)) {
            if (!ChoosesNothing(id)) Expect(names, entry, PropSkin(section, id));
        }
    }
}

}  // namespace

void CheckWardrobe(const std::filesystem::path& bookInfo, const std::vector<SkinPlan>& skins) {
    const JsonFile json = JsonFile::Read(bookInfo);
    const auto avatar = json.Root().Find("myAvatar");
    if (!avatar || !avatar->IsObject()) return;
    Names names;
    for (const SkinPlan& skin : skins) names.insert(skin.name);
    if (const auto tones = avatar->Find("skins")) {
        for (const JsonValue& entry : tones->Elements()) CheckTone(names, entry);
    }
    if (const auto props = avatar->Find("props")) {
        for (const auto& [section, list] : props->Members()) {
            for (const JsonValue& id : list.Elements()) {
                const std::string skin = PropSkin(section, id.AsString());
                if (!ChoosesNothing(id.AsString()) && !skin.empty()) Expect(names, id, skin);
            }
        }
    }
}

}  // namespace content
