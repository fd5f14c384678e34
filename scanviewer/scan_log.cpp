#include "scanviewer/scan_log.h"

namespace {

// Shift and the Win keys are mostly pressed together with another key. A desktop names the Shift
// key by its side (left 0xA0, right 0xA1) where the handheld says Shift (0x10); it is the same key.
bool IsWaitingModifier(ScanWord word) {
  const uint8_t key = KeyCode(word);
  return key == 0x10 || key == 0x5B || key == 0x5C || key == 0xA0 || key == 0xA1;
}

void Log(ScanLog& log, ScanWord word) {
  for (int i = kScanLogEntries - 1; i > 0; --i) log.entries[i] = log.entries[i - 1];
  log.entries[0] = word;
  if (log.kept < kScanLogEntries) ++log.kept;
  ++log.count;
}

}  // namespace

void ClearScanLog(ScanLog& log) { log = ScanLog{{}, 0, 0, 0, -1}; }

bool ScanHotKey(ScanLog& log, ScanWord word) {
  log.pending = word;
  if (IsWaitingModifier(word)) {
    log.countdown = 1;
    return false;
  }
  log.countdown = -1;
  Log(log, word);
  return true;
}

bool ScanTick(ScanLog& log) {
  if (log.countdown > 0) {
    --log.countdown;
    return false;
  }
  if (log.countdown < 0) return false;
  log.countdown = -1;
  Log(log, log.pending);
  return true;
}
