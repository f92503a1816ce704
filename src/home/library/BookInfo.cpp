/*
 * Turns a book's information file into a BookInfo record. Parse reads the plain fields through one
 * field reader and the cast entry by entry; the Map methods name the JSON fields of the nested
 * records.
 */
#include "home/library/BookInfo.h"

#include "avatars/cast/Marovans.h"
#include "base/JsonFields.h"
#include "core/time/NetworkTime.h"

namespace core {

void BookInfo::ClosetEvent::Map(base::JsonFields& fields) {
    fields("startTS", startTS)("endTS", endTS)("label", label)("info", info)("items", items);
}

bool BookInfo::ClosetEvent::IsActive() const {
    // SecondsTo is negative for a past moment and positive for a coming one. With bounds 100 and
    // 200, a clock at 150 gives -50 and 50, so the event is on; at exactly 100 the first is 0 and
    // it is not.
    return NetworkTime::SecondsTo(startTS) < 0 && NetworkTime::SecondsTo(endTS) > 0;
}

void BookInfo::PlayerInfo::Map(base::JsonFields& fields) {
    fields("body", body)("hair", hair)("clothes1", clothes1)("clothes2", clothes2);
}

void BookInfo::SeasonClosetConfig::Map(base::JsonFields& fields) {
    fields("defaultSection", defaultSection)("unlocks", unlocks);
}

std::shared_ptr<BookInfo> BookInfo::Parse(std::string_view json) {
    const auto parsed = base::Json::TryParse(json);
    // Broken JSON and JSON of another kind, such as a list, both end here as null.
    if (!parsed || !parsed->IsObject()) {
        return nullptr;
    }
    const base::Json& source = *parsed;
    auto info = std::make_shared<BookInfo>();
    base::JsonFields fields = base::JsonFields::Reader(source);
    fields("tag", info->tag)("version", info->version)("modules", info->modules)("myAvatar", info->myAvatar);
    fields("closetPrices", info->closetPrices)("closetQuestLock", info->closetQuestLock);
    fields("closetGroups", info->closetGroups)("closetProperties", info->closetProperties);
    fields("closetEvents", info->closetEvents)("closetNewItems", info->closetNewItems);
    fields("closetConfig", info->closetConfig);
    // Only objects are cast definitions: a null or other stray entry would stay in the record as a blank one.
    for (const base::Json& entry : source["avatarsInfo"].Items()) {
        if (entry.IsObject()) {
            info->avatarsInfo.push_back(MarovanDefinition::FromJson(entry));
        }
    }
    return info;
}

}  // namespace core
