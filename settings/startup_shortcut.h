// The engine's start-up shortcut "Tarvin.lnk": one line naming Tarvin.exe in the program folder,
// in the device's ANSI code page, which the device runs when it starts.
#pragma once

#include <cstddef>

#include "platform/base.h"

extern const plat::WChar kStartUpEntryName[];  // "Tarvin.lnk"
// The device's shell reads no longer shortcut line.
constexpr size_t kStartUpLineBytes = 254;

enum class StartUpLine : uint8_t {
  Made,
  TooLong,      // the folder's path makes the line longer than the shell reads
  Unencodable,  // the folder's path has characters the ANSI code page lacks
};

// The line for Tarvin.exe in `programFolder` (with its trailing backslash), without a terminator:
// `size` bytes in `line`. A line that would be cut or would name another folder is not made.
StartUpLine MakeStartUpLine(const plat::WChar* programFolder, char* line, size_t capacity, size_t* size);

bool StartUpShortcutExists();
// Writes the shortcut anew for this program folder. A line that cannot be made writes nothing and
// leaves any old shortcut as it was; the result says why.
StartUpLine WriteStartUpShortcut();
// A missing shortcut is no error.
bool RemoveStartUpShortcut();
