// The cast directory: every cast member of the books read so far, by lower-case name, the gender groups that
// story commands address ("all", "girl", "boy") and the display name of a character key. It only grows: the
// first book that brings a character keeps its definition.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Json.h"
#include "base/Maps.h"
#include "engine/scene/Component.h"

namespace core {

struct MarovanDefinition {
    std::string name;
    int age = 0;
    int season = 0;
    // Story traits; the boolean "female" decides the gender groups.
    base::Json traits = base::Json::Object();

    // Nothing for an entry that is not an object.
    static std::shared_ptr<MarovanDefinition> FromJson(const base::Json& json);
    bool isFemale() const;
    bool isMale() const { return !isFemale(); }
    std::string GetInGameName() const;
};
using MarovanPtr = std::shared_ptr<MarovanDefinition>;

struct MarovansDefinition {
    std::string tag;
    std::string version;
    std::vector<MarovanPtr> list;
};

class Marovans : public engine::Component {
public:
    // The directory of the running application, or null.
    static Marovans* Instance();

    MarovansDefinition definition;
    base::OrderedMap<std::string, MarovanPtr> dicMarovans;

    // Adds copies of a book's cast, their traits under lower-case keys; the records handed in are not changed.
    // Null and nameless entries are skipped, and so is a name already known.
    bool AddAvatarList(const std::vector<MarovanPtr>* definitions, std::string_view tag);
    MarovanPtr GetByName(std::optional<std::string_view> name) const;
    MarovanPtr GetByNameNoLog(std::string_view name) const;
    bool IsInGroup(std::string_view name, std::optional<std::string_view> group) const;
    std::vector<std::string> GetGroupList(std::string_view group) const;
    std::string GetInGameName(std::string_view name) const;

protected:
    void Wake() override;
    void OnDestroy() override;
};

}  // namespace core
