// The engine's one window: hot key notifications, the tick, the private messages.
#pragma once

#include <cstdint>

#include "engine/engine_state.h"

bool RegisterEngineClass();
// The window carries the engine's state: its procedure finds it there with every message.
plat::Window CreateEngineWindow(EngineState& engine);
intptr_t EngineWindowProc(void* context, plat::Window window, uint32_t message, uintptr_t wParam, intptr_t lParam);
// A tick of the engine's timer: the core's step, then the timer set for the next.
void EngineTick(EngineState& engine);
// Starts the ticks and runs the message loop; returns the quit message's exit code.
int RunEngineLoop(EngineState& engine);
