#pragma once
#include "engine/core/World.h"

// A stopwatch of play time with a carried-in total, on the world's real time.
class TimeLogger {
  public:
    // `spent`: seconds already played before this stopwatch (the base).
    explicit TimeLogger(const engine::World& world, float spent = 0);

    // Marks the real time (a running interval restarts from now).
    void StartTimer();
    // Only when marked: adds the time since the mark and clears the mark.
    void StopTimer();
    // Base plus the measured time; a running interval counts once stopped.
    float TotalSpend() const { return static_cast<float>(base_ + measured_); }
    bool IsRunning() const { return mark_ >= 0; }

  private:
    const engine::Time* time_;
    double base_;
    double measured_ = 0;
    double mark_ = -1;  // real time of the last start; -1 when stopped
};
