/*
 * Parses one Exec line's value and appends it to the layout as an ExecDef. The value holds a hex
 * id, then a path that is either in quotes or runs to the first blank, then optional parameters.
 * Path and parameters share the one text buffer: they are split by writing terminators into it,
 * and `path` and `params` keep their start offsets.
 */
#include "layoutfiles/exec_line.h"

#include "layoutfiles/line_reader.h"
#include "layoutfiles/text_cut.h"
#include "layoutfiles/value_reader.h"
#include "platform/wtext.h"

bool ReadExecLine(KeyLayout& layout, const WChar* value, LayoutFaultInfo& fault) {
  ClearLayoutFault(fault);
  if (layout.execCount >= kMaxExecs) {
    fault.code = LayoutFault::TooManyExecs;
    return false;
  }
  const WChar* rest = value;
  uint16_t id;
  if (!ReadHexWord(rest, id)) {
    fault.code = LayoutFault::InvalidExecId;
    const WChar* at = value;
    while (IsBlank(*at)) ++at;
    fault.column = static_cast<int16_t>(at - value);
    return false;
  }
  if (id > kMaxExecId) {
    fault.code = LayoutFault::ExecIdOutOfRange;
    fault.execId = id;
    return false;
  }

  ExecDef exec = {};
  exec.id = id;
  exec.params = kNoParams;
  // A line's value always fits; should it not, the text is cut whole rather than overrun.
  CopyWholeCharacters(exec.text, kExecTextLength, rest);
  WChar* text = exec.text;

  size_t end;  // where the path ends
  // A quoted path starts after the quote, at offset 1, and ends at the closing quote; an unquoted
  // one ends at the first blank or at the end of the text.
  if (text[0] == u'"') {
    exec.path = 1;
    end = 1;
    while (text[end] != 0 && text[end] != u'"') ++end;
    if (text[end] == 0) {
      fault.code = LayoutFault::ClosingQuoteMissing;
      fault.column = static_cast<int16_t>(rest - value);
      return false;
    }
  } else {
    exec.path = 0;
    end = 0;
    while (text[end] != 0 && !IsBlank(text[end])) ++end;
  }
  // The byte that ended the path becomes its terminator. Parameters start past the blanks after it
  // and lose their trailing blanks. For example, `"a b" -x ` gives path 1 ("a b") and params 6
  // ("-x"). When nothing follows, params stays kNoParams.
  if (text[end] != 0) {
    text[end] = 0;
    size_t params = end + 1;
    while (IsBlank(text[params])) ++params;
    if (text[params] != 0) {
      size_t last = wtext::Length(text + params) + params;
      while (last > params && IsBlank(text[last - 1])) --last;
      text[last] = 0;
      exec.params = static_cast<uint16_t>(params);
    }
  }

  layout.execs[layout.execCount] = exec;
  ++layout.execCount;
  return true;
}
