#include "economy/offers/SpecialOfferButton.h"

#include <string>

#include "core/audio/AudioManager.h"
#include "core/time/NetworkTime.h"
#include "economy/offers/PopupSpecialOffer.h"
#include "economy/offers/SpecialOffer.h"
#include "economy/store/IAP.h"
#include "engine/motion/Tween.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Object.h"
#include "engine/scene/Registry.h"
#include "engine/ui/Text.h"

namespace core {

namespace {

const bool registered = engine::RegisterComponent<SpecialOfferButton>("SpecialOfferButton");

constexpr std::string_view TAP_SOUND = "Ui_Tap_Basic";
constexpr double COUNTDOWN_STEP_SECONDS = 1;

}  // namespace

void SpecialOfferButton::Init() {
    // Any purchase may be the offer's own, bought from its popup or from the store: the button listens for as
    // long as it shows.
    Unsubscribe();
    purchaseSubscription = IAP::onPurchase().Subscribe(*this, [this] { OnPurchase(); });
    PopupButton::Init();
    specialOffer = SpecialOffer::GetActiveOffer();
    SpecialOffer::AddButton(*this);
    initialized = true;
    Present();
}

void SpecialOfferButton::OnEnable() {
    PopupButton::OnEnable();
    // Routines end with the object's deactivation; coming back, the button starts its countdown again.
    if (initialized && specialOffer != nullptr) {
        Present();
    }
}

void SpecialOfferButton::OnDisable() {
    opening = false;
    PopupButton::OnDisable();
}

void SpecialOfferButton::OnDestroy() {
    Unsubscribe();
    PopupButton::OnDestroy();
}

void SpecialOfferButton::Present() {
    const bool counting = specialOffer != nullptr && SpecialOffer::HasCountdown(*specialOffer);
    engine::SetActive(timer, counting);
    if (counting) {
        StartRoutine(CR_Countdown());
    }
    if (scaleTarget) {
        scaleTarget->GetTransform().SetLocalScale(engine::Vec3{0, 0, 1});
        engine::motion::Tween::Scale(*scaleTarget, engine::Vec2{originalScale.x, originalScale.y}, POP_IN_SECONDS)
            .BindTo(*this);
    }
}

engine::Routine SpecialOfferButton::CR_Countdown() {
    const std::int64_t end = SpecialOffer::EndOf(*specialOffer);
    while (true) {
        std::string text;
        const std::int64_t left = NetworkTime::SecondsTo(end, &text, true, true, false);
        if (m_timer) {
            m_timer->SetText(text);
        }
        if (left <= 0) {
            Hide();
            co_return;
        }
        co_await engine::Seconds(COUNTDOWN_STEP_SECONDS);
    }
}

void SpecialOfferButton::OnPointerUp(engine::ui::PointerData& data) {
    // The release is this button's own: the popup button's would spring the target back and sound a second time.
    engine::ui::Button::OnPointerUp(data);  // NOLINT(bugprone-parent-virtual-call)
    if (opening || !m_button || !m_button->IsInteractable()) {
        return;
    }
    AudioManager::Play(TAP_SOUND);
    if (!scaleTarget) {
        PopupSpecialOffer::Show(nullptr);
        return;
    }
    opening = true;
    engine::motion::Tween::Scale(*scaleTarget, engine::Vec2{originalScale.x, originalScale.y}, RELEASE_SECONDS)
        .BindTo(*this)
        .OnComplete([self = engine::Ref<SpecialOfferButton>(this)] {
            if (self) {
                self->opening = false;
                PopupSpecialOffer::Show(nullptr);
            }
        });
}

void SpecialOfferButton::OnPurchase() {
    // The popup marks its offer as bought when it hears the same event, after this button: look a frame later.
    StartRoutine(CR_CheckAfterPurchase());
}

engine::Routine SpecialOfferButton::CR_CheckAfterPurchase() {
    co_await engine::NextFrame();
    if (!SpecialOffer::IsValid(specialOffer)) {
        Hide();
    }
}

void SpecialOfferButton::Hide() {
    Unsubscribe();
    GetObject().SetActive(false);
}

void SpecialOfferButton::Unsubscribe() {
    if (purchaseSubscription) {
        IAP::onPurchase().Unsubscribe(purchaseSubscription);
        purchaseSubscription = {};
    }
}

void SpecialOfferButton::Bind(engine::Fields& fields) {
    PopupButton::Bind(fields);
    fields.Add("m_timer", m_timer).Add("timer", timer);
}

}  // namespace core
