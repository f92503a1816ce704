// Fills the text label on its object from the localisation table when the label starts: the text of `key`,
// followed by `sufix`, upper-cased when `uppercase` is set. The key "*" takes the key from the label's own
// authored text, written as an asterisk followed by the key, so a template reads as its texts' keys.
//
//     <object name="Title"><Text text="*exitTitle"/><LOC_Text key="*"/></object>
#pragma once

#include <string>

#include "engine/scene/Component.h"

namespace core {

class LOC_Text : public engine::Component {
public:
    static constexpr std::string_view FROM_LABEL = "*";

    void Refresh();

    void Bind(engine::Fields& fields) override;

    std::string key;
    std::string sufix;
    bool uppercase = false;

protected:
    void Start() override { Refresh(); }
};

}  // namespace core
