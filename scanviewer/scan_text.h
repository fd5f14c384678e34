// What the scan code viewer's window shows: a header with the press count, then one line for each
// kept press, newest first, numbered by press. Lines end with LF CR.
#pragma once

#include <cstddef>

#include "platform/base.h"
#include "scanviewer/scan_log.h"

// The window's whole text is built in a buffer of this many units.
constexpr size_t kScanTextLength = 4096;

// False when the text was cut to fit `capacity` (it never is in kScanTextLength).
bool FormatScanText(const ScanLog& log, plat::WChar* text, size_t capacity);
