/*
 * Answers the tick count from the monotonic clock, or from g_now while g_manual is set.
 */
#include "platform/kernel/clock.h"

#include <time.h>

#include <atomic>

namespace {
std::atomic<bool> g_manual{false};
std::atomic<DWORD> g_now{0};

DWORD RealTicks() {
  timespec ts;
  ::clock_gettime(CLOCK_MONOTONIC, &ts);
  uint64_t ms = static_cast<uint64_t>(ts.tv_sec) * 1000u + static_cast<uint64_t>(ts.tv_nsec) / 1000000u;
  // Dropping the high bits makes the count wrap after about 49.7 days.
  return static_cast<DWORD>(ms);
}
}  // namespace

DWORD GetTickCount() { return g_manual ? g_now.load() : RealTicks(); }
DWORD GetCurrentTime() { return GetTickCount(); }

namespace tarn {
void SetManualClock(DWORD start) {
  // Set before the flag, so a reader seeing manual mode finds the new start.
  g_now = start;
  g_manual = true;
}
void SetClock(DWORD ms) { g_now = ms; }
void AdvanceClock(DWORD ms) { g_now += ms; }
void SetRealClock() { g_manual = false; }
bool ClockIsManual() { return g_manual; }
}  // namespace tarn
