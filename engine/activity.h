// Typing keeps the device awake: the engine reports user activity itself.
#pragma once

#include "engine/engine_state.h"

// The key core says when: at most once every 100 ticks, on a press.
void SignalUserActivity();
