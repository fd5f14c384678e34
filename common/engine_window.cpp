/*
 * Looks the engine's window up again on every call, so each post goes to whichever engine runs
 * now.
 */
#include "common/engine_window.h"

#include "common/messages.h"
#include "platform/windowing.h"

plat::Window FindEngineWindow() { return plat::FindWindowByName(kEngineClass, kEngineTitle); }

bool PostToEngine(uint32_t message) {
  plat::Window engine = FindEngineWindow();
  // The short-circuit keeps a null window from ever being posted to.
  return engine != nullptr && plat::PostToWindow(engine, message, 0, 0);
}

bool AskEngineToUnload() {
  plat::Window engine = FindEngineWindow();
  return engine != nullptr && plat::PostToWindow(engine, plat::kWmQuit, kExitUnloadedByProgram, 0);
}
