// What a tool may see of the running engine: the layout in force, the key core as its last step
// left it, and whether presses are still on their way out. The engine offers its record here once
// its window exists and withdraws it as it ends; a tool reads it only between the engine's steps
// (on the simulated device, while the engine waits for its next message) and changes nothing.
// To try presses, a tool copies `core` and drives the copy through the core's Step.
#pragma once

#include "engine/engine_state.h"
#include "engine/translate.h"
#include "layoutfiles/model.h"
#include "platform/base.h"

struct EngineView {
  plat::Window window;          // the engine's window, which owns its hot keys
  const KeyLayout* layout;      // the layout in force
  const MapperConfig* config;   // the configuration in force
  int slot;                     // the layout's slot in the configuration
  const TranslatorState* core;  // the key core between two steps
  // The core's questions as the engine answers them on the device (Caps Lock, the foreground
  // window), for a tool that wants the engine's own answer.
  const KeyInputs* inputs;
  void* inputContext;
  bool sending;  // a keystroke the engine synthesizes is still on its way
};

// The running engine of this program, or false when none runs (not started yet, ended, or still
// starting: its window and records not made yet).
bool ViewRunningEngine(EngineView& view);

// A press waits in the core's queue or in its hold slot: the engine has not let it out yet.
inline bool CoreHoldsPresses(const TranslatorState& core) {
  return core.queueCount != 0 || CountdownRunning(core.holdCountdown);
}

// The engine is still at work on the presses it had: one held by the core, or a keystroke it is
// sending.
inline bool EngineBusy(const EngineView& view) { return CoreHoldsPresses(*view.core) || view.sending; }

// The engine's side: its record is offered once its window is made, and withdrawn however the
// program ends. One engine runs on a device at a time (a second start hands over and ends before
// it offers anything).
void OfferEngineView(EngineState& engine);
void WithdrawEngineView(const EngineState& engine);
