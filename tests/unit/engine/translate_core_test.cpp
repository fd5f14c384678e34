// The translation core alone, with no device: a table of (layout, notifications and ticks at given
// times) -> the effects it sends out, as one line.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/translate.h"
#include "layoutfiles/hotkey_ids.h"
#include "layoutfiles/key_roles.h"
#include "tests/unit/engine/engine_harness.h"

using testing_support::AddKey;
using testing_support::C;
using testing_support::Code;
using testing_support::E;
using testing_support::K;
using testing_support::SetKeySet;

namespace {

// Stands in for the device and the engine: answers the core's questions, writes down the effects
// of each step and carries out a switch as the engine does, telling the core when it is done.
struct Bench {
  uint32_t tick = 0;
  bool capsLock = false;
  bool icq = false;
  std::string effects;
  // What a switch activates, when a case has one: the engine's switch replaces the layout in place.
  std::function<void(KeyLayout&)> nextLayout;
  KeyLayout* layout = nullptr;
  const MapperConfig* config = nullptr;
  TranslatorState* state = nullptr;
  const KeyInputs* inputs = nullptr;

  Translator Core() {
    return Translator{.state = state, .layout = layout, .config = config, .inputs = inputs, .context = this};
  }
  void Run(const CoreInput& input) {
    StepResult result;
    Step(Core(), input, tick, result);
    for (int i = 0; i < result.count; ++i) CarryOut(result.effects[i]);
  }
  void SwitchLayout() {
    effects += "switch ";
    if (!nextLayout) {
      Run(CoreInput{.kind = InputKind::Switched, .id = 0, .pressed = 0, .changed = false});
      return;
    }
    std::memset(layout, 0, sizeof *layout);
    nextLayout(*layout);
    SetInternalFlags(*layout);
    IndexLayout(*state, *layout, *config);
    Run(CoreInput{.kind = InputKind::Switched, .id = 0, .pressed = 0, .changed = true});
  }
  void Note(const char* what, unsigned value) {
    char text[16];
    std::snprintf(text, sizeof text, "%s%04X ", what, value);
    effects += text;
  }
  // The duties of the tick and the activity report are left to their own tests.
  void CarryOut(const Effect& e) {
    switch (e.kind) {
      case EffectKind::TypeCharacter: Note("c", e.value); break;
      case EffectKind::SendKeystroke: Note("k", e.value); break;
      case EffectKind::RunProgram: Note("x", e.value); break;
      case EffectKind::PostAction: Note("o", e.value); break;
      case EffectKind::ShowPreview: Note("p", e.value); break;
      case EffectKind::SwitchLayout: SwitchLayout(); break;
      case EffectKind::Quit: effects += "quit "; break;
      case EffectKind::HideHint:
      case EffectKind::RefreshSwitchKeys:
      case EffectKind::ReportActivity: break;
    }
  }
};

Bench& B(void* context) { return *static_cast<Bench*>(context); }

const KeyInputs kInputs = {
    .capsLockOn = [](void* c) { return B(c).capsLock; },
    .foregroundIsIcq = [](void* c) { return B(c).icq; },
};

constexpr uint16_t kTick = 0xFFFF;    // not a notification: the 50 ms tick's duties
constexpr uint16_t kSwitch = 0xFFFE;  // not a notification: another program asks for the next layout
constexpr uint16_t kCapsOn = 0xFFFD;  // not a notification: the device's Caps Lock goes on

struct Moment {
  uint32_t at;
  uint16_t id;           // a HotKeyId, or kTick
  ScanWord pressed = 0;  // the combination the notification names, when it names one
};

struct Case {
  const char* name;
  std::function<void(KeyLayout&, MapperConfig&, Bench&)> setUp;
  std::vector<Moment> steps;
  std::string expected;
};

// Slot i of the key table, with the flags of its word: what the hot key of key i carries.
uint16_t Key(const KeyLayout& l, int i) { return MakeHotKeyId(l.keys[i].scanWord, i); }

std::string Play(const Case& c) {
  auto layout = std::make_unique<KeyLayout>();
  auto config = std::make_unique<MapperConfig>();
  testing_support::DefaultConfig(*config);
  config->hintMode = 1;  // no preview unless a case asks for it
  Bench bench;
  c.setUp(*layout, *config, bench);
  SetInternalFlags(*layout);
  TranslatorState state;
  InitTranslatorState(state);
  IndexLayout(state, *layout, *config);
  bench.layout = layout.get();
  bench.config = config.get();
  bench.state = &state;
  bench.inputs = &kInputs;
  for (const Moment& s : c.steps) {
    bench.tick = s.at;
    if (s.id == kSwitch) {
      bench.SwitchLayout();
    } else if (s.id == kCapsOn) {
      bench.capsLock = true;
    } else if (s.id == kTick) {
      bench.Run(CoreInput{.kind = InputKind::Tick, .id = 0, .pressed = 0, .changed = false});
    } else {
      bench.Run(CoreInput{.kind = InputKind::HotKey, .id = s.id, .pressed = s.pressed, .changed = false});
    }
  }
  return bench.effects;
}

// Ticks every 50 ms over [from, to].
std::vector<Moment> Ticks(uint32_t from, uint32_t to) {
  std::vector<Moment> out;
  for (uint32_t t = from; t <= to; t += 50) out.push_back({t, kTick});
  return out;
}

std::vector<Moment> Join(std::initializer_list<std::vector<Moment>> parts) {
  std::vector<Moment> out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// Key 0: A types a/b/c by presses (ICQ: A/B/C); key 1: Shift+A types Ф; key 2: 1 sends Ctrl+Q;
// key 3: 2 runs Exec 5; key 4: 3 posts Ornitap action 7; key 5: 4 is the accent command; key 6:
// 5 unloads; key 7: 6 switches layout; key 8: the Win key types w; key 9: B with accents.
void Lab(KeyLayout& l, MapperConfig&, Bench&) {
  AddKey(l, 0x0041, {{C('a'), C('A')}, {C('b'), C('B')}, {C('c'), C('C')}});
  AddKey(l, 0x0141, {{C(0x0424)}});
  AddKey(l, 0x0031, {{K(0x0251)}});
  AddKey(l, 0x0032, {{E(0x0005)}});
  AddKey(l, 0x0033, {{E(0x0207)}});
  AddKey(l, 0x0034, {{E(0x0111)}});
  AddKey(l, 0x0035, {{E(0x0121)}});
  AddKey(l, 0x0036, {{E(0x0120)}});
  AddKey(l, 0x005B, {{C('w')}});
  AddKey(l, 0x0042, {{C('b'), C(0x00E1), C('2'), C('3'), C('B'), C('5'), C('6'), C('7')}});
}

}  // namespace

TEST(TranslationCore, TableOfCases) {
  KeyLayout lab;
  {
    MapperConfig unused;
    Bench unusedBench;
    std::memset(&lab, 0, sizeof lab);
    Lab(lab, unused, unusedBench);
  }
  const uint16_t a = Key(lab, 0), shiftA = Key(lab, 1), ctrlQ = Key(lab, 2), exec = Key(lab, 3), ornitap = Key(lab, 4),
                 accent = Key(lab, 5), unload = Key(lab, 6), next = Key(lab, 7), win = Key(lab, 8), b = Key(lab, 9);
  const uint16_t ctrlA = static_cast<uint16_t>(a | kFlagCtrl);
  const Case cases[] = {
      {"a multi-press key waits out its window, then types its first level", Lab, Join({{{0, a}}, Ticks(50, 650)}),
       "c0061 "},
      {"two quick presses type the second level", Lab, Join({{{0, a}, {300, a}}, Ticks(350, 950)}), "c0062 "},
      {"presses further apart than the window count alone", Lab,
       Join({{{0, a}}, Ticks(50, 600), {{650, a}}, Ticks(700, 1300)}), "c0061 c0061 "},
      {"the count wraps after the last level", Lab, Join({{{0, a}, {100, a}, {200, a}, {300, a}}, Ticks(350, 950)}),
       "c0061 "},
      {"a single-level key is ready at the next tick", Lab, {{0, shiftA}, {50, kTick}}, "c0424 "},
      {"keys behind a waiting key come out after it, in order", Lab,
       Join({{{0, a}, {10, ctrlQ}, {20, ornitap}}, Ticks(50, 650)}), "c0061 k0251 o0007 "},
      {"the same key with Shift merges into the waiting press", Lab, Join({{{0, a}, {10, shiftA}}, Ticks(50, 650)}),
       "c0062 "},
      {"ICQ windows get the second group of columns",
       [](KeyLayout& l, MapperConfig& c, Bench& d) {
         Lab(l, c, d);
         d.icq = true;
       },
       Join({{{0, a}}, Ticks(50, 650)}), "c0041 "},
      {"Caps Lock inverts Shift: B is looked up as Shift+B, Shift+A as A",
       [](KeyLayout& l, MapperConfig& c, Bench& d) {
         Lab(l, c, d);
         d.capsLock = true;
       },
       {{0, b}, {50, kTick}, {60, shiftA}, {100, kTick}},
       "k0042 c0061 "},
      {"an unmapped combination goes back out with the modifiers of its hot key", Lab,
       Join({{{0, ctrlA}}, Ticks(50, 650)}), "k0241 "},
      {"keystrokes, programs and button actions",
       Lab,
       {{0, ctrlQ}, {10, exec}, {20, ornitap}, {50, kTick}},
       "k0251 x0005 o0007 "},
      {"the accent command applies to the next character only",
       Lab,
       {{0, accent}, {10, b}, {20, b}, {50, kTick}},
       "c00E1 c0062 "},
      {"the layout switch command", Lab, {{0, next}, {50, kTick}}, "switch "},
      {"after the unload command the key table's presses come to nothing, and the third tick quits",
       Lab,
       {{0, unload}, {50, kTick}, {60, shiftA}, {100, kTick}, {150, kTick}},
       "quit "},
      {"a Win-coded press is held for a tick, then translated",
       Lab,
       {{0, win}, {50, kTick}, {100, kTick}, {150, kTick}},
       "c0077 "},
      {"a switch key switches and drops what is queued behind it",
       [](KeyLayout& l, MapperConfig& c, Bench& d) {
         Lab(l, c, d);
         c.switchKeys[0] = 0x0070;
       },
       {{0, MakeHotKeyId(0x0070, kSwitchKeysBase)}, {10, shiftA}, {50, kTick}},
       "switch c0424 "},
      {"an internal Shift key latches Shift for one character",
       [](KeyLayout& l, MapperConfig& c, Bench& d) {
         Lab(l, c, d);
         SetKeySet(l.shiftKeys, {0x0070});
       },
       Join({{{0, MakeHotKeyId(0x0070, kModifierRoles[RoleShift].slotBase)}, {10, a}},
             Ticks(50, 650),
             {{700, a}},
             Ticks(750, 1350)}),
       "c0424 c0061 "},
      {"the preview shows the character of the count so far",
       [](KeyLayout& l, MapperConfig& c, Bench& d) {
         Lab(l, c, d);
         c.hintMode = 0;
       },
       Join({{{0, a}, {100, a}}, Ticks(150, 750)}), "p0061 p0062 c0062 "},
  };
  for (const Case& c : cases) EXPECT_EQ(Play(c), c.expected) << c.name;
}

namespace {

// Three layouts with A, B and the Win key in different slots of their key tables, so that a
// HotKeyId of one names another key, or none, in the others. F2 switches. A switch key waits in the
// queue only behind a key that waits, C of the first layout; otherwise it switches at once.
constexpr ScanWord kF2 = 0x0071;
void One(KeyLayout& l) {
  AddKey(l, 0x0041, {{C('1')}});
  AddKey(l, 0x0042, {{C('2')}});
  AddKey(l, 0x005B, {{C('3')}});
  AddKey(l, 0x0043, {{C('m')}, {C('n')}});  // waits for a second press, and the keys behind it wait too
  SetKeySet(l.shiftKeys, {0x0010});
}
void Two(KeyLayout& l) {
  AddKey(l, 0x0042, {{C('b')}});
  AddKey(l, 0x005B, {{C('w')}});
  AddKey(l, 0x0041, {{C('a')}, {C('x')}});
}
void Short(KeyLayout& l) { AddKey(l, 0x0043, {{C('c')}}); }

std::function<void(KeyLayout&, MapperConfig&, Bench&)> OneThen(void (*next)(KeyLayout&)) {
  return [next](KeyLayout& l, MapperConfig& c, Bench& b) {
    One(l);
    c.switchKeys[0] = kF2;
    b.nextLayout = next;
  };
}

}  // namespace

// A step given no room translates nothing, not even a press that needs no waiting: it stays queued
// (a box is up and the engine's outbox is full) and comes out first at the next step with room.
TEST(TranslationCore, AStepWithNoRoomKeepsThePressQueued) {
  auto layout = std::make_unique<KeyLayout>();
  auto config = std::make_unique<MapperConfig>();
  testing_support::DefaultConfig(*config);
  AddKey(*layout, 0x0044, {{C('d')}});
  AddKey(*layout, 0x0045, {{C('e')}});
  SetInternalFlags(*layout);
  TranslatorState state;
  InitTranslatorState(state);
  IndexLayout(state, *layout, *config);
  Bench bench;
  const Translator tr{
      .state = &state, .layout = layout.get(), .config = config.get(), .inputs = &kInputs, .context = &bench};
  auto typed = [](const StepResult& r) {
    std::string out;
    for (int i = 0; i < r.count; ++i) {
      if (r.effects[i].kind == EffectKind::TypeCharacter) out += static_cast<char>(r.effects[i].value);
    }
    return out;
  };
  StepResult result;
  Step(tr, CoreInput{.kind = InputKind::HotKey, .id = Key(*layout, 0), .pressed = 0, .changed = false}, 10, result, 0);
  EXPECT_EQ(typed(result), "");
  EXPECT_EQ(state.queueCount, 1);
  EXPECT_TRUE(result.due);  // the waiting press wants the next tick
  Step(tr, CoreInput{.kind = InputKind::HotKey, .id = Key(*layout, 1), .pressed = 0, .changed = false}, 20, result);
  EXPECT_EQ(typed(result), "de");
  EXPECT_EQ(state.queueCount, 0);
}

TEST(TranslationCore, PressesThatArriveUnderTheOldLayoutAreTheSameKeysInTheNew) {
  const uint16_t sw = MakeHotKeyId(kF2, kSwitchKeysBase);
  const uint16_t a = MakeHotKeyId(0x0041, 0), b = MakeHotKeyId(0x0042, 1), win = MakeHotKeyId(0x005B, 2);
  const uint16_t shiftKey = MakeHotKeyId(0x0010, kModifierRoles[RoleShift].slotBase);
  const uint16_t aInTwo = MakeHotKeyId(0x0041, 2);
  const uint16_t c = MakeHotKeyId(0x0043, 3);
  const Case cases[] = {
      // C waits for its second press and the switch key waits behind it; C's time runs out at
      // 600, and the press at 620 first lets C and the switch go, then is queued under the new
      // layout as the press it was.
      {"A pressed while the switch waits in the queue is the new layout's A", OneThen(Two),
       Join({{{0, c}, {0, sw}}, Ticks(50, 550), {{620, a}}, Ticks(650, 1250)}), "c006D switch c0061 "},
      {"and counts on with the presses of A that follow the switch", OneThen(Two),
       Join({{{0, c}, {0, sw}}, Ticks(50, 550), {{620, a}, {700, aInTwo}}, Ticks(750, 1350)}), "c006D switch c0078 "},
      {"a key the new layout does not map passes on, whatever its old slot is there", OneThen(Short),
       Join({{{0, c}, {0, sw}}, Ticks(50, 550), {{620, a}, {650, kTick}}}), "c006D switch k0041 "},
      {"a key whose old slot the new layout does not have passes on", OneThen(Short),
       Join({{{0, c}, {0, sw}}, Ticks(50, 550), {{620, b}, {650, kTick}}}), "c006D switch k0042 "},
      {"a modifier key the new layout does not have passes on", OneThen(Short),
       Join({{{0, c}, {0, sw}}, Ticks(50, 550), {{620, shiftKey}, {650, kTick}}}), "c006D switch k0010 "},
      {"a Win key held across a switch by message is the new layout's Win key", OneThen(Two),
       Join({{{0, win}, {10, kSwitch}}, Ticks(50, 150)}), "switch c0077 "},
      {"and passes on where the new layout does not map it", OneThen(Short),
       Join({{{0, win}, {10, kSwitch}}, Ticks(50, 150)}), "switch k005B "},
      {"a notification of A already on its way when another program switched is the new layout's A", OneThen(Two),
       Join({{{0, kSwitch}, {10, a, 0x0041}}, Ticks(50, 650)}), "switch c0061 "},
      {"one the new layout does not map passes on",
       OneThen(Short),
       {{0, kSwitch}, {10, b, 0x0042}, {50, kTick}},
       "switch k0042 "},
      {"a notification that names its own combination is translated as ever",
       OneThen(Two),
       {{0, b, 0x0042}, {50, kTick}},
       "c0032 "},
  };
  for (const Case& c : cases) EXPECT_EQ(Play(c), c.expected) << c.name;
}

namespace {

// A and Shift+A with the given press levels (one character each); previews on.
std::function<void(KeyLayout&, MapperConfig&, Bench&)> Levels(std::vector<Code> plain, std::vector<Code> shifted,
                                                              bool capsLock, bool internalShift = false) {
  return [=](KeyLayout& l, MapperConfig& c, Bench& b) {
    for (const Code& code : plain) AddKey(l, 0x0041, {{code}});
    for (const Code& code : shifted) AddKey(l, 0x0141, {{code}});
    if (internalShift) SetKeySet(l.shiftKeys, {0x0070});
    c.hintMode = 0;
    b.capsLock = capsLock;
  };
}

}  // namespace

// Presses are counted against the definition they will be translated through, which Caps Lock or
// the engine's Shift may make the other one of A and Shift+A; no press may ever read a level that
// definition lacks.
TEST(TranslationCore, PressLevelsAreThoseOfTheDefinitionTranslatedThrough) {
  // AddKey appends a level each time it is called for a word that is defined already.
  const uint16_t a = MakeHotKeyId(0x0041, 0), shiftA = MakeHotKeyId(0x0141, 1);
  const uint16_t shiftKey = MakeHotKeyId(0x0070, kModifierRoles[RoleShift].slotBase);
  const Case cases[] = {
      {"Caps Lock off: two presses of two-level A", Levels({C('a'), C('b')}, {C('A')}, false),
       Join({{{0, a}, {100, a}}, Ticks(150, 750)}), "p0061 p0062 c0062 "},
      {"Caps Lock on: two presses count against the one-level Shift+A", Levels({C('a'), C('b')}, {C('A')}, true),
       Join({{{0, a}, {100, a}}, Ticks(150, 750)}), "p0041 p0041 c0041 "},
      {"Caps Lock on: three presses reach the third level of a three-level Shift+A",
       Levels({C('a'), C('b')}, {C('A'), C('B'), C('C')}, true), Join({{{0, a}, {100, a}, {200, a}}, Ticks(250, 850)}),
       "p0041 p0042 p0043 c0043 "},
      {"Caps Lock on: Shift+A types the plain A, one press at a time",
       Levels({C('a'), C('b')}, {C('A')}, true),
       {{0, shiftA}, {50, kTick}, {100, shiftA}, {150, kTick}},
       "c0061 c0061 "},
      {"the engine's Shift: two presses count against the one-level Shift+A",
       Levels({C('a'), C('b')}, {C('A')}, false, true), Join({{{0, shiftKey}, {10, a}, {100, a}}, Ticks(150, 750)}),
       "p0041 p0041 c0041 "},
      {"a level the definition found at translation lacks is its first",
       Levels({C('a'), C('b'), C('c')}, {C('A')}, false),
       Join({{{0, a}, {100, a}, {200, a}, {250, kCapsOn}}, Ticks(300, 850)}), "p0061 p0062 p0063 c0041 "},
  };
  for (const Case& c : cases) EXPECT_EQ(Play(c), c.expected) << c.name;
}

namespace {

// Steps of the core at given times with the countdowns a case starts; what it hands out and when
// it asks for its next tick ("-" when nothing is due), for each step that hands something out and
// for the last.
struct DutyCase {
  const char* name;
  std::function<void(TranslatorState&)> start;
  std::vector<std::pair<uint32_t, InputKind>> steps;
  std::string expected;
};

// Ticks every 50 ms over [from, to].
std::vector<std::pair<uint32_t, InputKind>> TickRun(uint32_t from, uint32_t to) {
  std::vector<std::pair<uint32_t, InputKind>> out;
  for (uint32_t t = from; t <= to; t += 50) out.emplace_back(t, InputKind::Tick);
  return out;
}

std::string PlayDuties(const DutyCase& c) {
  auto layout = std::make_unique<KeyLayout>();
  auto config = std::make_unique<MapperConfig>();
  testing_support::DefaultConfig(*config);
  AddKey(*layout, 0x0041, {{C('a')}});
  SetInternalFlags(*layout);
  TranslatorState state;
  InitTranslatorState(state);
  IndexLayout(state, *layout, *config);
  StartTicks(state, 0);
  c.start(state);
  PlanNextTick(state);  // as the engine arms its timer once the loop starts
  Bench device;         // answers the questions: no Caps Lock, no ICQ window
  const Translator tr{
      .state = &state, .layout = layout.get(), .config = config.get(), .inputs = &kInputs, .context = &device};
  std::string out;
  for (size_t n = 0; n < c.steps.size(); ++n) {
    const auto& [at, kind] = c.steps[n];
    StepResult result;
    Step(tr, CoreInput{.kind = kind, .id = MakeHotKeyId(0x0041, 0), .pressed = 0, .changed = true}, at, result);
    if (result.count == 0 && n + 1 < c.steps.size()) continue;
    out += std::to_string(at) + ":";
    for (int i = 0; i < result.count; ++i) {
      switch (result.effects[i].kind) {
        case EffectKind::TypeCharacter: out += "c"; break;
        case EffectKind::HideHint: out += "hide"; break;
        case EffectKind::RefreshSwitchKeys: out += "refresh"; break;
        case EffectKind::ReportActivity: out += "activity"; break;
        case EffectKind::Quit: out += "quit"; break;
        default: out += "?"; break;
      }
      out += ",";
    }
    out += result.due ? ">" + std::to_string(result.nextDue) + " " : ">- ";
  }
  return out;
}

}  // namespace

// The tick's countdowns end on the tick they always ended on, and the core asks for every tick only
// while one runs; otherwise for the refresh's tick alone, or for none.
TEST(TranslationCore, CountdownsAndTheNextTickTheyAskFor) {
  constexpr InputKind T = InputKind::Tick, H = InputKind::HotKey, S = InputKind::Switched;
  const DutyCase cases[] = {
      {"the hint hides on the 21st tick, then only the refresh is due",
       [](TranslatorState& t) {
         StartHintCountdown(t);
         StartRefreshCountdown(t);
       },
       TickRun(50, 1050), "1050:hide,>10050 "},
      {"the refresh comes 201 ticks after the keys were registered, and again 201 later",
       [](TranslatorState& t) { StartRefreshCountdown(t); },
       {{10050, T}, {20100, T}},
       "10050:refresh,>20100 20100:refresh,>30150 "},
      {"ticks skipped while parked still count down to the refresh",
       [](TranslatorState& t) { StartRefreshCountdown(t); },
       {{4000, H}, {10050, T}},
       "4000:activity,c,>10050 10050:refresh,>20100 "},
      {"a press at a tick's moment comes after that tick",
       [](TranslatorState& t) { StartRefreshCountdown(t); },
       {{5000, H}},
       "5000:activity,c,>10050 "},
      {"nothing counts and no key is registered: nothing is due",
       [](TranslatorState&) {},
       {{70, H}},
       "70:activity,c,>- "},
      {"the unload ends the engine on the third tick",
       [](TranslatorState& t) { StartUnloadCountdown(t, 2); },
       {{50, T}, {100, T}, {150, T}},
       "150:quit,>- "},
      {"activity: reported on a press once 100 ticks passed, counted while parked too",
       [](TranslatorState& t) {
         StartActivityWait(t, kActivityTicks);
         StartRefreshCountdown(t);
       },
       {{4950, H}, {5000, H}, {6000, H}, {10050, T}, {11000, H}},
       "4950:c,>10050 5000:activity,c,>10050 6000:c,>10050 10050:refresh,>20100 11000:activity,c,>20100 "},
      {"a press after the refresh fell due leaves the refresh's tick to the timer, which keeps the grid",
       [](TranslatorState& t) { StartRefreshCountdown(t); },
       {{10060, H}, {10070, T}},
       "10060:activity,c,>10050 10070:refresh,>20100 "},
      {"a tick a period late starts the grid again from its moment",
       [](TranslatorState& t) { StartHintCountdown(t); },
       {{50, T}, {180, T}},
       "180:>230 "},
      {"a switch drops nothing it does not have and asks for nothing", [](TranslatorState&) {}, {{10, S}}, "10:>- "},
  };
  for (const DutyCase& c : cases) EXPECT_EQ(PlayDuties(c), c.expected) << c.name;
}
