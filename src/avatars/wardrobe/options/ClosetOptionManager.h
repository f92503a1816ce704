// The wardrobe's list of options for one section: pooled buttons with each option's icon, price and marks, and
// the highlight around the option worn. Buttons made on a screen stay for its life, all sections mixed.
#pragma once

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "base/Json.h"
#include "core/profile/ClosetSection.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Object;
}

namespace core {

class ClosetOptionButton;
class ClosetShop;

class ClosetOptionManager : public engine::Component {
public:
    // The built-in file of ids that lead each section.
    static constexpr std::string_view ORDER_FILE = "Data/ClosetOrder";

    // Orders (once per section), makes or reuses and shows the section's buttons, then selects the one selected.
    void OptionsShow(ClosetSection section, std::vector<std::string> options, const std::string& selected,
                     std::vector<int> prices);
    ClosetOptionButton* OptionGet(ClosetSection section, const std::string& item) const;
    // Starts reading the book's option pictures and the list's marks on another thread, for a screen to call as
    // it begins to open (before its fade), so that its first section need not wait for them.
    static void PrefetchPictures(std::string_view bookKey);
    void OptionsHideCurrent();
    void OptionsDeselectCurrent();
    // Every button re-reads its price from the cart; the count of those that changed.
    int SyncItemPrices(ClosetShop* cart);
    engine::Object* Highlight() const;

    void Bind(engine::Fields& fields) override;

    engine::Ref<engine::Object> optionTemplate;
    engine::Ref<engine::Object> content;
    engine::Ref<engine::Object> highlight;

private:
    // Moves the ids the order file lists for the section to the front, their prices with them; once per section.
    void OrderSection(ClosetSection section, std::vector<std::string>& items, std::vector<int>& prices);
    void OptionsCreate(ClosetSection section, const std::vector<std::string>& options, const std::vector<int>& prices);
    ClosetOptionButton* MakeButton(ClosetSection section, const std::string& item, int price);

    std::vector<engine::Ref<ClosetOptionButton>> optionButtons;
    // Read on the first ordering, so that a list filled before it first shows is ordered all the same.
    std::optional<base::Json> order;
    std::set<ClosetSection> alreadyOrdered;
};

}  // namespace core
