#include "tools/tarvin-sim/typing.h"

#include <algorithm>
#include <set>
#include <utility>

#include "engine/translate.h"

namespace tarvin_sim {

namespace {

// Accent and modifier keys pressed before the typing key: enough for the third accent state by
// stepping through the states, with the engine's Shift on top.
constexpr int kMaxLeadingKeys = 4;

constexpr ScanWord kCtrlAltWin = kFlagCtrl | kFlagAlt | kFlagWin;
constexpr uint8_t kCapsLockKey = plat::kVkCapital;
constexpr WChar kBackspace = 0x08;

}  // namespace

struct KeyFinder::Trial {
  const KeyFinder* finder;
  uint32_t now;
  std::u16string typed;
  bool other = false;  // anything but typing: a program, a post, a switch, a shortcut, an erase

  // The device's keyboard model: a key that reaches the focused window.
  void KeyReachesWindow(ScanWord word) {
    const WChar c = sim::CharOfKey(KeyCode(word), (word & kFlagShift) != 0, finder->device_.capsLock);
    if ((word & kCtrlAltWin) != 0 || KeyCode(word) == kCapsLockKey || c == 0 || c == kBackspace) {
      other = true;
    } else {
      typed += c;
    }
  }

  // The engine's questions, answered as the device answers them now.
  static Trial& Of(void* context) { return *static_cast<Trial*>(context); }
  static bool CapsLock(void* context) { return Of(context).finder->device_.capsLock; }
  static bool Icq(void* context) { return Of(context).finder->device_.icq; }

  // What a step of the engine's core hands out, noted: what it types, and whether it does
  // anything else.
  void Note(const StepResult& result) {
    for (int i = 0; i < result.count; ++i) {
      const Effect& e = result.effects[i];
      switch (e.kind) {
        case EffectKind::TypeCharacter:
          if (e.value == kBackspace) {
            other = true;
          } else {
            typed += static_cast<WChar>(e.value);
          }
          break;
        case EffectKind::SendKeystroke: {
          // The engine lets go of its own hot keys while it sends a keystroke; another program's
          // still catches it.
          const sim::HotKeyInfo* h = finder->Catcher(e.value);
          if (h != nullptr && h->owner != finder->device_.engineWindow) {
            other = true;
          } else {
            KeyReachesWindow(e.value);
          }
          break;
        }
        case EffectKind::RunProgram:
        case EffectKind::PostAction:
        case EffectKind::SwitchLayout: other = true; break;
        case EffectKind::Quit:
        case EffectKind::ShowPreview:
        case EffectKind::HideHint:
        case EffectKind::RefreshSwitchKeys:
        case EffectKind::ReportActivity: break;
      }
    }
  }
};

struct KeyFinder::Node {
  TranslatorState state;
  std::vector<ScanWord> leading;
};

namespace {

using Trial = KeyFinder::Trial;

constexpr KeyInputs kTrialInputs = {.capsLockOn = Trial::CapsLock, .foregroundIsIcq = Trial::Icq};

// One step of the engine's own core on a trial's copy of its state; a press that unloads the
// engine does something other than typing.
void TrialStep(const Translator& tr, Trial& trial, const CoreInput& input) {
  StepResult result;
  const bool unloading = tr.state->unloading != 0;
  Step(tr, input, trial.now, result);
  trial.Note(result);
  if (tr.state->unloading != 0 && !unloading) trial.other = true;
}

// Of two ways to type one unit, the better one.
bool Better(const KeyPlan& a, const KeyPlan& b) {
  if (a.presses.size() != b.presses.size()) return a.presses.size() < b.presses.size();
  const ScanWord keyA = a.presses.back(), keyB = b.presses.back();
  const bool plainA = (keyA & 0xFF00) == 0, plainB = (keyB & 0xFF00) == 0;
  if (plainA != plainB) return plainA;
  if (keyA != keyB) return keyA < keyB;
  return a.presses < b.presses;
}

}  // namespace

KeyFinder::KeyFinder(TypingDevice device) : device_(std::move(device)), state_{} {
  if (device_.engine) {
    const EngineView& engine = *device_.engine;
    timeout_ = MultiPressTimeout(*engine.layout, *engine.config);
    for (int i = 0; i < engine.layout->keyCount && i < kMaxKeys; ++i) {
      maxLevels_ = std::max<int>(maxLevels_, std::min<int>(engine.layout->keys[i].pressLevels, kMaxPressLevels));
    }
    state_ = *engine.core;
    for (const sim::HotKeyInfo& h : device_.hotKeys) {
      const ScanWord word = ScanWordOfHotKey(h.modifiers, static_cast<uint8_t>(h.keyCode));
      if (h.owner == device_.engineWindow && Catcher(word) == &h) engineWords_.push_back(word);
    }
    std::sort(engineWords_.begin(), engineWords_.end());
    engineWords_.erase(std::unique(engineWords_.begin(), engineWords_.end()), engineWords_.end());
    // What the engine still holds comes out before the text.
    Trial trial{this, device_.tick, {}, false};
    Settle(state_, trial);
  }
  for (int code = 1; code <= 0xFF; ++code) {
    for (ScanWord shift : {ScanWord{0}, kFlagShift}) {
      const ScanWord word = static_cast<ScanWord>(shift | code);
      const WChar c = sim::CharOfKey(static_cast<uint8_t>(code), shift != 0, device_.capsLock);
      if (c != 0 && c != kBackspace && code != kCapsLockKey && Catcher(word) == nullptr) plainWords_.push_back(word);
    }
  }
  std::sort(plainWords_.begin(), plainWords_.end());
}

uint32_t KeyFinder::RepeatGapMs() const { return std::min(kTypingGapMs, timeout_ / 2); }

// The hot key that catches a press, as the device looks it up: the first with its modifiers and key.
const sim::HotKeyInfo* KeyFinder::Catcher(ScanWord word) const {
  for (const sim::HotKeyInfo& h : device_.hotKeys) {
    if (h.modifiers == HotKeyModifiers(word) && h.keyCode == KeyCode(word)) return &h;
  }
  return nullptr;
}

Translator KeyFinder::TranslatorFor(TranslatorState& state, Trial& trial) const {
  const EngineView& engine = *device_.engine;
  return Translator{
      .state = &state, .layout = engine.layout, .config = engine.config, .inputs = &kTrialInputs, .context = &trial};
}

void KeyFinder::Press(TranslatorState& state, ScanWord word, Trial& trial) const {
  const sim::HotKeyInfo* h = Catcher(word);
  if (h == nullptr) {
    trial.KeyReachesWindow(word);
    return;
  }
  if (!device_.engine || h->owner != device_.engineWindow) {
    trial.other = true;  // another program's hot key
    return;
  }
  TrialStep(TranslatorFor(state, trial), trial,
            CoreInput{.kind = InputKind::HotKey,
                      .id = static_cast<uint16_t>(h->id),
                      .pressed = ScanWordOfHotKey(h->modifiers, static_cast<uint8_t>(h->keyCode)),
                      .changed = false});
}

// Time passes: the core gets a tick whenever it asks for one, as the engine's timer gives it, and
// the duties of each, the queue's among them, come out.
void KeyFinder::Advance(TranslatorState& state, Trial& trial, uint32_t ms) const {
  const uint32_t until = trial.now + ms;
  if (device_.engine) {
    const Translator tr = TranslatorFor(state, trial);
    for (NextTick next = PlanNextTick(state); next.due && static_cast<int32_t>(next.at - until) <= 0;
         next = PlanNextTick(state)) {
      // A tick already late comes at once.
      if (static_cast<int32_t>(next.at - trial.now) > 0) trial.now = next.at;
      TrialStep(tr, trial, CoreInput{.kind = InputKind::Tick, .id = 0, .pressed = 0, .changed = false});
    }
  }
  trial.now = until;
}

// Until the core holds no press back; false when it still does after any multi-press key or hold
// would have come out.
bool KeyFinder::Settle(TranslatorState& state, Trial& trial) const {
  if (!device_.engine) return true;
  for (uint32_t waited = 0; CoreHoldsPresses(state); waited += kEngineTimerPeriod) {
    if (waited > timeout_ + 4 * kEngineTimerPeriod) return false;
    Advance(state, trial, kEngineTimerPeriod);
  }
  return true;
}

void KeyFinder::Run(TranslatorState& state, const KeyPlan& plan, Trial& trial) const {
  const size_t first = plan.presses.size() - plan.repeats;
  for (size_t i = 0; i < plan.presses.size(); ++i) {
    Press(state, plan.presses[i], trial);
    if (i >= first && i + 1 < plan.presses.size()) {
      Advance(state, trial, RepeatGapMs());
    } else {
      Settle(state, trial);
    }
  }
}

KeyFinder::Signature KeyFinder::SignatureOf(const TranslatorState& s) {
  return {s.shiftOn, s.capsLockOn, s.ctrlOn, s.altOn, s.winOn, s.accentState};
}

KeyFinder::Table KeyFinder::BuildTable(const TranslatorState& start) const {
  Table table;
  auto consider = [&](const Trial& trial, const KeyPlan& plan) {
    if (trial.other || trial.typed.size() != 1) return;
    auto [it, fresh] = table.try_emplace(trial.typed[0], plan);
    if (!fresh && Better(plan, it->second)) it->second = plan;
  };
  // Keys that reach the window as they are. With accent or modifier keys before them they would
  // only cost more presses, so they are tried alone.
  for (ScanWord word : plainWords_) {
    Trial trial{this, device_.tick, {}, false};
    trial.KeyReachesWindow(word);
    consider(trial, KeyPlan{{word}, 1});
  }
  if (!device_.engine) return table;

  std::vector<Node> level{Node{start, {}}};
  std::set<Signature> seen{SignatureOf(start)};
  for (int depth = 0;; ++depth) {
    for (const Node& node : level) {
      for (ScanWord word : engineWords_) {
        // One press more each round, for as long as the key waits for more.
        TranslatorState pressing = node.state;
        Trial trial{this, device_.tick, {}, false};
        KeyPlan plan{node.leading, 0};
        for (int n = 1; n <= maxLevels_; ++n) {
          if (n > 1) Advance(pressing, trial, RepeatGapMs());
          Press(pressing, word, trial);
          plan.presses.push_back(word);
          plan.repeats = static_cast<size_t>(n);
          TranslatorState settled = pressing;
          Trial done = trial;
          if (Settle(settled, done)) consider(done, plan);
          // Once a press has come out, or did not wait for another, more presses only repeat it.
          if (trial.other || !trial.typed.empty() || pressing.queueCount == 0) break;
        }
      }
    }
    if (depth == kMaxLeadingKeys) break;
    // The accent and modifier keys: a press that types nothing, changes a one-shot state and
    // leaves Caps Lock as it was, which a text should not change behind the user's back.
    std::vector<Node> next;
    for (const Node& node : level) {
      for (ScanWord word : engineWords_) {
        Node after{node.state, node.leading};
        Trial trial{this, device_.tick, {}, false};
        Press(after.state, word, trial);
        if (!Settle(after.state, trial) || trial.other || !trial.typed.empty()) continue;
        if (after.state.capsLockOn != node.state.capsLockOn) continue;
        if (!seen.insert(SignatureOf(after.state)).second) continue;
        after.leading.push_back(word);
        next.push_back(std::move(after));
      }
    }
    if (next.empty()) break;
    level = std::move(next);
  }
  return table;
}

bool KeyFinder::Next(char16_t unit, KeyPlan& plan) {
  if (unit == kBackspace) return false;  // the window erases instead
  const Signature signature = SignatureOf(state_);
  auto found = tables_.find(signature);
  if (found == tables_.end()) found = tables_.emplace(signature, BuildTable(state_)).first;
  const auto it = found->second.find(unit);
  if (it == found->second.end()) return false;
  plan = it->second;
  Trial trial{this, device_.tick, {}, false};
  Run(state_, plan, trial);
  return true;
}

}  // namespace tarvin_sim
