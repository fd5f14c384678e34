#include "engine/switching.h"

#include "engine/hint.h"
#include "engine/hotkeys.h"
#include "engine/key_inputs.h"
#include "layoutfiles/layout_error_box.h"
#include "layoutfiles/layout_reader.h"
#include "platform/wtext.h"

namespace {
constexpr int kUnloadSlotTicks = 20;  // the hint shows for a second before the engine ends

// The core drops what was queued for the old layout and takes the presses that come from now on,
// the one that came with its switch included, as keys of the new one. What that hands out waits in
// the outbox until the switch is done.
void TellCore(EngineState& engine) {
  StepResult result;
  const int free = kOutboxCapacity - engine.outboxCount;
  const int room = free > kMaxEffects - kStepRoom ? free - (kMaxEffects - kStepRoom) : 0;
  Step(EngineTranslator(engine), CoreInput{.kind = InputKind::Switched, .id = 0, .pressed = 0, .changed = true},
       plat::TickCount(), result, room);
  for (int i = 0; i < result.count && engine.outboxCount < kOutboxCapacity; ++i) {
    engine.outbox[(engine.outboxHead + engine.outboxCount++) % kOutboxCapacity] = result.effects[i];
  }
}
}  // namespace

// Only the first assigned slot after the current one is tried; a failure stops the search there,
// so the next switch tries the same slot again.
bool NextLayout(EngineState& engine) {
  int slot = engine.currentSlot;
  for (int tries = 0; tries < kLayoutSlots; ++tries) {
    slot = slot >= kLayoutSlots - 1 ? 0 : slot + 1;
    if (!wtext::Equal(engine.config->layoutFiles[slot], kUnassignedSlot)) return ActivateSlot(engine, slot);
  }
  return false;
}

bool ActivateSlot(EngineState& engine, int slot) {
  const WChar* entry = engine.config->layoutFiles[slot];
  if (wtext::Equal(entry, kUnassignedSlot)) return false;
  ReleaseAllHotKeys(engine);
  engine.translator.unloading = 0;
  // The unload slot keeps the layout in force, and its index with it.
  if (wtext::Equal(entry, kUnloadSlot)) {
    engine.translator.unloading = 1;
    TellCore(engine);
    ShowHint(engine, u"Unloading...");
    StartUnloadCountdown(engine.translator, kUnloadSlotTicks);
    engine.currentSlot = slot;
    return true;
  }
  if (wtext::Equal(entry, kDefaultLayoutSlot)) {
    InitDefaultLayout(*engine.layout);
    IndexLayout(engine.translator, *engine.layout, *engine.config);
    TellCore(engine);
    ShowHint(engine, engine.config->defaultHint);
    RegisterAllHotKeys(engine);
    engine.currentSlot = slot;
    return true;
  }
  // A layout that fails to read stays active as far as it was read, so its keys still work;
  // the user is told what is wrong before its hot keys and hint come up.
  LayoutError error;
  const bool ok = ReadLayoutFile(entry, *engine.layout, error);
  IndexLayout(engine.translator, *engine.layout, *engine.config);
  TellCore(engine);
  if (!ok) ShowLayoutError(error);
  RegisterAllHotKeys(engine);
  ShowHint(engine, engine.layout->hint);
  if (ok) engine.currentSlot = slot;
  return ok;
}
