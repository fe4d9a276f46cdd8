#include "core/TimeLogger.h"

#include <gtest/gtest.h>

namespace {

TEST(TimeLogger, AddsMeasuredIntervalsToTheCarriedInTotal) {
    engine::World world;
    double now = 10;
    world.GetTime().realtimeSource = [&] { return now; };
    TimeLogger logger(world, 412.5f);

    logger.StopTimer();  // not marked: nothing to add
    EXPECT_FLOAT_EQ(logger.TotalSpend(), 412.5f);

    logger.StartTimer();
    now = 15;
    EXPECT_FLOAT_EQ(logger.TotalSpend(), 412.5f);  // a running interval counts once stopped
    logger.StopTimer();
    EXPECT_FLOAT_EQ(logger.TotalSpend(), 417.5f);

    now = 100;  // paused time is not counted
    logger.StopTimer();
    logger.StartTimer();
    now = 102;
    logger.StartTimer();  // a new start marks again
    now = 103;
    logger.StopTimer();
    EXPECT_FLOAT_EQ(logger.TotalSpend(), 418.5f);
    EXPECT_FALSE(logger.IsRunning());
}

TEST(TimeLogger, UsesTheWorldClockWithoutARealTimeSource) {
    engine::World world;
    TimeLogger logger(world);
    logger.StartTimer();
    for (int i = 0; i < 90; ++i) world.Step(1.0f / 60);
    logger.StopTimer();
    EXPECT_NEAR(logger.TotalSpend(), 1.5f, 1e-4f);
}

}  // namespace
