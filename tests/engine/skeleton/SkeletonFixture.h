// A small skeleton for the tests: an arm on a root with a hand on the arm, two slots, skins that overlap, and a
// few animations that each move one thing.
#pragma once

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/skeleton/SkeletonData.h"

namespace engine::skeleton {

// Tests reach bones, slots and skins by their index here, and tell skins apart by where their
// regions start, so keep the order and the numbers. "Blue" and "blue" differ only in case, for the
// lookups that ignore it. One test replaces the hat's region by searching for its exact text, so
// its spacing matters too.
inline constexpr const char* FIXTURE_SKELETON = R"({
  "pages": [{"name": "page", "width": 64, "height": 64}],
  "bones": [
    {"name": "root"},
    {"name": "arm", "parent": "root", "x": 10, "rotation": 90},
    {"name": "hand", "parent": "arm", "x": 5}
  ],
  "slots": [
    {"name": "body", "bone": "root", "attachment": "body"},
    {"name": "arm", "bone": "arm", "attachment": "arm", "color": "ff0000"}
  ],
  "skins": [
    {"name": "default", "attachments": {
      "body": {"body": {"page": "page", "region": [0, 0, 16, 16]}},
      "arm": {"arm": {"page": "page", "region": [16, 0, 8, 8]}}}},
    {"name": "Blue", "attachments": {"arm": {"arm": {"page": "page", "region": [24, 0, 8, 8]}}}},
    {"name": "blue", "attachments": {"body": {"body": {"page": "page", "region": [0, 16, 16, 16]}}}},
    {"name": "hat", "attachments": {"arm": {"arm": {"page": "page", "region": [32, 0, 8, 8]}}}}
  ],
  "animations": {
    "turn": {"bones": {"arm": {"rotate": [{"time": 0, "value": 0}, {"time": 1, "value": 40}]}}},
    "lift": {"bones": {"arm": {"translate": [{"time": 0, "x": 0, "y": 0}, {"time": 2, "x": 0, "y": 10}]}}},
    "swap": {
      "slots": {"arm": {"attachment": [{"time": 0.5, "name": ""}],
                        "color": [{"time": 0, "color": "ffffffff"}, {"time": 1, "color": "000000ff"}]}},
      "drawOrder": [{"time": 0.5, "order": ["arm", "body"]}]
    }
  }
})";

// Parses afresh on each call, so two calls give separate data.
inline std::shared_ptr<const SkeletonData> FixtureData() {
    std::string error;
    auto data = SkeletonData::Parse(FIXTURE_SKELETON, error);
    // A failed parse marks the test as failed but does not stop it: the caller still gets the null
    // pointer.
    EXPECT_TRUE(data) << error;
    return data;
}

}  // namespace engine::skeleton
