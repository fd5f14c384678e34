// Cost of reading the largest layout a file can hold, in memory on the simulated device, beside
// the least any reader of that text must do: split it into lines and convert each line once from
// the ANSI code page.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

#include "layoutfiles/layout_reader.h"
#include "layoutfiles/line_reader.h"
#include "platform/sim/device.h"
#include "tests/unit/support/temp_folder.h"

namespace {

constexpr uint32_t kCodePage = 1252;

// A code of column `column` for key `key` at level `level`: characters, keystrokes and commands,
// the commands both built-in ones and the programs of the Exec lines.
std::string Code(int key, int level, int column) {
  char code[8];
  switch ((key + level + column) % 5) {
    case 0: std::snprintf(code, sizeof code, "k%04X", 0x0041 + (key + column) % 26); break;
    case 1: std::snprintf(code, sizeof code, "e%04X", (key + level) % kMaxExecs); break;
    case 2: std::snprintf(code, sizeof code, "E%04X", 0x0101 + (key + column) % 5); break;
    default: std::snprintf(code, sizeof code, "c%04X", 0x0410 + (key * 7 + level * 3 + column) % 64); break;
  }
  return code;
}

// 200 keys x 6 press levels with all three accent sets, so that every column is used. The first
// two levels carry the ICQ group as well (eight codes), the others four; every Key line has a
// comment, padded so that the text holds exactly the most bytes a layout file may have.
std::string MaximalLayout() {
  std::string head =
      "; The largest layout a file can hold: 200 keys, six press levels, every column\r\n"
      "Layout Maximal \xC9preuve, Full-size Keyboard\r\n"
      "Hint MAX\r\n"
      "Hardware Wizard\r\n"
      "ShiftKey 0010 0110\r\n"
      "CapslockKey 0014 0114\r\n"
      "CtrlKey 0011 0111\r\n"
      "AltKey 0012\r\n"
      "WinKey 005B 015B\r\n"
      "AccentKey 00C0\r\n"
      "AccentKey2 01C0\r\n"
      "AccentKey3 02C0\r\n"
      "KeypressTimeout 0258\r\n";
  for (int id = 0; id < kMaxExecs; ++id) {
    char line[96];
    std::snprintf(line, sizeof line, "Exec %04X \"\\Program Files\\Tool %d\\tool.exe\" -open %d ; tool %d\r\n", id, id,
                  id, id);
    head += line;
  }

  std::string keyLines[kMaxKeys * kMaxPressLevels];
  size_t size = head.size();
  for (int key = 0; key < kMaxKeys; ++key) {
    const int scanWord = ((key / 40) << 8) | (0x30 + key % 40);
    for (int level = 0; level < kMaxPressLevels; ++level) {
      char start[16];
      if (level == 0) {
        std::snprintf(start, sizeof start, "Key %04X", scanWord);
      } else {
        std::snprintf(start, sizeof start, "Key%d %04X", level + 1, scanWord);
      }
      std::string line = start;
      const int codes = level < 2 ? kColumns : kColumns / 2;
      for (int column = 0; column < codes; ++column) line += " " + Code(key, level, column);
      line += " ;";
      keyLines[key * kMaxPressLevels + level] = line;
      size += line.size() + 2;
    }
  }
  if (size > kMaxTextBytes) return {};

  // The bytes left over go into the comments, spread evenly.
  const size_t lines = kMaxKeys * kMaxPressLevels;
  const size_t spare = kMaxTextBytes - size;
  std::string text = head;
  for (size_t i = 0; i < lines; ++i) {
    const size_t pad = spare / lines + (i < spare % lines ? 1 : 0);
    text += keyLines[i];
    for (size_t j = 0; j < pad; ++j) text += static_cast<char>('a' + (i + j) % 26);
    text += "\r\n";
  }
  return text;
}

struct BenchDevice {
  testing_support::TempFolder folder;
  std::unique_ptr<sim::SimDevice> device;
  BenchDevice() {
    sim::SimOptions options;
    options.hostFolder = folder.path();
    options.codePage = kCodePage;
    device = std::make_unique<sim::SimDevice>(options);
  }
};

void BM_ReadMaximalLayout(benchmark::State& state) {
  BenchDevice bench;
  const std::string text = MaximalLayout();
  if (text.size() != kMaxTextBytes) {
    state.SkipWithError("the layout does not fill the file");
    return;
  }
  auto layout = std::make_unique<KeyLayout>();
  auto error = std::make_unique<LayoutError>();
  for (auto _ : state) {
    const bool ok = ReadLayoutText(u"Maximal.TVL", text.c_str(), *layout, *error);
    benchmark::DoNotOptimize(ok);
    if (!ok) {
      state.SkipWithError("the layout did not read");
      return;
    }
  }
  int levels = 0;
  for (int k = 0; k < layout->keyCount; ++k) levels += layout->keys[k].pressLevels;
  if (layout->keyCount != kMaxKeys || levels != kMaxKeys * kMaxPressLevels || layout->execCount != kMaxExecs) {
    state.SkipWithError("the layout read is not the one written");
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ReadMaximalLayout)->Unit(benchmark::kMicrosecond);

// The floor: the same bytes split at line ends, each non-empty line converted whole, once.
void BM_SplitAndConvertBaseline(benchmark::State& state) {
  BenchDevice bench;
  const std::string text = MaximalLayout();
  if (text.size() != kMaxTextBytes) {
    state.SkipWithError("the layout does not fill the file");
    return;
  }
  char line[1024];
  WChar wide[1024];
  for (auto _ : state) {
    size_t converted = 0;
    const char* p = text.c_str();
    while (*p != 0) {
      size_t n = 0;
      while (*p != 0 && *p != '\r' && *p != '\n') {
        if (n + 1 < sizeof line) line[n++] = *p;
        ++p;
      }
      while (*p == '\r' || *p == '\n') ++p;
      if (n == 0) continue;
      line[n] = 0;
      if (!plat::AnsiToWide(line, wide, sizeof wide / sizeof wide[0])) {
        state.SkipWithError("a line did not convert");
        return;
      }
      converted += wide[0];
    }
    benchmark::DoNotOptimize(converted);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_SplitAndConvertBaseline)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
