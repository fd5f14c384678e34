// Key translation: the core that turns hot key notifications and timer ticks into characters,
// keystrokes, commands and layout switches. It is one step: an input and the time it happened go
// in, a short list of effects and the time the core is next due come out. The core calls no
// platform function and nothing it returns has run yet: the engine carries the effects out after
// the step, so no effect runs in the middle of a translation, and the core is the same on a device
// and in a table test. What it needs to know of the device (Caps Lock, whether the foreground
// window is an ICQ window) it asks through KeyInputs, only when the answer matters.
#pragma once

#include <cstdint>

#include "common/countdown.h"
#include "engine/layout_index.h"
#include "layoutfiles/model.h"

// One queued press.
struct KeyEvent {
  uint16_t hotKeyId;    // in the layout active now; slot kPassOnSlot when that layout does not catch it
  uint16_t pressIndex;  // further presses merged into it; the press level it is translated with
  uint32_t tick;        // tick count at the last press merged into it
  ScanWord word;        // the key combination pressed, which means the same in every layout
};

// An unused slot: a press that the layout active now does not catch goes back out unchanged.
constexpr uint8_t kPassOnSlot = 0xFF;

constexpr int kKeyQueueCapacity = 126;

// The tick that paces every countdown, in milliseconds.
constexpr uint32_t kTickPeriod = 50;
constexpr int kHintTicks = 20;          // the popup hint shows for one second
constexpr int kRefreshTicks = 200;      // the switch keys are taken again every 10 s
constexpr int kActivityTicks = 100;     // user activity is reported at most every 5 s
constexpr int kUnloadCommandTicks = 2;  // the unload command ends the engine on the third tick

struct TranslatorState {
  // The modifiers the layout tracks itself; the others follow each press's hot key (Caps Lock: the
  // device's), and FindKeyDef reads those from there.
  uint8_t shiftOn;
  uint8_t capsLockOn;
  uint8_t ctrlOn;
  uint8_t altOn;
  uint8_t winOn;
  int accentState;  // 0 none, 1..3: the output column before the ICQ offset
  uint16_t queueCount;
  uint16_t heldId;          // the press kept back by the hold rule
  Countdown holdCountdown;  // idle: nothing held
  ScanWord heldWord;        // the combination of the held press
  uint8_t unloading;        // after the unload: the key table's presses come to nothing
  // A switch was handed out and the layout has not changed yet: presses wait in the queue, which
  // the switch drops, except the one that came with the step that handed the switch out, which
  // belongs to the layout that follows (`stashed`).
  uint8_t switchPending;
  uint8_t stashed;
  uint16_t stashedId;
  ScanWord stashedPressed;
  // The countdowns of the tick.
  Countdown hintCountdown;
  Countdown refreshCountdown;
  Countdown unloadCountdown;
  // Activity is reported on a press once `activityWait` ticks have passed since `activityFrom`.
  uint32_t activityFrom;
  int activityWait;
  // The ticks fall on one grid: the next is due at `nextTickAt`. While nothing counts down the
  // engine's timer waits for the next duty instead (`parked`), and the ticks that fell due in
  // between are counted when the core next hears of anything.
  uint32_t nextTickAt;
  uint32_t tickNumber;  // ticks since the start, those counted afterwards included
  uint8_t parked;
  KeyEvent queue[kKeyQueueCapacity];  // after the fields every step reads, which share a cache line
  LayoutIndex index;                  // of the layout and configuration in force; IndexLayout makes it
};

// What the core asks of the device, each when it needs it.
struct KeyInputs {
  bool (*capsLockOn)(void* context);
  bool (*foregroundIsIcq)(void* context);
};

// What a step hands the engine to do, in order.
enum class EffectKind : uint8_t {
  TypeCharacter,      // value: one UTF-16 unit for the focused window
  SendKeystroke,      // value: the ScanWord to synthesize
  RunProgram,         // value: the id of the layout's Exec line
  PostAction,         // value: an action number for the button program
  SwitchLayout,       // activate the next layout, then tell the core with a Switched input
  ShowPreview,        // value: the character a multi-press key would type now
  HideHint,           // the popup's second is over
  RefreshSwitchKeys,  // take the switch keys again, in case another program grabbed them
  ReportActivity,     // keep the device awake: the user types
  Quit,               // value: the exit code
};

struct Effect {
  EffectKind kind;
  uint16_t value;
};

enum class InputKind : uint8_t {
  HotKey,    // id, and the combination the notification says was pressed (0: not said)
  Tick,      // the engine's timer
  Switched,  // the engine activated a layout (changed) or found none to activate (not changed)
  Reload,    // the configuration was read again
};

struct CoreInput {
  InputKind kind;
  uint16_t id;
  ScanWord pressed;
  bool changed;
};

// A drain translates at most this many presses in one step (a full queue); the rest of the room
// is for the duties of a tick and the hold rule, a preview and the activity report.
constexpr int kMaxEffects = kKeyQueueCapacity + 1 + 8;

struct StepResult {
  int count;
  Effect effects[kMaxEffects];
  bool due;          // false: nothing is due until the next input
  uint32_t nextDue;  // when the next Tick is wanted (now, or past while one is late, included)
};

// What one call of the core works on.
struct Translator {
  TranslatorState* state;
  const KeyLayout* layout;
  const MapperConfig* config;
  const KeyInputs* inputs;
  void* context;  // handed to every input
};

struct KeyDefMatch {
  ScanWord word;  // the effective ScanWord looked up
  int index;      // index into the layout's keys, or -1
};

// Everything zero, nothing held, every countdown idle, activity reported at the first press.
void InitTranslatorState(TranslatorState& t);
// Whenever the layout or the configuration has changed: what the key path reads is made anew.
void IndexLayout(TranslatorState& t, const KeyLayout& layout, const MapperConfig& config);

// The one entry: `input` happened at `now`. At most `room` presses are translated (the rest wait
// in the queue for the next tick); the effects come out in the order they are to be
// carried out. A HotKey input translates earlier presses that are ready, applies the hold rule and
// queues the press, and translates it at once when it is ready too, so that mapped keys keep their
// place among keys that pass unmapped. A Tick runs the duties of the tick in their order: the hold
// slot, the hint, the switch-key refresh, the unload, then the queue.
constexpr int kStepRoom = kKeyQueueCapacity + 1;  // a full queue and the press that came
void Step(const Translator& tr, const CoreInput& input, uint32_t now, StepResult& out, int room = kStepRoom);

// The ticks start on their grid: the first is due one period after `now`.
void StartTicks(TranslatorState& t, uint32_t now);
// Counts the ticks that fell due by `now` while the core was parked; the engine calls it before
// it changes anything the ticks count down. Step does it itself.
void CatchUpTicks(TranslatorState& t, uint32_t now);
struct NextTick {
  bool due;     // false: nothing is due until the next input
  uint32_t at;  // when the next Tick is wanted
};
// When the next Tick is wanted, asked again after the step's effects were carried out (they may
// start or stop countdowns). Parks the core when only the refresh, or nothing, is due: a countdown
// or a waiting press needs every tick, otherwise only the refresh's.
inline NextTick PlanNextTick(TranslatorState& t) {
  // An idle countdown is negative, so the three are all idle exactly when their AND is.
  if ((t.holdCountdown.ticks & t.hintCountdown.ticks & t.unloadCountdown.ticks) >= 0 || t.queueCount > 0) {
    t.parked = 0;
    return {true, t.nextTickAt};
  }
  t.parked = 1;
  if (CountdownRunning(t.refreshCountdown)) {
    return {true, t.nextTickAt + static_cast<uint32_t>(t.refreshCountdown.ticks) * kTickPeriod};
  }
  return {false, 0};
}
// The countdowns the engine starts as it carries out effects or switches layouts.
void StartHintCountdown(TranslatorState& t);
void StartRefreshCountdown(TranslatorState& t);
void StopRefreshCountdown(TranslatorState& t);
void StartUnloadCountdown(TranslatorState& t, int ticks);
void StartActivityWait(TranslatorState& t, int ticks);

KeyDefMatch FindKeyDef(const Translator& tr, uint16_t id);
void ClearOneShotStates(TranslatorState& t);
// All five modifier states off and no accent: a layout switch or a configuration reload.
void ResetModifierStates(TranslatorState& t);
// The multi-press window in force now: the layout's own, else the configuration's.
uint32_t MultiPressTimeout(const KeyLayout& layout, const MapperConfig& config);
