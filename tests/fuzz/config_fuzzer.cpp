// Any bytes as a configuration file. Parsing must not crash or overrun; what reads must write out
// and read back to the same file (no switch key lost on the way); and reading the file always
// leaves a file there that reads. The file lives in memory and the code page is the harness's own:
// with no device here, any platform call (a message, a real file) stops the run.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "layoutfiles/config_file.h"
#include "layoutfiles/line_reader.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

constexpr AnsiEncoder kEncoder{&FuzzWideToAnsi, nullptr};
// What a device's screen would give; any size reads the same.
constexpr uint16_t kHintFontSize = 15;

bool Terminated(const WChar* text) {
  for (size_t i = 0; i < kConfigTextLength; ++i) {
    if (text[i] == 0) return true;
  }
  return false;
}

void CheckFields(const MapperConfig& config) {
  for (const auto& slot : config.layoutFiles) {
    if (!Terminated(slot)) FuzzFailure("a layout slot beyond its bounds");
  }
  if (!Terminated(config.defaultHint)) FuzzFailure("the default hint beyond its bounds");
  if (config.keypressTimeout < kMinKeypressTimeout || config.keypressTimeout > kMaxKeypressTimeout) {
    FuzzFailure("keypressTimeout not clamped");
  }
}

std::vector<ScanWord> SetKeys(const MapperConfig& config) {
  std::vector<ScanWord> keys;
  for (ScanWord k : config.switchKeys) {
    if (k != 0) keys.push_back(k);
  }
  return keys;
}

std::string Format(const MapperConfig& config) {
  char text[kConfigTextBytes];
  size_t length = 0;
  if (!FormatConfigText(config, text, sizeof text, length, kEncoder)) FuzzFailure("the file does not fit its buffer");
  return std::string(text, length);
}

void Defaults(MapperConfig& config) { SetConfigDefaults(config, kHintFontSize); }

bool Parse(const char* text, MapperConfig& config) { return ParseConfigText(text, config, FuzzDecoder()); }

// The configuration file, in memory.
struct MemoryFile {
  bool exists;
  std::string bytes;
};

plat::FileReadResult ReadMemory(void* context, uint8_t* buffer, size_t capacity, size_t* bytesRead) {
  const MemoryFile& file = *static_cast<const MemoryFile*>(context);
  if (!file.exists) return plat::FileReadResult::Missing;
  *bytesRead = file.bytes.size() < capacity ? file.bytes.size() : capacity;
  if (*bytesRead != 0) std::memcpy(buffer, file.bytes.data(), *bytesRead);
  return plat::FileReadResult::Read;
}

bool ReplaceMemory(void* context, const char* text, size_t length) {
  MemoryFile& file = *static_cast<MemoryFile*>(context);
  file.exists = true;
  file.bytes.assign(text, length);
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static std::vector<char> text(kTextBufferBytes);
  const size_t used = size < kMaxTextBytes ? size : kMaxTextBytes;
  std::memcpy(text.data(), data, used);
  std::memset(text.data() + used, 0, kTextBufferBytes - used);

  MapperConfig config;
  Defaults(config);
  if (Parse(text.data(), config)) {
    CheckFields(config);
    const std::string written = Format(config);
    MapperConfig again;
    Defaults(again);
    if (!Parse(written.c_str(), again)) FuzzFailure("the writer's file does not read");
    CheckFields(again);
    if (Format(again) != written) FuzzFailure("a written file reads back differently");
    if (SetKeys(again) != SetKeys(config)) FuzzFailure("a switch key lost in the file");
  }

  // The whole way through reading the file; some inputs stand for a file that is missing.
  MemoryFile file{size % 8 != 7, std::string(reinterpret_cast<const char*>(data), size)};
  const ConfigPlace place{&ReadMemory, &ReplaceMemory, &Defaults, &file, FuzzDecoder(), kEncoder};
  MapperConfig read;
  Defaults(read);
  const ConfigRead result = ReadConfigFileFrom(read, place);
  if (result != ConfigRead::Read && result != ConfigRead::Replaced) FuzzFailure("a writable file not read or replaced");
  if (result == ConfigRead::Read && file.bytes != std::string(reinterpret_cast<const char*>(data), size)) {
    FuzzFailure("a file that reads was rewritten");
  }
  CheckFields(read);
  MapperConfig check;
  Defaults(check);
  if (!file.exists || !Parse(file.bytes.c_str(), check)) FuzzFailure("the file left behind does not read");
  return 0;
}
