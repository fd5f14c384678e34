// The translation core wired to the engine: its questions answered by the device, its effects
// carried out by the output stage, the switching, the hint and the hot keys.
#pragma once

#include "engine/engine_state.h"
#include "engine/key_inputs.h"
#include "engine/translate.h"

// Runs one step of the core and carries its effects out, in order, after it. A step that comes
// while another's effects are carried out (a box or menu among them delivers more hot keys and
// ticks) runs at once, and the duties it hands out (the hint, the switch keys, activity, the quit)
// are done at once too; what it types, sends, starts or switches comes after the effects before
// it, as the user pressed the keys.
void RunCoreStep(EngineState& engine, const CoreInput& input);
// Carries out what waits in the outbox: what a switch's own step handed out, when the switch came
// from outside a step (another program, the tray menu, the start).
void CarryOutWaiting(EngineState& engine);
