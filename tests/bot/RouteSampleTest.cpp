// A few rides of the route check over the shipped level data, in every
// test run: the segments whose jumps leave the least slack (ponds after
// spring bridges, hydrants between ponds), where a drift of the autopilot's
// model of the bike from the rider's real motion shows first. The whole
// check is `pedalosaur validate --routes`.
#include "bot/RouteCheck.hpp"
#include "fixtures/ShippedSceneFixture.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

class RouteSampleTest : public ShippedSceneFixture {
 protected:
  RouteSampleTest() : ShippedSceneFixture(1) {}
};

TEST_F(RouteSampleTest, TheTightestShippedSegmentsArePassedAtEveryStepFromEveryLane) {
  for (const char* name : {"Park Hard 3", "Park2 Hard 1", "Park2 Expert 2"}) {
    SCOPED_TRACE(name);
    RouteCheckOptions options;
    options.only = name;
    const RouteReport report = RunRouteCheck(options);
    // The sample still names shipped segments, each ridden at several steps.
    EXPECT_EQ(report.segments, 1);
    EXPECT_GE(report.rides, 9);
    EXPECT_TRUE(report.problems.empty()) << testing::PrintToString(report.problems);
    EXPECT_TRUE(report.failures.empty()) << testing::PrintToString(report.Lines());
  }
}

}  // namespace
