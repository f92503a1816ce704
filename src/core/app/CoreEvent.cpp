/*
 * Turns an event into a log line or JSON, reading the sender's name only while its reference still
 * holds.
 */
#include "core/app/CoreEvent.h"

#include "base/Format.h"
#include "base/Json.h"

namespace core {

std::string CoreEvent::ToString() const {
    // Empty without a sender, so the finished line then ends in a blank after the code.
    const std::string from = sender ? "Sender[< color = cyan >{ " + sender->Name() + "}</ color >]" : std::string();
    return base::Format("EventName [<color=cyan>{0}</color>] Code [<color=cyan>{1}</color>] {2}", eventName, eventCode,
                        from);
}

std::string CoreEvent::ToJson() const {
    base::Json json = base::Json::Object();
    json.Set("eventName", eventName);
    json.Set("eventCode", eventCode);
    // Both arms are built as base::Json to give the conditional one type.
    json.Set("sender", sender ? base::Json(sender->Name()) : base::Json(nullptr));
    return json.Dump();
}

}  // namespace core
