// The lives counter of the screens' top bars: the ticket count, or the infinite-lives mark while infinite lives
// last, with a countdown to the next ticket or to the end of infinite lives. Each refresh turns the time elapsed
// since the recovery origin into tickets, up to the maximum; a tap asks the active runner to open the store.
#pragma once

#include <cstdint>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Event.h"
#include "engine/scene/Ref.h"

namespace engine::ui {
class Button;
class Text;
}  // namespace engine::ui

namespace core {

class Game;

class LivesMark : public engine::Component {
public:
    // How often the countdowns are written.
    static constexpr double TICK_SECONDS = 0.5;
    static constexpr std::string_view RECOVER_SOURCE = "timeRecover";

    // Sets the recovery origin to now, or to the given time, and answers it.
    static std::int64_t UpdateLiveSpendOriginTS();
    static std::int64_t UpdateLiveSpendOriginTS(std::int64_t origin);

    // Credits the whole intervals elapsed since the origin, shows the count or the infinite mark and starts the
    // countdown that fits.
    void UpdateLabel();
    void OnButtonClick();

    void Bind(engine::Fields& fields) override;

    engine::Ref<engine::ui::Button> m_button;
    engine::Ref<engine::ui::Text> m_lives;
    engine::Ref<engine::ui::Text> m_timer;
    engine::Ref<engine::Object> m_infinite;

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Recover(Game& game, int maximum);
    void SetTimer(std::string text);
    engine::Routine CR_NextTicket(std::int64_t origin);
    engine::Routine CR_Infinite();

    bool isUpdatingLabel = false;
    engine::Subscription ticketsSubscription;
};

}  // namespace core
