/*
 * Gives the Event template its failure logging and its subscription ids.
 */
#include "engine/scene/Event.h"

#include "base/Log.h"

namespace engine::detail {

void ReportHandlerFailure(std::exception_ptr failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& exception) {
        base::Log::Error(std::string("Exception in an event handler: ") + exception.what());
    } catch (...) {
        base::Log::Error("Exception in an event handler");
    }
}

std::uint64_t NextSubscriptionId() {
    static std::uint64_t next = 0;
    // Counts from 1, so no subscription gets the zero that names none.
    return ++next;
}

}  // namespace engine::detail
