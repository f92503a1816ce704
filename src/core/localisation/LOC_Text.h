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
    // A label that comes to life in the middle of a frame is drawn before it starts: one whose key its template
    // gave is filled as it wakes too, so that no frame shows the authored key.
    void Wake() override {
        if (!key.empty()) {
            Refresh();
        }
    }
    void Start() override { Refresh(); }
};

}  // namespace core
