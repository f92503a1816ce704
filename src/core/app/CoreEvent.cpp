#include "core/app/CoreEvent.h"

#include "base/Format.h"

namespace core {

std::string CoreEvent::ToString() const {
    const std::string from = sender ? "Sender[< color = cyan >{ " + sender->Name() + "}</ color >]" : std::string();
    return base::Format("EventName [<color=cyan>{0}</color>] Code [<color=cyan>{1}</color>] {2}", eventName, eventCode,
                        from);
}

}  // namespace core
