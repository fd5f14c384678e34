#include "settings/startup_line.h"

#include "common/messages.h"
#include "layoutfiles/program_folder.h"
#include "platform/files.h"
#include "platform/wtext.h"

namespace {
// The longest line with room for a terminator and one unit more, so that a cut shows.
constexpr size_t kLineUnits = kMaxPathLength + 32;
}  // namespace

StartUpLine MakeStartUpLine(const plat::WChar* programFolder, char* line, size_t capacity, size_t* size) {
  *size = 0;
  plat::WChar text[kLineUnits];
  // The count before '#' is fixed text, whatever the length of the path.
  if (!wtext::Format(text, kLineUnits, u"28#\"%s%s\"\r\n", programFolder, kEngineProgram)) {
    return StartUpLine::TooLong;
  }
  char bytes[kStartUpLineBytes + 1];
  if (!plat::WideToAnsi(text, bytes, sizeof bytes)) return StartUpLine::TooLong;
  // The code page's stand-in for a missing character would make the line name another folder.
  plat::WChar back[kLineUnits];
  if (!plat::AnsiToWide(bytes, back, kLineUnits) || !wtext::Equal(back, text)) return StartUpLine::Unencodable;
  size_t length = 0;
  while (bytes[length] != 0) ++length;
  if (length > capacity) return StartUpLine::TooLong;
  for (size_t i = 0; i < length; ++i) line[i] = bytes[i];
  *size = length;
  return StartUpLine::Made;
}
