// The engine's timer runs only while something is due: every 50 ms while a countdown runs or a
// press waits, otherwise once, for the next switch-key refresh, and not at all while no key is
// registered. A resident program on a battery device sleeps while the user does.
#pragma once

#include <cstdint>

#include "engine/engine_state.h"

// After each message the engine handled: the timer is set for when the core next wants a tick,
// left alone when it will fire then anyway, and stopped when nothing is due.
void ArmEngineTimer(EngineState& engine);
// The platform's timer fired at `now`: where it goes next by itself.
void NoteTimerFired(EngineState& engine, uint32_t now);
