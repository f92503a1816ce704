/*
 * Start hides the logo, gives it the current book's cover and launches a routine that grows it to
 * full size, holds it and shrinks it away again. Timing and size come from the bound fields.
 */
#include "home/preview/BookLogoGameUI.h"

#include "core/app/App.h"
#include "engine/motion/Tween.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Registry.h"
#include "engine/ui/Image.h"
#include "home/library/LibraryData.h"

namespace core {

namespace {
const bool registered = engine::RegisterComponent<BookLogoGameUI>("BookLogoGameUI");

constexpr int LOGO_TILE = 0;
}  // namespace

void BookLogoGameUI::Start() {
    if (!bookLogo) {
        return;
    }
    // Scale is zeroed first so the logo isn't seen before its entrance. Without a library it keeps
    // the sprite it already had.
    bookLogo->GetTransform().SetLocalScale(0);
    if (const LibraryData* library = App::Library()) {
        bookLogo->SetSprite(library->GetCover(App::Book(), LOGO_TILE));
    }
    StartRoutine(CR_PopInAndOut());
}

engine::Routine BookLogoGameUI::CR_PopInAndOut() {
    using engine::motion::Ease;
    using engine::motion::Tween;
    // Each step waits for the one before. With delays of 1 and 2 seconds and a transition of 0.5,
    // the logo is gone after 4 seconds.
    co_await engine::Seconds(InDelay);
    co_await Tween::Scale(bookLogo, logoSize, TransitionTime).SetEase(Ease::InOutExpo);
    co_await engine::Seconds(OutDelay);
    co_await Tween::Scale(bookLogo, 0, TransitionTime).SetEase(Ease::InOutExpo);
}

void BookLogoGameUI::Bind(engine::Fields& fields) {
    engine::Component::Bind(fields);
    fields.Add("bookLogo", bookLogo)
        .Add("InDelay", InDelay)
        .Add("OutDelay", OutDelay)
        .Add("TransitionTime", TransitionTime)
        .Add("logoSize", logoSize);
}

}  // namespace core
