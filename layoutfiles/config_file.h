// The configuration file "Tarvin.cfg" in the program folder: defaults, reading, writing.
#pragma once

#include <cstddef>
#include <cstdint>

#include "layoutfiles/line_reader.h"
#include "layoutfiles/model.h"

extern const WChar kConfigFileName[];      // "Tarvin.cfg"
extern const WChar kConfigTempFileName[];  // the new file before it replaces the old one

// More than the longest file the writer produces.
constexpr size_t kConfigTextBytes = 2048;

// Zeroes the record, then sets every field to its default.
void SetConfigDefaults(MapperConfig& config);
// The same with the hint font size given (DefaultHintFontSize asks the device's screen).
void SetConfigDefaults(MapperConfig& config, uint16_t hintFontSize);

// What reading the file came to.
enum class ConfigRead : uint8_t {
  Read,         // the record holds what the file says
  Replaced,     // missing or damaged: the record and a new file hold the defaults
  NotReplaced,  // missing or damaged: the record holds the defaults, no file could be written
  Unreadable,   // there but not readable (denied, held open by another program): left alone,
                // and the record keeps the values it had
};

// Wide text into a zero-terminated byte string of the ANSI code page: false when the result and its
// terminator do not fit `capacity`. The writer's counterpart of AnsiDecoder.
struct AnsiEncoder {
  bool (*encode)(void* context, const WChar* text, char* out, size_t capacity);
  void* context;
};

// The running device's ANSI code page.
bool DeviceWideToAnsi(void* context, const WChar* text, char* out, size_t capacity);
inline constexpr AnsiEncoder kDeviceAnsiOut{&DeviceWideToAnsi, nullptr};

// Where the file lives and how its text is coded. The programs keep it in their folder in the
// device's code page (kProgramFolderConfig); a test or tool may keep it in memory, in a code page
// of its own.
struct ConfigPlace {
  // At most `capacity` bytes of the file into `buffer`.
  plat::FileReadResult (*read)(void* context, uint8_t* buffer, size_t capacity, size_t* bytesRead);
  // The whole file replaced by `length` bytes in one step; false leaves the old file as it was.
  bool (*replace)(void* context, const char* text, size_t length);
  // The defaults for a missing or damaged file.
  void (*setDefaults)(MapperConfig& config);
  void* context;
  AnsiDecoder decoder;
  AnsiEncoder encoder;
};
extern const ConfigPlace kProgramFolderConfig;

// Reads the file over the current values: fields the file does not mention keep them. A missing
// or damaged file is replaced by a file of defaults (the record gets the defaults too).
ConfigRead ReadConfigFile(MapperConfig& config);
ConfigRead ReadConfigFileFrom(MapperConfig& config, const ConfigPlace& place);
// ReadConfigFile as a yes or no: true when the file was read or replaced.
bool ReadConfig(MapperConfig& config);

// Writes the whole file; it replaces the old one in one step, so an interrupted write leaves the
// old file. Clamps the record's keypressTimeout once the file is written. False when it cannot be.
bool WriteConfig(MapperConfig& config);
bool WriteConfigTo(MapperConfig& config, const ConfigPlace& place);

// Character height of the hint font in pixels: the shell's system font size where there is one,
// else a ninth of an inch of the screen.
uint16_t DefaultHintFontSize();

// The file's text, without the file. ParseConfigText returns false at a bad number, with the
// record partly read; FormatConfigText writes what WriteConfig writes (timeout clamped).
bool ParseConfigText(const char* text, MapperConfig& config, const AnsiDecoder& decoder = kDeviceAnsi);
bool FormatConfigText(const MapperConfig& config, char* out, size_t capacity, size_t& length,
                      const AnsiEncoder& encoder = kDeviceAnsiOut);

// The text values of the file; each line has its own room for the text after its key.
enum class ConfigTextField : uint8_t { LayoutSlot, DefaultHint };

// Where a text stops coming back whole when written as a text value of the file and read again:
// the index of the first unit lost or changed (a comment sign, a line break, a blank at either
// end, a character the ANSI code page lacks, a cut), or -1 when it comes back as it was.
int ConfigTextLoss(const WChar* text, ConfigTextField field = ConfigTextField::LayoutSlot);
