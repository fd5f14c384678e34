// A countdown in ticks of some timer: idle, or running with the ticks left before it ends. It
// ends on the tick that finds it at zero and is idle after that unless started again.
#pragma once

#include <cstdint>

struct Countdown {
  int32_t ticks;  // negative while idle, so that several can be tested for idleness at once
};

constexpr Countdown kIdleCountdown{-1};

inline void StartCountdown(Countdown& c, int32_t ticks) { c.ticks = ticks; }
inline void StopCountdown(Countdown& c) { c.ticks = -1; }
inline bool CountdownRunning(Countdown c) { return c.ticks >= 0; }

// One tick; true on the tick the countdown ends.
inline bool CountdownEnds(Countdown& c) {
  if (c.ticks > 0) {
    --c.ticks;
    return false;
  }
  if (c.ticks < 0) return false;
  c.ticks = -1;
  return true;
}
