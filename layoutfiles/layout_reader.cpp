#include "layoutfiles/layout_reader.h"

#include <cstdlib>
#include <cstring>

#include "layoutfiles/exec_line.h"
#include "layoutfiles/key_line.h"
#include "layoutfiles/key_roles.h"
#include "layoutfiles/line_reader.h"
#include "layoutfiles/program_folder.h"
#include "layoutfiles/text_cut.h"
#include "layoutfiles/value_reader.h"
#include "platform/wtext.h"

namespace {

// A name that does not fit `fileName` is refused: a cut name would name another file.
bool FileNameFits(const WChar* fileName, LayoutError& error) {
  size_t n = 0;
  while (n < kFileNameLength && fileName[n] != 0) ++n;
  if (n < kFileNameLength) return true;
  SetLayoutError(error, fileName, 0, MakeLayoutFault(LayoutFault::FileNameTooLong));
  return false;
}

bool ReadProgramFolderFile(void*, const WChar* fileName, uint8_t* buffer, size_t capacity, size_t* bytesRead) {
  WChar path[kMaxPathLength + kFileNameLength];
  return ProgramFolderPath(fileName, path, sizeof path / sizeof path[0]) &&
         plat::ReadFileBytes(path, buffer, capacity, bytesRead);
}

constexpr LayoutFileSource kProgramFolder{&ReadProgramFolderFile, nullptr};

// Accent keys decide how many codes a Key line carries, so they must come before the first one.
struct AccentLine {
  const WChar* keyword;
  KeySet KeyLayout::*set;
  KeySet KeyLayout::*needs;  // the accent level below, or nullptr
};

constexpr AccentLine kAccentLines[kAccentLevels] = {
    {u"accentkey", &KeyLayout::accentKeys, nullptr},
    {u"accentkey2", &KeyLayout::accent2Keys, &KeyLayout::accentKeys},
    {u"accentkey3", &KeyLayout::accent3Keys, &KeyLayout::accent2Keys},
};

bool Refuse(LayoutFaultInfo& fault, LayoutFault code) {
  fault.code = code;
  return false;
}

bool ReadSetLine(const WChar* value, KeySet& set, uint8_t keySet, LayoutFaultInfo& fault) {
  RefusedWord refused;
  if (ReadKeySet(value, set, &refused)) return true;
  fault.keySet = keySet;
  fault.word = static_cast<int8_t>(refused.index);
  fault.column = static_cast<int16_t>(refused.at - value);
  return Refuse(fault, LayoutFault::InvalidKeySet);
}

// Applies one keyword line to the layout; false with `fault` set on a fault.
bool ReadLine(KeyLayout& layout, KeyIndex& keys, const WChar* keyword, const WChar* value, LayoutFaultInfo& fault) {
  ClearLayoutFault(fault);
  const int level = KeyLineLevel(keyword);
  if (level >= 0) return ReadKeyLine(layout, keys, level, value, fault);
  if (wtext::Equal(keyword, u"layout")) {
    CopyWholeCharacters(layout.name, kLayoutNameLength, value);
    return true;
  }
  if (wtext::Equal(keyword, u"hint")) {
    CopyWholeCharacters(layout.hint, kHintLength, value);
    return true;
  }
  if (wtext::Equal(keyword, u"hardware")) {
    if (wtext::EqualNoCase(value, u"wizard")) {
      layout.hardware = Wizard;
    } else if (wtext::EqualNoCase(value, u"hermes")) {
      layout.hardware = Hermes;
    } else {
      return Refuse(fault, LayoutFault::InvalidHardware);
    }
    return true;
  }
  for (const ModifierRoleInfo& role : kModifierRoles) {
    if (wtext::Equal(keyword, role.keyword)) return ReadSetLine(value, layout.*role.keys, role.role, fault);
  }
  for (int a = 0; a < kAccentLevels; ++a) {
    const AccentLine& line = kAccentLines[a];
    if (!wtext::Equal(keyword, line.keyword)) continue;
    const uint8_t keySet = static_cast<uint8_t>(kAccentKeySet + a);
    fault.keySet = keySet;
    if (layout.keyCount > 0) return Refuse(fault, LayoutFault::AccentKeyTooLate);
    if (!ReadSetLine(value, layout.*line.set, keySet, fault)) return false;
    if (line.needs != nullptr && !KeySetEmpty(layout.*line.set) && KeySetEmpty(layout.*line.needs)) {
      return Refuse(fault, LayoutFault::AccentLevelMissing);
    }
    return true;
  }
  if (wtext::Equal(keyword, u"keypresstimeout")) {
    const WChar* text = value;
    if (!ReadHexWord(text, layout.keypressTimeout)) return Refuse(fault, LayoutFault::InvalidKeypressTimeout);
    // 0 leaves the configuration's window in force; any other is held to the same range as that.
    if (layout.keypressTimeout != 0) layout.keypressTimeout = ClampKeypressTimeout(layout.keypressTimeout);
    return true;
  }
  if (wtext::Equal(keyword, u"exec")) return ReadExecLine(layout, value, fault);
  wtext::Copy(fault.keyword, kKeywordLength, keyword);
  return Refuse(fault, LayoutFault::UnknownKeyword);
}

// Checks that need the whole file, and the internal modifier flags that follow from it.
bool FinishLayout(KeyLayout& layout, LayoutFaultInfo& fault) {
  ClearLayoutFault(fault);
  if (layout.name[0] == 0) return Refuse(fault, LayoutFault::NoLayoutName);
  if (layout.hint[0] == 0) return Refuse(fault, LayoutFault::NoLayoutHint);
  // The IDs of the Exec lines as a set, looked up once for each command code of every key.
  uint32_t execIds[(kMaxExecId + 1) / 32] = {};
  for (int e = 0; e < layout.execCount && e < kMaxExecs; ++e) {
    const uint16_t id = layout.execs[e].id;
    if (id <= kMaxExecId) execIds[id / 32] |= 1u << (id % 32);
  }
  for (int k = 0; k < layout.keyCount && k < kMaxKeys; ++k) {
    const KeyDef& key = layout.keys[k];
    // Levels past `pressLevels` were never read and hold no code.
    const int levels = key.pressLevels < kMaxPressLevels ? key.pressLevels : kMaxPressLevels;
    for (int column = 0; column < kColumns; ++column) {
      for (int level = 0; level < levels; ++level) {
        const uint16_t id = key.values[level][column];
        if (key.kinds[level][column] == Command && id <= kMaxExecId && (execIds[id / 32] & (1u << (id % 32))) == 0) {
          fault.execId = id;
          fault.scanWord = key.scanWord;
          fault.pressLevel = static_cast<int8_t>(level);
          fault.outputColumn = static_cast<int8_t>(column);
          return Refuse(fault, LayoutFault::ExecIdNotFound);
        }
      }
    }
  }
  SetInternalFlags(layout);
  return true;
}

}  // namespace

bool ReadLayoutText(const WChar* fileName, const char* text, KeyLayout& layout, LayoutError& error,
                    const AnsiDecoder& decoder) {
  ClearLayoutError(error);
  ClearLayout(layout);
  if (!FileNameFits(fileName, error)) return false;
  wtext::Copy(layout.fileName, kFileNameLength, fileName);

  const LineDecoder lines = PrepareLineDecoder(decoder);
  KeyIndex keys;
  ClearKeyIndex(keys);
  const char* position = text;
  int lineNumber = 1;
  WChar keyword[kKeywordLength];
  WChar value[kValueLength];
  LayoutFaultInfo fault;
  for (const char* lineStart = position; ReadLayoutLine(position, lineNumber, keyword, value, lines);
       lineStart = position) {
    if (!ReadLine(layout, keys, keyword, value, fault)) {
      fault.lineStart = static_cast<uint32_t>(lineStart - text);
      SetLayoutError(error, fileName, lineNumber, fault);
      return false;
    }
  }
  if (!FinishLayout(layout, fault)) {
    fault.lineStart = static_cast<uint32_t>(position - text);
    SetLayoutError(error, fileName, lineNumber, fault);
    return false;
  }
  return true;
}

bool ReadLayoutFileFrom(const WChar* fileName, const LayoutFileSource& source, const AnsiDecoder& decoder,
                        KeyLayout& layout, LayoutError& error) {
  ClearLayoutError(error);
  ClearLayout(layout);
  if (!FileNameFits(fileName, error)) return false;
  wtext::Copy(layout.fileName, kFileNameLength, fileName);

  // One byte more than the text may hold tells a file at the limit from a longer one, which is
  // refused: cut, it would read as valid without the keys past the cut.
  static_assert(kMaxTextBytes + 1 < kTextBufferBytes, "room for the probe byte and the terminator");
  char* buffer = static_cast<char*>(std::malloc(kTextBufferBytes));
  size_t bytesRead = 0;
  if (buffer == nullptr ||
      !source.read(source.context, fileName, reinterpret_cast<uint8_t*>(buffer), kMaxTextBytes + 1, &bytesRead)) {
    std::free(buffer);
    SetLayoutError(error, fileName, 0, MakeLayoutFault(LayoutFault::CannotOpen));
    return false;
  }
  if (bytesRead > kMaxTextBytes) {
    std::free(buffer);
    SetLayoutError(error, fileName, 0, MakeLayoutFault(LayoutFault::FileTooLong));
    return false;
  }
  std::memset(buffer + bytesRead, 0, kTextBufferBytes - bytesRead);
  const bool ok = ReadLayoutText(fileName, buffer, layout, error, decoder);
  std::free(buffer);
  return ok;
}

bool ReadLayoutFile(const WChar* fileName, KeyLayout& layout, LayoutError& error) {
  return ReadLayoutFileFrom(fileName, kProgramFolder, kDeviceAnsi, layout, error);
}
