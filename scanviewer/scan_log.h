// The scan code viewer's record of presses: the last 31 ScanWords, newest first, and how many were
// logged since start. A press of Shift or Win alone waits two ticks, so that the key pressed with it
// is logged instead.
#pragma once

#include <cstdint>

#include "layoutfiles/model.h"

constexpr int kScanLogEntries = 31;

struct ScanLog {
  ScanWord entries[kScanLogEntries];  // newest first
  uint32_t kept;                      // how many entries hold a press (at most kScanLogEntries)
  uint32_t count;                     // presses logged since start; not capped
  ScanWord pending;                   // the last hot key received
  int countdown;                      // -1 idle; 1 or 0 while a modifier press waits
};

void ClearScanLog(ScanLog& log);
// A hot key arrived; true when it was logged at once.
bool ScanHotKey(ScanLog& log, ScanWord word);
// A tick of the 50 ms timer; true when a waiting modifier press was logged.
bool ScanTick(ScanLog& log);
