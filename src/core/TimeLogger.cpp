/*
 * Accumulates real time between start and stop marks.
 */
#include "core/TimeLogger.h"

TimeLogger::TimeLogger(const engine::World& world, float spent)
    : time_(&world.GetTime()), base_(spent) {}

void TimeLogger::StartTimer() {
    mark_ = time_->RealtimeSinceStartup();
}

void TimeLogger::StopTimer() {
    // A repeated stop adds nothing, because the first one reset the mark.
    if (mark_ < 0) return;
    measured_ += time_->RealtimeSinceStartup() - mark_;
    mark_ = -1;
}
