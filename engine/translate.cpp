#include "engine/translate.h"

#include <cstring>

#include "common/messages.h"
#include "layoutfiles/hotkey_ids.h"
#include "layoutfiles/key_roles.h"
#include "platform/virtual_keys.h"

namespace {

bool IsArrow(uint8_t code) { return code >= plat::kVkLeft && code <= plat::kVkDown; }

uint8_t TranslatorState::*const kRoleState[kModifierRoleCount] = {&TranslatorState::shiftOn,
                                                                  &TranslatorState::capsLockOn, &TranslatorState::winOn,
                                                                  &TranslatorState::ctrlOn, &TranslatorState::altOn};

// While the engine unloads the key table stands for nothing, which the index does not describe.
ScanWord Resolve(const Translator& tr, uint16_t id) {
  const TranslatorState& t = *tr.state;
  if (t.unloading) return ResolveHotKeyId(*tr.layout, *tr.config, id, true);
  return t.index.resolved[HotKeySlot(id)];
}

ScanWord Pressed(const Translator& tr, uint16_t id) {
  const TranslatorState& t = *tr.state;
  if (t.unloading) return PressedWord(*tr.layout, *tr.config, id, true);
  const uint8_t code = t.index.pressedCode[HotKeySlot(id)];
  return code != 0 ? static_cast<ScanWord>((id & kFlagMask) | code) : 0;
}

// The id of a combination in the layout active now, or the pass-on slot when it catches none.
uint16_t IdInLayoutNow(const Translator& tr, ScanWord word) {
  uint16_t id = 0;
  if (!FindHotKeyId(*tr.layout, *tr.config, word, tr.state->unloading != 0, &id)) id = MakeHotKeyId(word, kPassOnSlot);
  return id;
}

// A press level a definition does not have is its first: what a single press of it gives.
int LevelOf(const KeyDef& key, int pressIndex) {
  return pressIndex < key.pressLevels && pressIndex < kMaxPressLevels ? pressIndex : 0;
}

// The KeyDef that a HotKeyId's slot designates, or nullptr for the other slots.
const KeyDef* SlotKeyDef(const Translator& tr, uint16_t id) {
  const uint8_t slot = HotKeySlot(id);
  return slot < tr.layout->keyCount && !tr.state->unloading ? &tr.layout->keys[slot] : nullptr;
}

// Caps Lock turns Shift off first, by either way of toggling it.
void ToggleModifier(TranslatorState& t, ModifierRole role) {
  if (role == RoleCapsLock) t.shiftOn = 0;
  uint8_t& on = t.*kRoleState[role];
  on = !on;
}

void ToggleAccent(const Translator& tr) {
  const KeyLayout& layout = *tr.layout;
  int& state = tr.state->accentState;
  if (KeySetsEqual(layout.accentKeys, layout.accent3Keys)) {
    state = state >= 3 ? 0 : state + 1;
  } else if (KeySetsEqual(layout.accentKeys, layout.accent2Keys)) {
    state = state >= 2 ? 0 : state + 1;
  } else {
    state = state == 1 ? 0 : 1;
  }
}

void SetAccentLevel(TranslatorState& t, int level) { t.accentState = t.accentState == level ? 0 : level; }

// The KeyDef a press stands for with the modifier states of now.
[[gnu::always_inline]] inline KeyDefMatch LookUpKeyDef(const Translator& tr, uint16_t id) {
  const TranslatorState& t = *tr.state;
  const ScanWord s = Resolve(tr, id);
  ScanWord w = static_cast<ScanWord>(s & ~t.index.internalMask);
  // A modifier is on by the layout's own state where the layout tracks it, else by the hot key
  // (Caps Lock: by the device).
  ScanWord on = static_cast<ScanWord>(id & t.index.untrackedFlags);
  bool caps = !t.index.capsLockTracked && tr.inputs->capsLockOn(tr.context);
  for (int i = 0; i < t.index.trackedCount; ++i) {
    const ModifierRoleInfo& r = kModifierRoles[t.index.trackedRoles[i]];
    if (!(t.*kRoleState[r.role])) continue;
    if (r.role == RoleCapsLock) {
      caps = true;
    } else {
      on |= r.flag;
    }
  }
  const bool shift = (on & kFlagShift) != 0;
  w |= static_cast<ScanWord>(on & ~kFlagShift);
  // Shift and Caps Lock together type the plain key.
  if (shift != caps) {
    w |= kFlagShift;
  } else {
    w &= static_cast<ScanWord>(~kFlagShift);
  }
  // While the engine unloads no key is looked up: the press comes to nothing or passes on.
  return {w, t.unloading ? -1 : IndexedKey(t.index, w)};
}

// One step's work: the translator, the time, where the effects go and how many presses may still
// be translated.
struct Ctx {
  const Translator& tr;
  uint32_t now;
  StepResult& out;
  int room;
  int translated;
};

// The room is sized for the most one step can hand out; a full list refuses rather than overrun.
void Emit(StepResult& out, EffectKind kind, uint16_t value = 0) {
  if (out.count < kMaxEffects) out.effects[out.count++] = Effect{kind, value};
}
void Emit(Ctx& c, EffectKind kind, uint16_t value = 0) { Emit(c.out, kind, value); }

void HandOutSwitch(Ctx& c) {
  Emit(c, EffectKind::SwitchLayout);
  c.tr.state->switchPending = 1;
}

// The built-in commands change only their own state, so an accent or modifier command followed by
// a character applies to that character.
void RunCommand(Ctx& c, uint16_t code) {
  TranslatorState& t = *c.tr.state;
  const CommandInfo command = DescribeCommand(code);
  switch (command.kind) {
    case CommandKind::Exec:
      Emit(c, EffectKind::RunProgram, code);
      ClearOneShotStates(t);
      break;
    case CommandKind::Ornitap:
      Emit(c, EffectKind::PostAction, OrnitapAction(code));
      ClearOneShotStates(t);
      break;
    case CommandKind::ToggleModifier: ToggleModifier(t, command.role); break;
    case CommandKind::AccentOff: t.accentState = 0; break;
    case CommandKind::ToggleAccent: SetAccentLevel(t, command.level); break;
    case CommandKind::CycleAccent: t.accentState = t.accentState >= 3 ? 0 : t.accentState + 1; break;
    case CommandKind::NextLayout: HandOutSwitch(c); break;
    case CommandKind::Unload:
      t.unloading = 1;
      StartCountdown(t.unloadCountdown, kUnloadCommandTicks);
      break;
    case CommandKind::None: break;
  }
}

[[gnu::always_inline]] inline void TranslateOrdinaryKey(Ctx& c, const KeyEvent& event) {
  const Translator& tr = c.tr;
  const uint16_t id = event.hotKeyId;
  if (HotKeySlot(id) == kPassOnSlot) {
    Emit(c, EffectKind::SendKeystroke, event.word);
    return;
  }
  const KeyDefMatch match = LookUpKeyDef(tr, id);
  if (match.index < 0) {
    // Put the press back as it came. A slot that resolves to no key (the key table is off while
    // the engine unloads) has no key code to send.
    if (KeyCode(match.word) != 0) {
      Emit(c, EffectKind::SendKeystroke, static_cast<ScanWord>(KeyCode(match.word) | (id & 0xFF00)));
    }
    return;
  }
  const KeyDef& key = tr.layout->keys[match.index];
  const int level = LevelOf(key, event.pressIndex);
  // The foreground window is asked only when its answer changes what is typed.
  const int plain = tr.state->accentState;
  const bool icqDiffers = key.kinds[level][plain] != key.kinds[level][plain + ColIcqNormal] ||
                          key.values[level][plain] != key.values[level][plain + ColIcqNormal];
  const int column = plain + (icqDiffers && tr.inputs->foregroundIsIcq(tr.context) ? ColIcqNormal : 0);
  const uint8_t kind = key.kinds[level][column];
  const uint16_t value = key.values[level][column];
  switch (kind) {
    case Char:
      Emit(c, EffectKind::TypeCharacter, value);
      ClearOneShotStates(*tr.state);
      break;
    case Keystroke:
      Emit(c, EffectKind::SendKeystroke, value);
      ClearOneShotStates(*tr.state);
      break;
    case Command: RunCommand(c, value); break;
    default: break;
  }
}

// The preview shows what the waiting event would type now: its own first press looked up with
// the states of now, at the level it has counted.
void ShowPreview(Ctx& c, const KeyDef& key) {
  const Translator& tr = c.tr;
  if (tr.config->hintMode != 0 || key.pressLevels < 2) return;
  const TranslatorState& t = *tr.state;
  const KeyEvent& last = t.queue[t.queueCount - 1];
  if (HotKeySlot(last.hotKeyId) == kPassOnSlot) return;
  const KeyDefMatch match = FindKeyDef(tr, last.hotKeyId);
  if (match.index < 0) return;
  const KeyDef& k = tr.layout->keys[match.index];
  const int level = LevelOf(k, last.pressIndex);
  const int column = t.accentState;
  if (k.kinds[level][column] == Char) Emit(c, EffectKind::ShowPreview, k.values[level][column]);
}

// Off the common path (a press that waits, or one let go by the hold rule): one copy serves all.
[[gnu::noinline]] void Enqueue(Ctx& c, uint16_t id, ScanWord word) {
  const Translator& tr = c.tr;
  TranslatorState& t = *tr.state;
  if (t.queueCount >= kKeyQueueCapacity) return;
  const uint32_t now = c.now;
  const KeyDef* key = SlotKeyDef(tr, id);
  bool merged = false;
  if (t.queueCount > 0) {
    KeyEvent& last = t.queue[t.queueCount - 1];
    const bool sameKey = last.hotKeyId == id || KeyCode(Resolve(tr, last.hotKeyId)) == KeyCode(Resolve(tr, id));
    if (sameKey && key != nullptr && key->pressLevels != 0 &&
        now - last.tick < MultiPressTimeout(*tr.layout, *tr.config)) {
      // The count wraps at the levels of the definition the event will be translated through:
      // the one its first press finds with the states of now, which need not be its slot's own
      // (Caps Lock or the engine's Shift may pick the shifted definition).
      const KeyDefMatch target = FindKeyDef(tr, last.hotKeyId);
      const KeyDef* own = SlotKeyDef(tr, last.hotKeyId);
      const KeyDef& counted = target.index >= 0 ? tr.layout->keys[target.index] : own != nullptr ? *own : *key;
      const uint16_t levels = counted.pressLevels;
      ++last.pressIndex;
      if (last.pressIndex >= levels) last.pressIndex = 0;
      last.tick = now;
      merged = true;
    }
  }
  if (!merged) t.queue[t.queueCount++] = KeyEvent{id, 0, now, word};
  if (key != nullptr) ShowPreview(c, *key);
}

[[gnu::always_inline]] inline bool TakeReadyEvent(Ctx& c, KeyEvent* event) {
  const Translator& tr = c.tr;
  TranslatorState& t = *tr.state;
  if (t.queueCount == 0) return false;
  const KeyEvent& head = t.queue[0];
  const KeyDef* key = SlotKeyDef(tr, head.hotKeyId);
  if (key != nullptr && key->pressLevels > 1 && c.now - head.tick < MultiPressTimeout(*tr.layout, *tr.config)) {
    return false;  // strictly first in, first out: everything behind waits too
  }
  *event = head;
  for (int i = 1; i < t.queueCount; ++i) t.queue[i - 1] = t.queue[i];
  --t.queueCount;
  return true;
}

// A role key changes the core's own state; any other press is translated through the layout.
[[gnu::always_inline]] inline void TranslateEvent(Ctx& c, const KeyEvent& event) {
  ++c.translated;
  const Translator& tr = c.tr;
  const uint16_t n = event.hotKeyId;
  const KeyLayout& layout = *tr.layout;
  TranslatorState& t = *tr.state;
  // The key table's slots are no role's: an ordinary key goes straight to its translation.
  if (!t.index.roleSlot[HotKeySlot(n)]) {
    TranslateOrdinaryKey(c, event);
    return;
  }
  if (MatchesKeySet(n, kSwitchKeysBase, tr.config->switchKeys)) {
    HandOutSwitch(c);
    return;
  }
  for (const ModifierRoleInfo& r : kModifierRoles) {
    if (!MatchesKeySet(n, r.slotBase, layout.*r.keys)) continue;
    ToggleModifier(t, r.role);
    return;
  }
  for (const AccentRoleInfo& r : kAccentRoles) {
    if (!MatchesKeySet(n, r.slotBase, layout.*r.keys)) continue;
    if (r.level == 1) {
      ToggleAccent(tr);
    } else {
      SetAccentLevel(t, r.level);
    }
    return;
  }
  TranslateOrdinaryKey(c, event);
}

bool TranslateNextEvent(Ctx& c) {
  KeyEvent event;
  if (!TakeReadyEvent(c, &event)) return false;
  TranslateEvent(c, event);
  return true;
}

// Every ready press, first in first out, until a switch: what is queued behind it belongs to a
// layout that is not there yet.
void DrainQueue(Ctx& c) {
  TranslatorState& t = *c.tr.state;
  while (!t.switchPending && t.queueCount > 0 && c.translated < c.room && TranslateNextEvent(c)) {
  }
}

// Most drains find the queue empty.
inline void Drain(Ctx& c) {
  if (c.tr.state->queueCount != 0) DrainQueue(c);
}

// The hold rule, then the queue.
[[gnu::always_inline]] inline void Press(Ctx& c, uint16_t id, ScanWord word) {
  const Translator& tr = c.tr;
  TranslatorState& t = *tr.state;
  const uint8_t e = KeyCode(Resolve(tr, id));
  const uint16_t h = tr.layout->hardware;
  const bool quirky = h == Wizard || h == Hermes;
  const uint8_t f = KeyCode(t.heldWord);
  const bool indicator =
      (h == Wizard && e == kIndicator84) || (h == Hermes && (e == kIndicator84 || e == kIndicator83));
  if (indicator && CountdownRunning(t.holdCountdown) && IsArrow(f)) {
    // The held arrow came from the joystick or wheel: it bypasses the layout.
    StopCountdown(t.holdCountdown);
    Emit(c, EffectKind::SendKeystroke, f);
    return;
  }
  if ((quirky && IsArrow(e)) || e == plat::kVkLWin || e == plat::kVkRWin) {
    t.heldId = id;
    t.heldWord = word;
    StartCountdown(t.holdCountdown, 1);
    return;
  }
  StopCountdown(t.holdCountdown);
  // Most presses find nothing waiting and are of keys with one press level: queued, such a press
  // would be taken out again at once, so it is translated without the round trip.
  if (t.queueCount == 0 && !t.switchPending && c.translated < c.room) {
    const KeyDef* key = SlotKeyDef(tr, id);
    if (key == nullptr || key->pressLevels <= 1) {
      TranslateEvent(c, KeyEvent{id, 0, c.now, word});
      return;
    }
  }
  Enqueue(c, id, word);
  Drain(c);
}

// What comes before the hold rule: the activity report, the combination pressed, and what the
// queue has ready. True when the press (`id`, `word`) is to go on to the hold rule and the queue;
// false when it waits for the layout a switch handed out brings.
[[gnu::always_inline]] inline bool OnHotKey(Ctx& c, uint16_t& id, ScanWord pressed, ScanWord& word) {
  const Translator& tr = c.tr;
  TranslatorState& t = *tr.state;
  if (t.tickNumber - t.activityFrom >= static_cast<uint32_t>(t.activityWait)) {
    Emit(c, EffectKind::ReportActivity);
    StartActivityWait(t, kActivityTicks);
  }
  word = Pressed(tr, id);
  // A notification that was on its way when the layout changed names a combination the id no
  // longer stands for: it is the same combination in the layout active now. While the engine
  // unloads the key table stands for nothing, so nothing is looked up again.
  if (pressed != 0 && word != pressed && !t.unloading) {
    word = pressed;
    id = IdInLayoutNow(tr, word);
  }
  const bool pendingBefore = t.switchPending != 0;
  Drain(c);
  if (t.switchPending && !pendingBefore) {
    // Pressed after the switch key, it is a key of the layout the switch brings.
    t.stashed = 1;
    t.stashedId = id;
    t.stashedPressed = word;
    return false;
  }
  return true;
}

// The hint, the switch-key refresh and the unload count down; each hands out its duty on the
// tick it ends.
[[gnu::always_inline]] inline void CountDown(TranslatorState& t, StepResult& out) {
  if (CountdownEnds(t.hintCountdown)) Emit(out, EffectKind::HideHint);
  if (CountdownEnds(t.refreshCountdown)) {
    StartCountdown(t.refreshCountdown, kRefreshTicks);
    Emit(out, EffectKind::RefreshSwitchKeys);
  }
  if (CountdownEnds(t.unloadCountdown)) Emit(out, EffectKind::Quit, kExitUnloaded);
}

// A tick whose held press is let go: it joins the queue before the other duties, and the queue is
// drained after them.
[[gnu::noinline]] void TickLettingGo(const Translator& tr, uint32_t now, StepResult& out, int room) {
  TranslatorState& t = *tr.state;
  Ctx c{tr, now, out, room, 0};
  Enqueue(c, t.heldId, t.heldWord);
  CountDown(t, out);
  Drain(c);
}

[[gnu::noinline]] void DrainOnTick(const Translator& tr, uint32_t now, StepResult& out, int room) {
  Ctx c{tr, now, out, room, 0};
  DrainQueue(c);
}

// The duties of the tick in their order: the hold slot, the hint, the switch-key refresh, the
// unload, then the queue. Most ticks find nothing held and nothing queued.
void OnTick(const Translator& tr, uint32_t now, StepResult& out, int room) {
  TranslatorState& t = *tr.state;
  ++t.tickNumber;
  t.nextTickAt += kTickPeriod;
  // A tick that came a period or more late starts the grid again from now, as the timer does.
  if (static_cast<int32_t>(t.nextTickAt - now) <= 0) t.nextTickAt = now + kTickPeriod;
  if (CountdownEnds(t.holdCountdown)) {
    TickLettingGo(tr, now, out, room);
    return;
  }
  CountDown(t, out);
  if (t.queueCount != 0) DrainOnTick(tr, now, out, room);
}

// Rare beside presses: kept out of the press path. True when the press that came with the switch
// is now to go on to the hold rule and the queue, as `id` and `word`.
[[gnu::noinline]] bool OnSwitched(Ctx& c, bool changed, uint16_t& id, ScanWord& word) {
  const Translator& tr = c.tr;
  TranslatorState& t = *tr.state;
  t.switchPending = 0;
  if (changed) {
    // The presses queued belong to the old layout; a held one is the same combination in the new.
    t.queueCount = 0;
    ResetModifierStates(t);
    if (CountdownRunning(t.holdCountdown)) {
      if (t.heldWord == 0) {
        StopCountdown(t.holdCountdown);
      } else {
        t.heldId = IdInLayoutNow(tr, t.heldWord);
      }
    }
  }
  if (t.stashed) {
    t.stashed = 0;
    id = t.stashedId;
    word = t.stashedPressed;
    if (changed) {
      if (word == 0) return false;  // it named nothing in the old layout
      id = IdInLayoutNow(tr, word);
    }
    return true;
  }
  Drain(c);
  return false;
}

}  // namespace

void InitTranslatorState(TranslatorState& t) {
  std::memset(&t, 0, sizeof t);
  t.holdCountdown = kIdleCountdown;
  t.hintCountdown = kIdleCountdown;
  t.refreshCountdown = kIdleCountdown;
  t.unloadCountdown = kIdleCountdown;
}

void IndexLayout(TranslatorState& t, const KeyLayout& layout, const MapperConfig& config) {
  BuildLayoutIndex(t.index, layout, config);
}

uint32_t MultiPressTimeout(const KeyLayout& layout, const MapperConfig& config) {
  return layout.keypressTimeout != 0 ? layout.keypressTimeout : config.keypressTimeout;
}

void ClearOneShotStates(TranslatorState& t) {
  t.shiftOn = 0;
  t.ctrlOn = 0;
  t.altOn = 0;
  t.winOn = 0;
  t.accentState = 0;
}

void ResetModifierStates(TranslatorState& t) {
  ClearOneShotStates(t);
  t.capsLockOn = 0;
}

void StartHintCountdown(TranslatorState& t) { StartCountdown(t.hintCountdown, kHintTicks); }
void StartRefreshCountdown(TranslatorState& t) { StartCountdown(t.refreshCountdown, kRefreshTicks); }
void StopRefreshCountdown(TranslatorState& t) { StopCountdown(t.refreshCountdown); }
void StartUnloadCountdown(TranslatorState& t, int ticks) { StartCountdown(t.unloadCountdown, ticks); }
void StartActivityWait(TranslatorState& t, int ticks) {
  t.activityFrom = t.tickNumber;
  t.activityWait = ticks;
}

void StartTicks(TranslatorState& t, uint32_t now) {
  t.nextTickAt = now + kTickPeriod;
  t.parked = 0;
}

namespace {

// The ticks due by `now` (before it, when `inclusive` is off) while the core was parked did nothing
// but count. The refresh's own tick is the timer's.
[[gnu::always_inline]] inline void CountSkippedTicks(TranslatorState& t, uint32_t now, bool inclusive) {
  if (!t.parked) return;
  const int32_t late = static_cast<int32_t>(now - t.nextTickAt) + (inclusive ? 0 : -1);
  if (late < 0) return;
  uint32_t ticks = late < static_cast<int32_t>(kTickPeriod) ? 1 : static_cast<uint32_t>(late) / kTickPeriod + 1;
  Countdown& refresh = t.refreshCountdown;
  if (CountdownRunning(refresh) && ticks > static_cast<uint32_t>(refresh.ticks))
    ticks = static_cast<uint32_t>(refresh.ticks);
  if (refresh.ticks > 0) refresh.ticks -= static_cast<int32_t>(ticks);
  t.tickNumber += ticks;
  t.nextTickAt += ticks * kTickPeriod;
}

}  // namespace

// One due this very moment would have come first: the device runs a waiting program's timer before
// it delivers what happens at the same time.
void CatchUpTicks(TranslatorState& t, uint32_t now) { CountSkippedTicks(t, now, true); }

namespace {

[[gnu::always_inline]] inline void HandOutPlan(TranslatorState& t, StepResult& out) {
  const NextTick next = PlanNextTick(t);
  out.due = next.due;
  out.nextDue = next.at;
}

// Each kind of step is a function of its own, so that a tick, which mostly finds nothing to do,
// does not pay for what a press needs.
[[gnu::noinline]] void TickStep(const Translator& tr, uint32_t now, StepResult& out, int room) {
  // A tick is itself the one due now.
  CountSkippedTicks(*tr.state, now, false);
  OnTick(tr, now, out, room);
  HandOutPlan(*tr.state, out);
}

[[gnu::noinline]] void EventStep(const Translator& tr, const CoreInput& input, uint32_t now, StepResult& out,
                                 int room) {
  CountSkippedTicks(*tr.state, now, true);
  Ctx c{tr, now, out, room, 0};
  uint16_t id = input.id;
  ScanWord word = 0;
  bool press = false;
  if (input.kind == InputKind::HotKey) {
    press = OnHotKey(c, id, input.pressed, word);
  } else if (input.kind == InputKind::Switched) {
    press = OnSwitched(c, input.changed, id, word);
  } else if (input.kind == InputKind::Reload) {
    ResetModifierStates(*tr.state);
  }
  // One place for the hold rule and the queue, whether the press came now or with a switch.
  if (press) Press(c, id, word);
  HandOutPlan(*tr.state, out);
}

}  // namespace

void Step(const Translator& tr, const CoreInput& input, uint32_t now, StepResult& out, int room) {
  out.count = 0;
  if (room < 0) room = 0;
  if (input.kind == InputKind::Tick) {
    TickStep(tr, now, out, room);
  } else {
    EventStep(tr, input, now, out, room);
  }
}

KeyDefMatch FindKeyDef(const Translator& tr, uint16_t id) { return LookUpKeyDef(tr, id); }
