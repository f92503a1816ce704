// The home screen's word that a book's next season is out, with a button to start it and one to close.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "core/popups/Popup.h"
#include "engine/scene/Ref.h"
#include "home/library/LibraryData.h"

namespace engine::ui {
class Text;
}

namespace core {

class PopupPromoteNextSeason : public Popup {
public:
    static constexpr std::string_view TEMPLATE = "PopupPromoteNextSeason";

    // Opens the prompt for the next season's book. onHide runs as the popup closes, whichever button closed it;
    // onStart runs first when the player chose to play. Null when the template is missing (then onHide runs).
    static PopupPromoteNextSeason* Show(LibraryData::BookPtr book, std::function<void()> onHide,
                                        std::function<void()> onStart);

    // The body text naming the season.
    static std::string MainText(std::string_view seasonName);
    void SetMainText(std::string_view seasonName);

    // The two buttons.
    void Open();
    void Close();

    void OnPopupPanelButtonClick(const std::string& buttonTag, PopupButton* button) override;
    void Bind(engine::Fields& fields) override;

    engine::Ref<engine::ui::Text> bodyText;
    std::function<void()> onHide;
    std::function<void()> onStart;
    LibraryData::BookPtr bookToRepresent;

protected:
    void Start() override;

private:
    bool answered = false;
};

}  // namespace core
