/*
 * Runs one step of the core and carries out the effects it hands out, in order, using an outbox
 * ring buffer that is shared with the switching code. The carrying flag tells the outermost step
 * from one that starts while effects are being carried out. A nested step queues its typing,
 * sending, starting and switching effects behind what already waits, but does its duties at once.
 * The outermost step runs its own effects, then drains the outbox until it is empty.
 */
#include "engine/key_path.h"

#include "engine/activity.h"
#include "engine/hint.h"
#include "engine/hotkeys.h"
#include "engine/key_inputs.h"
#include "engine/output.h"
#include "engine/switching.h"
#include "platform/input.h"
#include "platform/windowing.h"
#include "platform/wtext.h"

namespace {

// Room kept in the outbox for what a step hands out besides its translations.
constexpr int kOutboxSpare = kMaxEffects - kStepRoom;

// The duties of the tick and of each press happen when they fall due, even inside a box.
bool IsDuty(EffectKind kind) {
  switch (kind) {
    case EffectKind::ShowPreview:
    case EffectKind::HideHint:
    case EffectKind::RefreshSwitchKeys:
    case EffectKind::ReportActivity:
    case EffectKind::Quit: return true;
    default: return false;
  }
}

void CarryOut(EngineState& engine, const Effect& e) {
  switch (e.kind) {
    case EffectKind::TypeCharacter: TypeCharacter(engine, e.value); break;
    case EffectKind::SendKeystroke: SendKeystroke(engine, e.value); break;
    case EffectKind::RunProgram: RunExec(engine, e.value); break;
    case EffectKind::PostAction: PostToOrnitap(e.value); break;
    case EffectKind::SwitchLayout:
      NextLayout(engine);
      // No slot to activate: the core goes on with the layout it has.
      if (engine.translator.switchPending) {
        RunCoreStep(engine, CoreInput{.kind = InputKind::Switched, .id = 0, .pressed = 0, .changed = false});
      }
      break;
    case EffectKind::ShowPreview: {
      // A single character followed by its terminator; the effect's value is cut to one WChar.
      const WChar text[2] = {static_cast<WChar>(e.value), 0};
      ShowHint(engine, text);
      break;
    }
    case EffectKind::HideHint: HideHint(engine); break;
    case EffectKind::RefreshSwitchKeys: RefreshSwitchKeys(engine); break;
    case EffectKind::ReportActivity: SignalUserActivity(); break;
    case EffectKind::Quit: plat::PostQuit(e.value); break;
  }
}

Effect TakeFromOutbox(EngineState& engine) {
  const Effect e = engine.outbox[engine.outboxHead];
  // The head wraps in the ring: from kOutboxCapacity - 1 it goes back to 0.
  engine.outboxHead = (engine.outboxHead + 1) % kOutboxCapacity;
  --engine.outboxCount;
  return e;
}

}  // namespace

void CarryOutWaiting(EngineState& engine) {
  // A call made while effects are being carried out returns at once, because the outer loop
  // already drains the outbox.
  if (engine.carrying) return;
  engine.carrying = true;
  while (engine.outboxCount > 0) CarryOut(engine, TakeFromOutbox(engine));
  engine.carrying = false;
}

void RunCoreStep(EngineState& engine, const CoreInput& input) {
  StepResult result;
  const int free = kOutboxCapacity - engine.outboxCount;
  // A nested step may translate only what fits beside the spare room. With free equal to
  // kOutboxSpare + 3 it gets 3; with free at or below the spare it gets 0, and its presses stay
  // queued in the core.
  const int room = engine.carrying ? (free > kOutboxSpare ? free - kOutboxSpare : 0) : kStepRoom;
  Step(EngineTranslator(engine), input, plat::TickCount(), result, room);
  if (engine.carrying) {
    for (int i = 0; i < result.count; ++i) {
      const Effect& e = result.effects[i];
      if (IsDuty(e.kind)) {
        CarryOut(engine, e);
      } else if (engine.outboxCount < kOutboxCapacity) {
        // Added at the tail (head plus count, modulo capacity), behind the effects already
        // waiting, so that key order holds.
        engine.outbox[(engine.outboxHead + engine.outboxCount++) % kOutboxCapacity] = e;
      }
    }
    // No drain here: the outer step's loop carries out what was just queued.
    return;
  }
  // Set before the loop, so that steps started by these effects queue their output instead of
  // running it between them.
  engine.carrying = true;
  for (int i = 0; i < result.count; ++i) CarryOut(engine, result.effects[i]);
  // Then what the steps that came meanwhile left waiting.
  while (engine.outboxCount > 0) CarryOut(engine, TakeFromOutbox(engine));
  engine.carrying = false;
}
