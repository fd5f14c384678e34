// ActiveSync's folder from its registry value: which values the installer may write below, the
// folder with its one final backslash, and what the user is told about a value it cannot use.
// Everything is decided before the first file is written.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "desktopsetup/code_page.h"

// The registry's numbers for the two kinds of value that hold one string.
inline constexpr unsigned long kRegSz = 1;
inline constexpr unsigned long kRegExpandSz = 2;

// A value as the registry's ANSI query gave it.
struct RegistryValue {
  bool found = false;      // the key and the value exist and could be read
  unsigned long type = 0;  // the registry's type number
  std::string data;        // the bytes, terminating NULs included, in the ANSI code page
};

enum class SyncDirFault {
  kNone,
  kMissing,       // no key, no value
  kNotOneString,  // not text, or text that holds more than one string
  kNotFullPath,   // empty, relative, or without a drive or share
  kBadCharacter,  // a character no folder name holds ('?' is what the code page made of one it lacks)
  kTooLong,       // the files' paths would pass what the ANSI calls accept
  kNoFolder,      // names no existing folder
};

struct SyncDirCheck {
  SyncDirFault fault = SyncDirFault::kMissing;
  std::string value;   // the string the checks looked at, for the message
  std::string folder;  // when there is no fault: the folder with one final backslash
  size_t length = 0;   // characters of the folder with its backslash
  size_t limit = 0;    // the most characters it may have
};

// The most characters the folder (with its final backslash) may have, so that the target folder
// and each of `fileNames` below it stay within a path the ANSI file calls accept.
size_t SyncDirLimit(const CodePage& codePage, const std::vector<std::string>& fileNames);

// The checks in order: one string of text, expanded when the value asks for it (`expand` is the
// system's expansion of %NAME% references), a full path of allowed characters, a backslash added
// where the last character (not byte) is none, within `limit`, and an existing folder.
SyncDirCheck ResolveSyncDir(const RegistryValue& value, const CodePage& codePage, size_t limit,
                            const std::function<std::string(const std::string&)>& expand,
                            const std::function<bool(const std::string&)>& isFolder);

// The failure reason for a fault, in the chosen language: `lng` looks a key up in the language
// table and yields "" when the language has no text for it; English stands in then.
std::string SyncDirMessage(const SyncDirCheck& check, const std::function<std::string(std::string_view)>& lng);
