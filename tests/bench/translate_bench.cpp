// Cost of one hot key notification through translation and output, with a 200-key layout: through
// the engine's window on the simulated device, and through the translation core alone.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>

#include "engine/hotkeys.h"
#include "engine/main_window.h"
#include "engine/translate.h"
#include "layoutfiles/hotkey_ids.h"
#include "platform/sim/device.h"
#include "platform/wtext.h"
#include "tests/unit/support/temp_folder.h"

namespace {

// 200 distinct single-press keys: A..Z under eight flag combinations, each typing a character.
void FillLayout(KeyLayout& layout) {
  std::memset(&layout, 0, sizeof layout);
  wtext::Copy(layout.name, kLayoutNameLength, u"Bench");
  wtext::Copy(layout.hint, kHintLength, u"B");
  for (int i = 0; i < kMaxKeys; ++i) {
    KeyDef& key = layout.keys[i];
    key.scanWord = static_cast<ScanWord>(((i / 26) << 8) | ('A' + i % 26));
    key.pressLevels = 1;
    for (int c = 0; c < kColumns; ++c) {
      key.kinds[0][c] = Char;
      key.values[0][c] = static_cast<uint16_t>(0x0410 + i % 32);
    }
  }
  layout.keyCount = kMaxKeys;
}

void FillConfig(MapperConfig& config) {
  std::memset(&config, 0, sizeof config);
  for (auto& slot : config.layoutFiles) wtext::Copy(slot, kConfigTextLength, kUnassignedSlot);
  config.keypressTimeout = 600;
  config.hintPos = 0x0202;
}

void BM_HotKeyThroughTranslation(benchmark::State& state) {
  testing_support::TempFolder folder;
  sim::SimOptions options;
  options.hostFolder = folder.path();
  sim::SimDevice device(options);
  auto layout = std::make_unique<KeyLayout>();
  auto config = std::make_unique<MapperConfig>();
  FillLayout(*layout);
  FillConfig(*config);
  EngineState engine;
  InitEngineState(engine, config.get(), layout.get());
  IndexLayout(engine.translator, *layout, *config);
  RegisterEngineClass();
  CreateEngineWindow(engine);
  RegisterAllHotKeys(engine);

  // The ids the notifications carry: flag bits of the word plus the key's slot.
  uint16_t ids[kMaxKeys];
  for (int i = 0; i < kMaxKeys; ++i) ids[i] = static_cast<uint16_t>((layout->keys[i].scanWord & kFlagMask) | i);

  int next = 0;
  int64_t sinceClear = 0;
  for (auto _ : state) {
    EngineWindowProc(&engine, engine.window, plat::kWmHotKey, ids[next], 0);  // types the character
    EngineTick(engine);  // and a tick's duties, as if one came with every key
    next = next + 1 == kMaxKeys ? 0 : next + 1;
    if (++sinceClear == 30000) {
      state.PauseTiming();
      device.ClearLog();
      device.Windows().ClearFocusText();
      sinceClear = 0;
      state.ResumeTiming();
    }
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_HotKeyThroughTranslation);

// The core with inputs that answer at once and effects that are only counted, so what is measured
// is the translation itself.
const KeyInputs kCoreInputs = {.capsLockOn = [](void*) { return false; },
                               .foregroundIsIcq = [](void*) { return false; }};

uint64_t CountTyped(const StepResult& result) {
  uint64_t typed = 0;
  for (int i = 0; i < result.count; ++i) typed += result.effects[i].kind == EffectKind::TypeCharacter;
  return typed;
}

// The core alone over the 200-key layout, and the hot key id of each key.
struct CoreBench {
  std::unique_ptr<KeyLayout> layout = std::make_unique<KeyLayout>();
  std::unique_ptr<MapperConfig> config = std::make_unique<MapperConfig>();
  TranslatorState translator;
  Translator tr;
  uint16_t ids[kMaxKeys];

  CoreBench() {
    FillLayout(*layout);
    FillConfig(*config);
    InitTranslatorState(translator);
    IndexLayout(translator, *layout, *config);
    tr = Translator{.state = &translator,
                    .layout = layout.get(),
                    .config = config.get(),
                    .inputs = &kCoreInputs,
                    .context = nullptr};
    for (int i = 0; i < kMaxKeys; ++i) ids[i] = MakeHotKeyId(layout->keys[i].scanWord, i);
  }
};

void BM_HotKeyThroughTheCore(benchmark::State& state) {
  CoreBench bench;
  const Translator& tr = bench.tr;
  const uint16_t* ids = bench.ids;
  TranslatorState& translator = bench.translator;
  int next = 0;
  uint32_t tick = 0;
  uint64_t typed = 0;
  StepResult result;
  StartTicks(translator, tick);
  for (auto _ : state) {
    // Translates the press and types its character at once.
    Step(tr, CoreInput{.kind = InputKind::HotKey, .id = ids[next], .pressed = 0, .changed = false}, tick, result);
    typed += CountTyped(result);
    tick += 50;
    // The tick finds nothing left.
    Step(tr, CoreInput{.kind = InputKind::Tick, .id = 0, .pressed = 0, .changed = false}, tick, result);
    typed += CountTyped(result);
    next = next + 1 == kMaxKeys ? 0 : next + 1;
  }
  if (typed != static_cast<uint64_t>(state.iterations())) state.SkipWithError("a press was not typed");
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_HotKeyThroughTheCore);

// The same presses as the engine now mostly gets them: with nothing due between them no tick comes,
// and each press counts the ticks the core slept through. The tick of the benchmark above runs the
// duties of a tick, which the core before the step did not have: this one has no tick at all.
void BM_HotKeyThroughTheCoreAsleep(benchmark::State& state) {
  CoreBench bench;
  const Translator& tr = bench.tr;
  const uint16_t* ids = bench.ids;
  TranslatorState& translator = bench.translator;
  int next = 0;
  uint32_t tick = 0;
  uint64_t typed = 0;
  uint64_t due = 0;
  StepResult result;
  StartTicks(translator, tick);
  for (auto _ : state) {
    Step(tr, CoreInput{.kind = InputKind::HotKey, .id = ids[next], .pressed = 0, .changed = false}, tick, result);
    typed += CountTyped(result);
    due += result.due;
    tick += 50;
    next = next + 1 == kMaxKeys ? 0 : next + 1;
  }
  if (typed != static_cast<uint64_t>(state.iterations())) state.SkipWithError("a press was not typed");
  if (due != 0) state.SkipWithError("a tick was asked for");
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_HotKeyThroughTheCoreAsleep);

}  // namespace

BENCHMARK_MAIN();
