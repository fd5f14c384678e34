/*
 * Builds key layouts, program entries and a default configuration in memory for engine tests, and
 * wraps a simulated device that runs the engine on them. The constructor zeroes the layout, fills
 * the configuration and hands both to the engine state before anything runs. Tests edit the layout
 * and configuration through the accessors, then call Start. Start finishes and indexes the layout,
 * runs the engine program until it is idle and clears the device log. Transitions and HotKeyCount
 * then read back only what the test itself caused.
 */
#include "tests/unit/engine/engine_harness.h"

#include <cstdio>
#include <cstring>

#include "engine/hotkeys.h"
#include "engine/main_window.h"
#include "layoutfiles/key_roles.h"
#include "platform/wtext.h"

namespace testing_support {

void AddKey(KeyLayout& layout, ScanWord word, std::initializer_list<std::vector<Code>> levels) {
  int index = FindKeyIndex(layout, word);
  if (index < 0) {
    // A word not yet in the layout gets a new, zeroed KeyDef at keyCount; a word already present
    // keeps its entry and gains more levels.
    index = layout.keyCount++;
    std::memset(&layout.keys[index], 0, sizeof(KeyDef));
    layout.keys[index].scanWord = word;
  }
  KeyDef& key = layout.keys[index];
  for (const auto& codes : levels) {
    // Levels are appended after any the key already has, so a second AddKey for the same word adds
    // press levels rather than replacing them.
    const int level = key.pressLevels++;
    for (int column = 0; column < kColumns; ++column) {
      // With two codes, columns below ColIcqNormal take the first and the rest take the second;
      // with any count other than one or two, at throws when fewer than kColumns codes are given.
      const Code& code = codes.size() == 1   ? codes[0]
                         : codes.size() == 2 ? codes[column < ColIcqNormal ? 0 : 1]
                                             : codes.at(column);
      key.kinds[level][column] = code.kind;
      key.values[level][column] = code.value;
    }
  }
}

void SetKeySet(KeySet& set, std::initializer_list<ScanWord> words) {
  // Resetting first clears words left from an earlier call, so entries past the given words stay
  // zero.
  set = KeySet{};
  int i = 0;
  for (ScanWord w : words) set.words[i++] = w;
}

void AddExec(KeyLayout& layout, uint16_t id, const std::u16string& path, const std::u16string& params) {
  ExecDef& exec = layout.execs[layout.execCount++];
  std::memset(&exec, 0, sizeof exec);
  exec.id = id;
  // The text holds the path, a terminating zero, then the parameters.
  std::u16string text = path + u'\0' + params;
  wtext::CopyN(exec.text, kExecTextLength, text.c_str(), path.size());
  exec.path = 0;
  if (params.empty()) {
    exec.params = kNoParams;
  } else {
    // The parameters start one past the path's terminator: a 10-character path puts them at offset
    // 11.
    exec.params = static_cast<uint16_t>(path.size() + 1);
    wtext::Copy(exec.text + exec.params, kExecTextLength - exec.params, params.c_str());
  }
}

void FinishLayout(KeyLayout& layout) {
  SetInternalFlags(layout);
  // The name and hint are set only when the test left them empty.
  if (layout.name[0] == 0) wtext::Copy(layout.name, kLayoutNameLength, u"Test");
  if (layout.hint[0] == 0) wtext::Copy(layout.hint, kHintLength, u"TS");
}

void DefaultConfig(MapperConfig& config) {
  std::memset(&config, 0, sizeof config);
  wtext::Copy(config.layoutFiles[0], kConfigTextLength, kDefaultLayoutSlot);
  for (int i = 1; i < kLayoutSlots; ++i) wtext::Copy(config.layoutFiles[i], kConfigTextLength, kUnassignedSlot);
  config.hintPos = 0x0202;
  config.hintFontSize = 15;
  config.keypressTimeout = 600;
  wtext::Copy(config.defaultHint, kConfigTextLength, u"English");
}

EngineHarness::EngineHarness(uint32_t startTick)
    : EngineHarness([startTick](sim::SimOptions& options) { options.startTick = startTick; }) {}

EngineHarness::EngineHarness(const std::function<void(sim::SimOptions&)>& adjust)
    : layout_(std::make_unique<KeyLayout>()), config_(std::make_unique<MapperConfig>()) {
  sim::SimOptions options;
  // The host folder is set before adjust runs, so a test's adjustment may replace it.
  options.hostFolder = folder_.path();
  adjust(options);
  device_ = std::make_unique<sim::SimDevice>(options);
  std::memset(layout_.get(), 0, sizeof(KeyLayout));
  DefaultConfig(*config_);
  // The engine state keeps pointers to the heap-held layout and configuration, so edits made
  // through layout() and config() before Start reach the engine.
  InitEngineState(engine_, config_.get(), layout_.get());
}

// Releases the device first; otherwise reverse member order would destroy the engine state,
// configuration and layout before it.
EngineHarness::~EngineHarness() { device_.reset(); }

void EngineHarness::Start() {
  FinishLayout(*layout_);
  // As the engine's activation of a layout does.
  IndexLayout(engine_.translator, *layout_, *config_);
  // The program body runs on the device; the loop's result becomes the program's exit code.
  device_->InstallProgram(u"\\Program Files\\Tarvin\\Tarvin.exe", [this] {
    RegisterEngineClass();
    CreateEngineWindow(engine_);
    RegisterAllHotKeys(engine_);
    return RunEngineLoop(engine_);
  });
  device_->Start(u"\\Program Files\\Tarvin\\Tarvin.exe");
  // Running for zero time lets the program reach its message loop; the log is then cleared so
  // start-up events stay out of later checks.
  device_->RunFor(0);
  device_->ClearLog();
}

std::vector<std::string> EngineHarness::Transitions() const {
  std::vector<std::string> out;
  for (const auto& e : device_->Log()) {
    if (e.kind != sim::LogKind::KeyDown && e.kind != sim::LogKind::KeyUp) continue;
    char buf[8];
    // A key-down of 0x41 gives "+41"; the 8-byte buffer holds the sign, the hex digits and the
    // terminator.
    std::snprintf(buf, sizeof buf, "%c%02X", e.kind == sim::LogKind::KeyDown ? '+' : '-', e.a);
    out.push_back(buf);
  }
  return out;
}

int EngineHarness::HotKeyCount() const { return static_cast<int>(device_->Keyboard().HotKeys().size()); }

}  // namespace testing_support
