// What the log says while the game starts: a new player's first start and a returning player's start at home are
// normal, and neither may raise a warning or an error that someone reading the log would chase.
#include <string>
#include <string_view>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/Log.h"
#include "tests/journeys/JourneyFixture.h"

namespace journeys::testing {
namespace {

class StartLogJourney : public Journey {
protected:
    std::vector<std::string> alarms;
    base::Log::ScopedSink sink{[this](base::Log::Level level, std::string_view text) {
        if (level != base::Log::Level::Info) {
            alarms.emplace_back(text);
        }
    }};
};

TEST_F(StartLogJourney, AFirstStartAndAReturnHomeLogNoAlarm) {
    LaunchHomeAfterTheFirstEpisode();
    Run("wait 3");
    EXPECT_THAT(alarms, ::testing::IsEmpty());
}

}  // namespace
}  // namespace journeys::testing
