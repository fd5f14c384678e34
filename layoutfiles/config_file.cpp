/*
 * Reads, writes and defaults the configuration record through a ConfigPlace, which bundles read,
 * replace and defaults functions with the text codecs; kProgramFolderConfig binds them to the
 * program folder and the device's ANSI code page. ReadConfigFileFrom reads into a heap buffer,
 * zero-fills the rest and parses. Any outcome other than a parsed or unreadable file falls back to
 * defaults and writes them out. WriteConfigTo formats first and replaces the file only if that
 * succeeds, then clamps keypressTimeout.
 */
#include "layoutfiles/config_file.h"

#include <cstdlib>
#include <cstring>

#include "layoutfiles/line_reader.h"
#include "layoutfiles/program_folder.h"
#include "platform/wtext.h"

const WChar kConfigFileName[] = u"Tarvin.cfg";
const WChar kConfigTempFileName[] = u"Tarvin.cfg.tmp";

uint16_t DefaultHintFontSize() {
  int dpi = plat::GetScreenDpiY();
  if (dpi < 0) dpi = 0;
  // A ninth of an inch, rounded: at 96 dpi, 96/9 + 0.5 = 11.17, giving 11 pixels. The shell's
  // system font size then overwrites it where there is one.
  uint32_t pixels = static_cast<uint32_t>(dpi * (1.0 / 9.0) + 0.5);
  plat::GetSystemFontPixels(&pixels);
  // Clamped so an oversized system font cannot wrap around in the 16-bit field.
  return pixels > 0xFFFF ? 0xFFFF : static_cast<uint16_t>(pixels);
}

void SetConfigDefaults(MapperConfig& config) { SetConfigDefaults(config, DefaultHintFontSize()); }

void SetConfigDefaults(MapperConfig& config, uint16_t hintFontSize) {
  // Zeroing first leaves every field not set below at zero.
  std::memset(&config, 0, sizeof config);
  wtext::Copy(config.defaultHint, kConfigTextLength, u"English");
  wtext::Copy(config.layoutFiles[0], kConfigTextLength, kDefaultLayoutSlot);
  for (int slot = 1; slot < kLayoutSlots; ++slot) {
    wtext::Copy(config.layoutFiles[slot], kConfigTextLength, kUnassignedSlot);
  }
  config.keypressTimeout = 600;
  config.hintPos = 0x0202;
  config.hintFontSize = hintFontSize;
}

namespace {

plat::FileReadResult ReadProgramFolderConfig(void*, uint8_t* buffer, size_t capacity, size_t* bytesRead) {
  WChar path[kMaxPathLength];
  if (!ProgramFolderPath(kConfigFileName, path, kMaxPathLength)) return plat::FileReadResult::Unreadable;
  return plat::TryReadFileBytes(path, buffer, capacity, bytesRead);
}

// Written beside the old file first, then moved over it: an interrupted write leaves the old file.
bool ReplaceProgramFolderConfig(void*, const char* text, size_t length) {
  WChar path[kMaxPathLength];
  WChar tempPath[kMaxPathLength];
  if (!ProgramFolderPath(kConfigFileName, path, kMaxPathLength) ||
      !ProgramFolderPath(kConfigTempFileName, tempPath, kMaxPathLength)) {
    return false;
  }
  if (!plat::WriteFileBytes(tempPath, reinterpret_cast<const uint8_t*>(text), length) ||
      !plat::MoveFileOver(tempPath, path)) {
    plat::RemoveFile(tempPath);
    return false;
  }
  return true;
}

}  // namespace

// constinit fixes the place at compile time, so it is ready before any dynamic initializer could
// read the configuration.
constinit const ConfigPlace kProgramFolderConfig{
    &ReadProgramFolderConfig, &ReplaceProgramFolderConfig, &SetConfigDefaults, nullptr, kDeviceAnsi, kDeviceAnsiOut};

ConfigRead ReadConfigFile(MapperConfig& config) { return ReadConfigFileFrom(config, kProgramFolderConfig); }

ConfigRead ReadConfigFileFrom(MapperConfig& config, const ConfigPlace& place) {
  // Without memory the file is not read, and certainly not replaced by defaults.
  char* buffer = static_cast<char*>(std::malloc(kTextBufferBytes));
  if (buffer == nullptr) return ConfigRead::Unreadable;
  size_t bytesRead = 0;
  const plat::FileReadResult result =
      place.read(place.context, reinterpret_cast<uint8_t*>(buffer), kMaxTextBytes, &bytesRead);
  bool parsed = false;
  if (result == plat::FileReadResult::Read) {
    // Guards against a read that reports more bytes than the capacity it was given.
    if (bytesRead > kMaxTextBytes) bytesRead = kMaxTextBytes;
    // The bytes after the text are zeroed, so the parser finds the text's end.
    std::memset(buffer + bytesRead, 0, kTextBufferBytes - bytesRead);
    parsed = ParseConfigText(buffer, config, place.decoder);
  }
  std::free(buffer);
  if (parsed) return ConfigRead::Read;
  // A file that is there but cannot be read (denied, held open by another program) still holds
  // the user's settings: it is not replaced, and the record keeps what it has.
  if (result == plat::FileReadResult::Unreadable) return ConfigRead::Unreadable;
  // Reached when the file was missing, or was read but did not parse.
  place.setDefaults(config);
  return WriteConfigTo(config, place) ? ConfigRead::Replaced : ConfigRead::NotReplaced;
}

bool ReadConfig(MapperConfig& config) {
  const ConfigRead read = ReadConfigFile(config);
  // NotReplaced and Unreadable count as false.
  return read == ConfigRead::Read || read == ConfigRead::Replaced;
}

bool WriteConfig(MapperConfig& config) { return WriteConfigTo(config, kProgramFolderConfig); }

bool WriteConfigTo(MapperConfig& config, const ConfigPlace& place) {
  char text[kConfigTextBytes];
  size_t length = 0;
  if (!FormatConfigText(config, text, sizeof text, length, place.encoder) ||
      !place.replace(place.context, text, length)) {
    return false;
  }
  // Clamped only after a successful write, so the record matches the text FormatConfigText
  // produced. A failed write leaves the value as it was.
  config.keypressTimeout = ClampKeypressTimeout(config.keypressTimeout);
  return true;
}
