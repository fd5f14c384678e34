/*
 * Turns layout codes and text fields into what the tool prints. Characters come through
 * CharacterShown, and commands go through DescribeCommand to a name. An Exec command is looked up
 * in the layout's Exec lines for its path and parameters. DisplayWidth decodes UTF-8 by hand so
 * that columns of this text can be lined up in a terminal.
 */
#include "tools/tarvin-check/code_text.h"

#include <cstdio>

#include "common/hex_digits.h"
#include "layoutfiles/key_roles.h"
#include "platform/sim/codepage.h"
#include "tools/common/key_names.h"
#include "tools/common/terminal_text.h"

namespace {

std::string Escaped(uint16_t unit) {
  char text[8];
  std::snprintf(text, sizeof text, "\\u%04X", static_cast<unsigned>(unit));
  return text;
}

// Characters that print as nothing, or as a blank that cannot be told from no character.
bool Invisible(uint16_t c) {
  return c < 0x20 || (c >= 0x7F && c <= 0xA0) || c == 0xAD || c == 0x034F || c == 0x061C || c == 0x115F ||
         c == 0x1160 || c == 0x180E || (c >= 0x2000 && c <= 0x200F) || (c >= 0x2028 && c <= 0x202F) ||
         (c >= 0x205F && c <= 0x206F) || c == 0x3000 || c == 0x3164 || (c >= 0xFE00 && c <= 0xFE0F) || c == 0xFEFF ||
         c == 0xFFA0 || (c >= 0xFFF0 && c <= 0xFFF8) || c == 0xFFFE || c == 0xFFFF || (c >= 0xD800 && c <= 0xDFFF) ||
         (c >= 0xFDD0 && c <= 0xFDEF);
}

// Marks that sit on the character before them.
bool Combining(uint16_t c) {
  return (c >= 0x0300 && c <= 0x036F) || (c >= 0x0483 && c <= 0x0489) || (c >= 0x0591 && c <= 0x05BD) ||
         (c >= 0x0610 && c <= 0x061A) || (c >= 0x064B && c <= 0x065F) || (c >= 0x1AB0 && c <= 0x1AFF) ||
         (c >= 0x1DC0 && c <= 0x1DFF) || (c >= 0x20D0 && c <= 0x20FF) || (c >= 0xFE20 && c <= 0xFE2F);
}

std::string ExecText(const KeyLayout& layout, uint16_t id, bool shortForm) {
  const int index = FindExecIndex(layout, id);
  std::string name = "Exec " + Hex4(id);
  // A negative index means no Exec line defines this id, so only the number is shown.
  if (index < 0) return name + " (no Exec line)";
  const ExecDef& exec = layout.execs[index];
  // The scan is bounded by the room left after the field's offset, so a field with no terminator
  // still stops inside the buffer.
  std::string path = LayoutText(ExecPath(exec), kExecTextLength - exec.path);
  if (shortForm) {
    // Both separators count, so "\Windows\notes.exe" gives "notes.exe", and a path with neither is
    // shown whole.
    const size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? path : path.substr(slash + 1);
  }
  name += " " + path;
  // Parameters are shown only when their offset lies inside the text buffer.
  if (exec.params < kExecTextLength) name += " " + LayoutText(ExecParams(exec), kExecTextLength - exec.params);
  return name;
}

}  // namespace

std::string Hex4(uint16_t word) {
  // Four digits plus the terminator.
  char text[5];
  HexWordDigits(word, text);
  return text;
}

std::string LayoutText(const WChar* text, size_t capacity) {
  size_t n = 0;
  while (n < capacity && text[n] != 0) ++n;
  return tools_common::EscapeControls(sim::ToUtf8(std::u16string(text, n)));
}

std::string CharacterShown(uint16_t unit) {
  if (unit == 0x20) return "\xE2\x90\xA3";  // U+2423 OPEN BOX, the usual sign for a space
  if (Invisible(unit)) return Escaped(unit);
  const std::string text = sim::ToUtf8(std::u16string(1, static_cast<char16_t>(unit)));
  if (Combining(unit)) return "\xE2\x97\x8C" + text;  // U+25CC DOTTED CIRCLE carries the mark
  return text;
}

std::string CommandName(const KeyLayout& layout, uint16_t id) {
  const CommandInfo command = DescribeCommand(id);
  switch (command.kind) {
    case CommandKind::Exec: return ExecText(layout, id, false);
    // Keeps the last two hex digits, so action 0x0012 is shown as "12".
    case CommandKind::Ornitap: return "Ornitap action " + Hex4(OrnitapAction(id)).substr(2);
    case CommandKind::ToggleModifier: return std::string(RoleName(command.role)) + " toggle";
    case CommandKind::AccentOff: return "accent off";
    case CommandKind::ToggleAccent: return "accent " + std::to_string(command.level) + " toggle";
    case CommandKind::CycleAccent: return "next accent";
    case CommandKind::NextLayout: return "next layout";
    case CommandKind::Unload: return "unload Tarvin";
    case CommandKind::None: break;
  }
  // Ids that are no known command fall through to their number.
  return "command " + Hex4(id);
}

std::string ShortCommandName(const KeyLayout& layout, uint16_t id) {
  if (DescribeCommand(id).kind == CommandKind::Exec) return ExecText(layout, id, true);
  return CommandName(layout, id);
}

std::string CodeShown(const KeyLayout& layout, uint8_t kind, uint16_t value) {
  switch (kind) {
    case Char: return CharacterShown(value);
    case Keystroke: return "key " + tools_common::KeyWordName(value);
    case Command: return CommandName(layout, value);
    // An unknown kind shows its value after a question mark.
    default: return "?" + Hex4(value);
  }
}

// Level 1 gives "Key2" and level 5 gives "Key6".
std::string KeyKeyword(int pressLevel) { return pressLevel == 0 ? "Key" : "Key" + std::to_string(pressLevel + 1); }

size_t DisplayWidth(std::string_view utf8) {
  size_t width = 0;
  for (size_t i = 0; i < utf8.size();) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    uint32_t c = lead;
    size_t length = 1;
    // The lead byte sets the sequence length and its own payload bits. Each continuation byte then
    // adds six bits. For example C3 A9 gives 0x03, then (0x03 << 6) | 0x29 = 0xE9, one column. A
    // stray continuation byte counts as one column by itself.
    if (lead >= 0xF0) {
      length = 4;
      c = lead & 0x07;
    } else if (lead >= 0xE0) {
      length = 3;
      c = lead & 0x0F;
    } else if (lead >= 0xC0) {
      length = 2;
      c = lead & 0x1F;
    }
    // A sequence cut off by the end of the text is decoded from the bytes that are there.
    for (size_t k = 1; k < length && i + k < utf8.size(); ++k) c = (c << 6) | (utf8[i + k] & 0x3F);
    i += length;
    // Combining marks add no columns because they sit on the previous character.
    if (c >= 0x0300 && Combining(static_cast<uint16_t>(c))) continue;
    // East Asian wide and fullwidth ranges and emoji take two columns. For example U+AC00 adds 2,
    // and U+303F is left at 1.
    const bool wide = (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF && c != 0x303F) ||
                      (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) ||
                      (c >= 0xFF00 && c <= 0xFF60) || (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x1F300 && c <= 0x1FAFF) ||
                      (c >= 0x20000 && c <= 0x3FFFD);
    width += wide ? 2 : 1;
  }
  return width;
}

const char* RoleName(int role) {
  static const char* const kRoleNames[kModifierRoleCount] = {"Shift", "CapsLock", "Win", "Ctrl", "Alt"};
  // A role outside the table is shown as "?".
  return role >= 0 && role < kModifierRoleCount ? kRoleNames[role] : "?";
}

std::vector<std::string> KeyRoles(const KeyLayout& layout, uint16_t word) {
  std::vector<std::string> roles;
  const auto has = [word](const KeySet& set) {
    for (ScanWord w : set.words) {
      // Zero words are empty slots, so looking up word 0 finds no role.
      if (w != 0 && w == word) return true;
    }
    return false;
  };
  for (const ModifierRoleInfo& role : kModifierRoles) {
    // Each table entry names, by pointer to member, the key set of the layout it checks. Roles
    // come out in table order: modifiers first, then accents.
    if (has(layout.*role.keys)) roles.push_back(RoleName(role.role));
  }
  for (const AccentRoleInfo& accent : kAccentRoles) {
    if (has(layout.*accent.keys)) roles.push_back("accent " + std::to_string(accent.level));
  }
  return roles;
}
