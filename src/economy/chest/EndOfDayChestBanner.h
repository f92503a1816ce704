// The book preview's chest banner: the next chest's goal, or a chest ready to open. A book with fewer episodes than
// the goal hides it.
#pragma once

#include <string>
#include <string_view>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine::ui {
class Text;
}

namespace core {

class EndOfDayChestBanner : public engine::Component {
public:
    // Keeps the book and refreshes; the book preview calls it as it opens.
    void SetBook(std::string_view bookKey);
    void Refresh();
    // The banner's button: the chest when one is pending, else the progress towards it.
    void OnClick();

    void Bind(engine::Fields& fields) override;

    std::string bookKey;
    engine::Ref<engine::Object> goal;
    engine::Ref<engine::Object> open;
    engine::Ref<engine::ui::Text> goalTX;
    engine::Ref<engine::ui::Text> headerTX;
};

}  // namespace core
