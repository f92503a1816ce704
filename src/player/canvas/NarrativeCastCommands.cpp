#include <exception>

#include "base/Log.h"
#include "engine/scene/Object.h"
#include "player/canvas/NarrativeCanvas.h"
#include "story/stage/NarrativeDialogGroup.h"
#include "story/stage/NarrativeDialogSnapshot.h"

namespace core {

void NarrativeCanvas::S6_ClearScreenLockedActors() {
    try {
        base::Log::Info("<color=lightblue>CLEAR SCREEN-LOCKED ACTORS </color>");
        for (const auto& slot : groupMarovans) {
            if (slot) {
                slot->locked = false;
            }
        }
    } catch (const std::exception& failure) {
        base::Log::Warning(std::string("Issue found in 'unlock' command:") + failure.what());
    }
}

void NarrativeCanvas::HideTopBarIfEmpty() {
    try {
        for (const auto& portrait : groupSnapshot) {
            if (portrait && !portrait->IsEmpty()) {
                return;
            }
        }
        if (topMarovansBar) {
            topMarovansBar->SetActive(false);
        }
    } catch (const std::exception&) {
        // The top bar is cosmetic: a failure leaves it as it is.
    }
}

}  // namespace core
