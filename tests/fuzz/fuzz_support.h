// What both harnesses share: the ANSI code page they read in, made once per process without a
// device (TARVIN_FUZZ_CODEPAGE picks it, 1252 when unset), and the stop on a broken property.
// No simulated device exists here, so a reader that made any platform call (a message box, a file,
// the device's code page) would stop the run at once.
#pragma once

#include <string>

#include "layoutfiles/line_reader.h"

// The code page's decoder: the conversion the simulated device uses.
const AnsiDecoder& FuzzDecoder();

// The reverse conversion, for the configuration writer.
bool FuzzWideToAnsi(void* context, const WChar* text, char* out, size_t capacity);

// Stops the run with a message when a property of the readers does not hold.
[[noreturn]] void FuzzFailure(const std::string& what);
