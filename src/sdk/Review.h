// The app store's in-app review: a review flow is prepared first, then launched over the game. Both answer once,
// on a later frame; a failure carries the store's error code when it gave one.
#pragma once

#include "sdk/Task.h"

namespace sdk {

class Review {
public:
    virtual ~Review() = default;

    // Prepares a review flow; only a prepared flow can be launched.
    virtual void RequestReviewFlow(TaskDone done) = 0;
    // Shows the store's review sheet with the prepared flow, which is used up.
    virtual void LaunchReviewFlow(TaskDone done) = 0;
};

}  // namespace sdk
