// The line of the engine's start-up shortcut: Tarvin.exe in the program folder, quoted, in the
// device's ANSI code page, as the device's shell reads shortcut files.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/base.h"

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
