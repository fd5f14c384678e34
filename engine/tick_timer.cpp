#include "engine/tick_timer.h"

#include "platform/windowing.h"

namespace {

bool AtOrBefore(uint32_t a, uint32_t b) { return static_cast<int32_t>(a - b) <= 0; }

}  // namespace

void NoteTimerFired(EngineState& engine, uint32_t now) {
  if (!engine.timerArmed || !AtOrBefore(engine.timerDue, now)) return;
  // A periodic timer keeps its period; one that fired a period or more late goes on from now.
  engine.timerDue += engine.timerPeriod;
  if (AtOrBefore(engine.timerDue, now)) engine.timerDue = now + engine.timerPeriod;
}

void SetEngineTimer(EngineState& engine, NextTick next) {
  if (!next.due) {
    if (engine.timerArmed) plat::StopTimer(engine.window, EngineTimer);
    engine.timerArmed = false;
    return;
  }
  const uint32_t now = plat::TickCount();
  if (AtOrBefore(next.at, now)) {
    // Due now: as the timer's own message, after the messages that wait already.
    if (!engine.tickPosted) engine.tickPosted = plat::PostToWindow(engine.window, MsgTickDue, 0, 0);
    return;
  }
  engine.timerArmed = plat::StartTimer(engine.window, EngineTimer, next.at - now);
  engine.timerDue = next.at;
  engine.timerPeriod = next.at - now;
}
