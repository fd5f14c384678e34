/*
 * Turns a layout that has been read into plain text, one item a line with codes in hex. It writes
 * the name and hint, the hardware, the five internal flags, each key set and the timeout, then
 * each key's press levels and each exec entry. DumpLayout does all the work and calls the helpers
 * above for the set lines, the kind letters and the quoted exec texts. The key and exec loops stop
 * at the layout's count or at the array bound, whichever is smaller, so an oversized count cannot
 * read past the arrays.
 */
#include "tools/tarvin-check/layout_dump.h"

#include "platform/sim/codepage.h"
#include "tools/common/terminal_text.h"
#include "tools/tarvin-check/code_text.h"

namespace {

// Counts characters up to the first zero or up to capacity, so a text that fills its field with no
// terminator still converts; with capacity 5 and no zero, all 5 characters are taken.
std::string Utf8(const WChar* text, size_t capacity) {
  size_t n = 0;
  while (n < capacity && text[n] != 0) ++n;
  return sim::ToUtf8(std::u16string(text, n));
}

// Quotes and backslashes get a backslash before control characters are escaped, so a path holding
// a quote still prints as one readable quoted string.
std::string Quoted(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return tools_common::EscapeControls(out) + "\"";
}

std::string KeySetLine(const char* label, const KeySet& set) {
  std::string line = label;
  line += ":";
  for (ScanWord word : set.words) line += " " + Hex4(word);
  return line + "\n";
}

// Any kind other than the three known ones prints '?', so an unexpected byte still shows in the
// dump.
char KindPrefix(uint8_t kind) {
  switch (kind) {
    case Char: return 'c';
    case Keystroke: return 'k';
    case Command: return 'e';
    default: return '?';
  }
}

}  // namespace

std::string DumpLayout(const KeyLayout& layout) {
  std::string out;
  out += "name: " + LayoutText(layout.name, kLayoutNameLength) + "\n";
  out += "hint: " + LayoutText(layout.hint, kHintLength) + "\n";
  out += "hardware: " + std::to_string(layout.hardware) + "\n";
  out += "internal: shift=" + std::to_string(layout.internalShift) +
         " capslock=" + std::to_string(layout.internalCapsLock) + " ctrl=" + std::to_string(layout.internalCtrl) +
         " alt=" + std::to_string(layout.internalAlt) + " win=" + std::to_string(layout.internalWin) + "\n";
  out += KeySetLine("shiftKeys", layout.shiftKeys);
  out += KeySetLine("capsLockKeys", layout.capsLockKeys);
  out += KeySetLine("winKeys", layout.winKeys);
  out += KeySetLine("ctrlKeys", layout.ctrlKeys);
  out += KeySetLine("altKeys", layout.altKeys);
  out += KeySetLine("accentKeys", layout.accentKeys);
  out += KeySetLine("accent2Keys", layout.accent2Keys);
  out += KeySetLine("accent3Keys", layout.accent3Keys);
  out += "keypressTimeout: " + Hex4(layout.keypressTimeout) + "\n";
  for (int k = 0; k < layout.keyCount && k < kMaxKeys; ++k) {
    const KeyDef& key = layout.keys[k];
    out += "key " + Hex4(key.scanWord) + " levels " + std::to_string(key.pressLevels) + "\n";
    for (int level = 0; level < key.pressLevels && level < kMaxPressLevels; ++level) {
      out += "  " + std::to_string(level) + ":";
      for (int column = 0; column < kColumns; ++column) {
        out += ' ';
        out += KindPrefix(key.kinds[level][column]);
        out += Hex4(key.values[level][column]);
      }
      out += "\n";
    }
  }
  for (int e = 0; e < layout.execCount && e < kMaxExecs; ++e) {
    const ExecDef& exec = layout.execs[e];
    // The path's capacity is whatever remains of the shared exec text field after the path's start
    // offset.
    out += "exec " + Hex4(exec.id) + " path " + Quoted(Utf8(ExecPath(exec), kExecTextLength - exec.path));
    // A params offset at or past kExecTextLength leaves no room in the field, so it prints as
    // "params none" instead of being read.
    const WChar* params = exec.params < kExecTextLength ? ExecParams(exec) : nullptr;
    out += params != nullptr ? " params " + Quoted(Utf8(params, kExecTextLength - exec.params)) : " params none";
    out += "\n";
  }
  return out;
}
