/*
 * Builds the --summary text for one layout: header lines, a table of every key and press level
 * across the columns in use, a table of key sets, and the usual keys left unmapped. The columns
 * are chosen from the layout. Accent columns run up to AccentLevels. ICQ columns appear only when
 * some cell differs from its non-ICQ twin. Table pads each column by display width, so all three
 * tables line up the same way.
 */
#include "tools/tarvin-check/summary.h"

#include <algorithm>
#include <vector>

#include "layoutfiles/key_roles.h"
#include "tools/common/key_names.h"
#include "tools/tarvin-check/code_text.h"
#include "tools/tarvin-check/usual_keys.h"

namespace {

using Row = std::vector<std::string>;

// The modifiers in the order people name them.
constexpr ModifierRole kRolesAsSaid[] = {RoleShift, RoleCapsLock, RoleCtrl, RoleAlt, RoleWin};

// Keeps the level of the last role in kAccentRoles whose key set has keys, and 0 when none do;
// every level from 1 up to it then gets a column, even levels whose own set is empty.
int AccentLevels(const KeyLayout& layout) {
  int levels = 0;
  for (const AccentRoleInfo& accent : kAccentRoles) {
    if (!KeySetEmpty(layout.*accent.keys)) levels = accent.level;
  }
  return levels;
}

// ICQ columns matter only where some line gave them codes of their own.
bool IcqInUse(const KeyLayout& layout) {
  for (int k = 0; k < layout.keyCount && k < kMaxKeys; ++k) {
    const KeyDef& key = layout.keys[k];
    for (int level = 0; level < key.pressLevels && level < kMaxPressLevels; ++level) {
      for (int column = 0; column < kColumns / 2; ++column) {
        const int icq = column + kColumns / 2;
        // Column c pairs with c + kColumns / 2; with eight columns, normal 0 pairs with ICQ normal
        // 4 and accent 1 with 5. A difference in either kind or value is enough.
        if (key.kinds[level][column] != key.kinds[level][icq] || key.values[level][column] != key.values[level][icq]) {
          return true;
        }
      }
    }
  }
  return false;
}

// Widths grow to fit the longest row, so rows may differ in length. Every cell but a row's last is
// padded to its column width plus two spaces, and trailing spaces are trimmed. Measuring display
// width, not bytes, keeps multibyte UTF-8 cells aligned.
std::string Table(const std::vector<Row>& rows) {
  std::vector<size_t> widths;
  for (const Row& row : rows) {
    widths.resize(std::max(widths.size(), row.size()), 0);
    for (size_t c = 0; c < row.size(); ++c) widths[c] = std::max(widths[c], DisplayWidth(row[c]));
  }
  std::string out;
  for (const Row& row : rows) {
    std::string line;
    for (size_t c = 0; c < row.size(); ++c) {
      line += row[c];
      if (c + 1 < row.size()) line += std::string(widths[c] - DisplayWidth(row[c]) + 2, ' ');
    }
    while (!line.empty() && line.back() == ' ') line.pop_back();
    out += line + "\n";
  }
  return out;
}

std::string Words(const std::vector<uint16_t>& words) {
  std::string out;
  for (uint16_t w : words) out += (out.empty() ? "" : " ") + tools_common::KeyWordName(w);
  return out.empty() ? "none" : out;
}

// Zero words are empty slots and are skipped; a set of only zeros reads "none" through Words.
std::vector<uint16_t> SetWords(const KeySet& set) {
  std::vector<uint16_t> words;
  for (ScanWord w : set.words) {
    if (w != 0) words.push_back(w);
  }
  return words;
}

// Level 0 is a single press and shows the bare name; level 1 reads "(2 presses)".
std::string PressName(uint16_t word, int level) {
  const std::string name = tools_common::KeyWordName(word);
  return level == 0 ? name : name + " (" + std::to_string(level + 1) + " presses)";
}

}  // namespace

std::string LayoutSummary(const KeyLayout& layout) {
  std::string out;
  out += "layout: " + LayoutText(layout.name, kLayoutNameLength) + "\n";
  out += "hint: " + LayoutText(layout.hint, kHintLength) + "\n";
  static const char* const kHardware[] = {"generic", "Wizard", "Hermes"};
  // Values 0-2 index the names; any other value prints "?" instead of reading past the array.
  out += "hardware: " + std::string(layout.hardware < 3 ? kHardware[layout.hardware] : "?") + "\n";
  // A timeout of 0 leaves the window to the device's settings.
  out += "multi-press window: " +
         (layout.keypressTimeout == 0 ? std::string("as in the settings")
                                      : std::to_string(layout.keypressTimeout) + " ms") +
         "\n";

  // Columns in use: normal, one per accent level, and the same for ICQ windows where they differ.
  std::vector<int> columns = {ColNormal};
  const int accents = AccentLevels(layout);
  for (int a = 1; a <= accents; ++a) columns.push_back(a);
  if (IcqInUse(layout)) {
    // ICQ columns mirror the shown ones; with two accent levels and eight columns, 4, 5 and 6
    // follow 0, 1 and 2.
    for (int a = 0; a <= accents; ++a) columns.push_back(kColumns / 2 + a);
  }
  static const char* const kColumnNames[kColumns] = {"normal",     "accent 1",     "accent 2",     "accent 3",
                                                     "ICQ normal", "ICQ accent 1", "ICQ accent 2", "ICQ accent 3"};

  std::vector<int> order;
  for (int k = 0; k < layout.keyCount && k < kMaxKeys; ++k) order.push_back(k);
  // A key's combinations together: by key code, then by modifiers.
  std::stable_sort(order.begin(), order.end(), [&layout](int a, int b) {
    // The low byte is the key code and the high byte holds the modifier flags, so 0x0041 sorts
    // just before 0x0141. stable_sort keeps file order for equal words.
    const uint16_t wa = layout.keys[a].scanWord, wb = layout.keys[b].scanWord;
    return (wa & 0xFF) != (wb & 0xFF) ? (wa & 0xFF) < (wb & 0xFF) : (wa >> 8) < (wb >> 8);
  });

  out += "\nkeys: " + std::to_string(layout.keyCount) + "\n";
  std::vector<Row> rows;
  Row header = {"key", "presses"};
  for (int c : columns) header.push_back(kColumnNames[c]);
  rows.push_back(header);
  for (int k : order) {
    const KeyDef& key = layout.keys[k];
    for (int level = 0; level < key.pressLevels && level < kMaxPressLevels; ++level) {
      // Only the first level names the key; later levels leave that cell empty so a key's presses
      // read as one block.
      Row row = {level == 0 ? tools_common::KeyWordName(key.scanWord) : "", std::to_string(level + 1)};
      for (int c : columns) {
        // A non-normal column giving the same kind and value as normal stays empty, which the
        // footnote explains.
        const bool same = c != ColNormal && key.kinds[level][c] == key.kinds[level][ColNormal] &&
                          key.values[level][c] == key.values[level][ColNormal];
        row.push_back(same ? "" : CodeShown(layout, key.kinds[level][c], key.values[level][c]));
      }
      rows.push_back(row);
    }
  }
  // With no keys, neither the header row nor the footnote is printed.
  if (layout.keyCount > 0) {
    out += Table(rows);
    out += "(\xE2\x90\xA3 is a space; an empty cell gives the same as the normal column)\n";
  }

  out += "\nkey sets:\n";
  std::vector<Row> sets;
  for (const ModifierRole role : kRolesAsSaid) {
    sets.push_back({std::string("  ") + RoleName(role) + ":", Words(SetWords(layout.*kModifierRoles[role].keys))});
  }
  for (const AccentRoleInfo& accent : kAccentRoles) {
    sets.push_back({"  accent " + std::to_string(accent.level) + ":", Words(SetWords(layout.*accent.keys))});
  }
  // The layout's own switch: keys whose code moves on to the next layout.
  std::string switches;
  for (int k : order) {
    const KeyDef& key = layout.keys[k];
    for (int level = 0; level < key.pressLevels && level < kMaxPressLevels; ++level) {
      bool next = false;
      // A press counts as a switch if any of the kColumns columns holds a NextLayout command,
      // including columns the table does not show.
      for (int c = 0; c < kColumns; ++c) {
        next = next || (key.kinds[level][c] == Command &&
                        DescribeCommand(key.values[level][c]).kind == CommandKind::NextLayout);
      }
      if (next) switches += (switches.empty() ? "" : ", ") + PressName(key.scanWord, level);
    }
  }
  sets.push_back({"  layout switch:", switches.empty() ? "none" : switches});
  std::string tracked;
  for (const ModifierRole role : kRolesAsSaid) {
    // A role is listed when its internal flag in the layout is non-zero.
    if (layout.*kModifierRoles[role].internal != 0)
      tracked += (tracked.empty() ? "" : " ") + std::string(RoleName(role));
  }
  sets.push_back({"  kept by Tarvin:", tracked.empty() ? std::string("none") : tracked});
  out += Table(sets);

  out += "\nusual keys the layout leaves as they are:\n";
  std::vector<Row> unmapped;
  // Same list twice: once for plain presses and once with the Shift flag in the key word.
  unmapped.push_back({"  without Shift:", UnmappedUsualKeys(layout, 0)});
  unmapped.push_back({"  with Shift:", UnmappedUsualKeys(layout, kFlagShift)});
  out += Table(unmapped);
  return out;
}
