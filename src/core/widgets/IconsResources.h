// A runner's table of item icons: the picture of each item type (gems 1, tickets 8, ...), written in a template
// as `icons="1=ui/icon_gem 8=ui/icon_ticket"`. A later entry of the same type wins.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Fields.h"
#include "engine/ui/Sprite.h"

namespace core {

struct StoreIcon {
    int type = 0;
    std::string sprite;
};

class IconsResources : public engine::Component {
public:
    // The icon of the type, or null.
    const engine::ui::Sprite* getSprite(int type) const;

    void Bind(engine::Fields& fields) override;

    std::vector<StoreIcon> icons;

private:
    mutable std::map<int, engine::ui::SpritePtr> _iconsDic;
    mutable bool built = false;
};

}  // namespace core

namespace engine {

template <>
struct FieldTraits<core::StoreIcon> {
    static bool Parse(std::string_view text, core::StoreIcon& value, FieldContext& context, int line);
};

}  // namespace engine
