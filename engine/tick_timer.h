// The engine's timer runs only while something is due: every 50 ms while a countdown runs or a
// press waits, otherwise once, for the next switch-key refresh, and not at all while no key is
// registered. A resident program on a battery device sleeps while the user does.
#pragma once

#include <cstdint>

#include "engine/engine_state.h"

// The plan changed: the timer is set for `next`, or stopped when nothing is due.
void SetEngineTimer(EngineState& engine, NextTick next);

// After each message the engine handled: the timer is set for when the core next wants a tick,
// left alone when it will fire then anyway, and stopped when nothing is due. Most messages leave
// the plan as it was, so that case costs no call.
inline void ArmEngineTimer(EngineState& engine) {
  if (engine.window == nullptr) return;
  const NextTick next = PlanNextTick(engine.translator);
  if (next.due ? engine.timerArmed && engine.timerDue == next.at : !engine.timerArmed) return;
  SetEngineTimer(engine, next);
}
// The platform's timer fired at `now`: where it goes next by itself.
void NoteTimerFired(EngineState& engine, uint32_t now);
