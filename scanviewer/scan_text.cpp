/*
 * Turns a ScanLog into the text the viewer's window shows. A header carries the running press
 * count, then each kept press gets one line with its number, its key in hex and its flag names.
 * The lines are added to the buffer until one does not fit.
 */
#include "scanviewer/scan_text.h"

#include "platform/wtext.h"

namespace {

struct FlagWord {
  ScanWord flag;
  const plat::WChar* word;
};
// The order the viewer has always shown them in.
constexpr FlagWord kFlagWords[] = {
    {kFlagShift, u"+Shift"},
    {kFlagWin, u"+WIN"},
    {kFlagCtrl, u"+Ctrl"},
    {kFlagAlt, u"+Alt"},
};

}  // namespace

bool FormatScanText(const ScanLog& log, plat::WChar* text, size_t capacity) {
  if (text == nullptr || capacity == 0) return false;
  bool whole = wtext::Format(text, capacity, u"Reset your device to restore mappings!\n\r%u key pressings logged:\n\r",
                             log.count);
  // The kept count is capped at the array size, so a larger value can never read past the entries.
  const uint32_t lines = log.kept < kScanLogEntries ? log.kept : kScanLogEntries;
  for (uint32_t i = 0; i < lines && whole; ++i) {
    const ScanWord word = log.entries[i];
    plat::WChar line[64];
    // Presses are numbered down from the total: with count 40, entry 0 is press 40 and entry 30 is
    // press 10.
    wtext::Format(line, 64, u"%u: Key %04X ", log.count - i, static_cast<unsigned>(word));
    for (const FlagWord& f : kFlagWords) {
      if ((word & f.flag) != 0) wtext::Append(line, 64, f.word);
    }
    wtext::Append(line, 64, u"\n\r");
    // The loop condition stops at the first line that could not be added in full.
    whole = wtext::Append(text, capacity, line);
  }
  return whole;
}
