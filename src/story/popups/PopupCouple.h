// The new-couple announcement: the two partners' pictures side by side (or the one picture there is, centred),
// their names joined by " & ", an entrance with its sound. It ignores every tap until its entrance clip has
// played; the caller's close action runs once the popup has gone.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "core/popups/Popup.h"
#include "engine/scene/Ref.h"

namespace engine {
class Object;
}
namespace engine::ui {
class Text;
}  // namespace engine::ui

namespace core {

class PopupCouple : public Popup {
public:
    static constexpr std::string_view TEMPLATE = "PopupCouple";
    static constexpr std::string_view ENTRANCE_ANIM = "PopupCouple_IN";
    static constexpr std::string_view SOUND = "new_couple";

    // Opens the popup for the book's two cast members; null when the template is missing, and then onClose runs
    // at once, so that nothing waits for a popup that cannot show.
    static PopupCouple* Show(std::string_view bookKey, std::string_view contestantA, std::string_view contestantB,
                             std::function<void()> onClose);

    // The popup has come up: while locked, the panel enters with its sound and the lock starts to run out.
    void OnShowed() override;
    void OnPopupPanelButtonClick(const std::string& buttonTag, PopupButton* button) override;
    void Bind(engine::Fields& fields) override;

    bool Locked() const { return locked; }

    engine::Ref<engine::Object> panel;
    // The logical path of the entrance clip; its length is how long the popup stays locked.
    std::string customAnim;
    // Picture slots: each shows its picture on the image of its descendant "Picture".
    engine::Ref<engine::Object> avatar1;
    engine::Ref<engine::Object> avatar2;
    engine::Ref<engine::Object> avatar3;
    engine::Ref<engine::ui::Text> labelCouple;
    std::function<void()> onClose;

protected:
    void OnDestroy() override;

private:
    void Fill(std::string_view bookKey, std::string_view contestantA, std::string_view contestantB);
    void StartEntrance();
    float LockSeconds() const;

    bool locked = true;
    bool closing = false;
};

}  // namespace core
