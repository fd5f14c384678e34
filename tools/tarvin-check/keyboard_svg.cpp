/*
 * Draws a layout as an SVG image: a fixed board of typing keys, a legend, and a two-column list of
 * the keys and combinations the board has no place for. KeyboardSvg works out the image size from
 * the board's fixed width and the list's length. DrawKey draws each board key from the layout
 * entries for its plain and Shift scan words, with accent codes, quick presses and modifier or
 * accent roles. All text goes through Text, which shrinks the font when the estimated width would
 * overflow, and through Xml, which escapes it.
 */
#include "tools/tarvin-check/keyboard_svg.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "layoutfiles/key_roles.h"
#include "tools/common/key_names.h"
#include "tools/tarvin-check/code_text.h"

namespace {

// A key is drawn kGap narrower and shorter than its unit, which leaves the gap to its neighbours.
constexpr double kUnit = 72;  // one key's width and height, with its gap
constexpr double kGap = 6;
constexpr double kMargin = 20;
constexpr double kBoardTop = 76;
// Used only to estimate widths, both for shrinking text and for sizing the list of other keys.
constexpr double kCharWidth = 0.62;  // of the font size, a generous average for a sans-serif face
constexpr double kListFont = 12;

// code forms the key's scan word on its own, or with kFlagShift. x and width are in units, and row
// counts down from the top.
struct BoardKey {
  uint8_t code;
  double x;  // in units
  double width;
  int row;
};

// A 101-key board's typing block, a space bar and the arrows beside it.
std::vector<BoardKey> BoardKeys() {
  std::vector<BoardKey> keys;
  // Places keys left to right, each starting where the one before it ended. In row 0, thirteen
  // keys of width 1 bring the last key to x = 13, and at width 2 the row ends at 15.
  const auto row = [&keys](int r, double x, std::initializer_list<std::pair<uint8_t, double>> codes) {
    for (const auto& [code, width] : codes) {
      keys.push_back({code, x, width, r});
      x += width;
    }
  };
  row(0, 0,
      {{0xC0, 1},
       {'1', 1},
       {'2', 1},
       {'3', 1},
       {'4', 1},
       {'5', 1},
       {'6', 1},
       {'7', 1},
       {'8', 1},
       {'9', 1},
       {'0', 1},
       {0xBD, 1},
       {0xBB, 1},
       {0x08, 2}});
  row(1, 0,
      {{0x09, 1.5},
       {'Q', 1},
       {'W', 1},
       {'E', 1},
       {'R', 1},
       {'T', 1},
       {'Y', 1},
       {'U', 1},
       {'I', 1},
       {'O', 1},
       {'P', 1},
       {0xDB, 1},
       {0xDD, 1},
       {0xDC, 1.5}});
  row(2, 0,
      {{0x14, 1.75},
       {'A', 1},
       {'S', 1},
       {'D', 1},
       {'F', 1},
       {'G', 1},
       {'H', 1},
       {'J', 1},
       {'K', 1},
       {'L', 1},
       {0xBA, 1},
       {0xDE, 1},
       {0x0D, 2.25}});
  // The same code sits at both ends of this row, so both keys draw the same entries.
  row(3, 0,
      {{0x10, 2.25},
       {'Z', 1},
       {'X', 1},
       {'C', 1},
       {'V', 1},
       {'B', 1},
       {'N', 1},
       {'M', 1},
       {0xBC, 1},
       {0xBE, 1},
       {0xBF, 1},
       {0x10, 2.75}});
  // The bar runs from 3.75 to 10.
  row(4, 3.75, {{0x20, 6.25}});
  row(3, 16.5, {{0x26, 1}});
  // The arrows end at 15.5 + 3 = 18.5, which gives kBoardUnits.
  row(4, 15.5, {{0x25, 1}, {0x28, 1}, {0x27, 1}});
  return keys;
}
constexpr double kBoardUnits = 18.5;

// Text as XML character data or attribute value. Characters XML cannot carry are written as
// \uXXXX, as the terminal output writes control characters.
std::string Xml(const std::string& utf8) {
  std::string out;
  for (size_t i = 0; i < utf8.size();) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    if (i + length > utf8.size()) length = utf8.size() - i;
    // The lead byte keeps 0x1F for two bytes, 0x0F for three and 0x07 for four.
    uint32_t c = length == 1 ? lead : lead & (0x3F >> (length - 1));
    for (size_t k = 1; k < length; ++k) c = (c << 6) | (utf8[i + k] & 0x3F);
    const bool allowed = c == 0x09 || c == 0x0A || c == 0x0D || (c >= 0x20 && c <= 0xD7FF) ||
                         (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
    if (!allowed || (length == 1 && lead >= 0x80)) {
      char escape[12];
      std::snprintf(escape, sizeof escape, "\\u%04X", static_cast<unsigned>(length == 1 ? lead : c));
      out += escape;
    } else if (c == '&') {
      out += "&amp;";
    } else if (c == '<') {
      out += "&lt;";
    } else if (c == '>') {
      out += "&gt;";
    } else if (c == '"') {
      out += "&quot;";
    } else if (c == '\'') {
      out += "&apos;";
    } else {
      out.append(utf8, i, length);
    }
    i += length;
  }
  return out;
}

// Rounds to one decimal and drops a trailing ".0", so 76.0 gives "76" and 12.5 gives "12.5".
std::string Num(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", v);
  std::string s = text;
  if (s.size() > 2 && s.compare(s.size() - 2, 2, ".0") == 0) s.resize(s.size() - 2);
  return s;
}

enum Anchor { Start, Middle, End };

// One line of text, in a smaller size when it would run over `maxWidth` (0: no limit). Renderers
// differ in their support of textLength, so the size is what keeps text inside its key.
std::string Text(double x, double y, double size, const char* fill, Anchor anchor, const std::string& text,
                 double maxWidth, const char* extra = "") {
  static const char* const kAnchors[] = {"start", "middle", "end"};
  // For example, text 10 columns wide at size 10 is estimated at 62. With maxWidth 31 the size
  // drops to 5, which is also the floor.
  const double estimate = static_cast<double>(DisplayWidth(text)) * size * kCharWidth;
  if (maxWidth > 0 && estimate > maxWidth) size = std::max(5.0, size * maxWidth / estimate);
  return "<text x=\"" + Num(x) + "\" y=\"" + Num(y) + "\" font-size=\"" + Num(size) + "\" fill=\"" + fill +
         "\" text-anchor=\"" + kAnchors[anchor] + "\"" + extra + ">" + Xml(text) + "</text>\n";
}

const char* const kAccentColours[] = {"#1f5fbf", "#1b8a3a", "#9b2fae"};
constexpr const char* kMainColour = "#1a1a1a";
constexpr const char* kPressColour = "#c05a00";
constexpr const char* kLabelColour = "#7a7a7a";
constexpr const char* kRoleColour = "#8a6100";

// Returns the level of the last non-empty accent key set, in kAccentRoles order, or 0 when every
// set is empty.
int AccentLevels(const KeyLayout& layout) {
  int levels = 0;
  for (const AccentRoleInfo& accent : kAccentRoles) {
    if (!KeySetEmpty(layout.*accent.keys)) levels = accent.level;
  }
  return levels;
}

// Two columns are the same only if both kind and value match.
bool Same(const KeyDef& key, int level, int a, int b) {
  return key.kinds[level][a] == key.kinds[level][b] && key.values[level][a] == key.values[level][b];
}

// A code as the key cap shows it: the character, or a name for keystrokes and commands.
std::string CapText(const KeyLayout& layout, const KeyDef& key, int level, int column) {
  const uint8_t kind = key.kinds[level][column];
  const uint16_t value = key.values[level][column];
  if (kind == Char) return CharacterShown(value);
  if (kind == Keystroke) return "\xE2\x86\x92" + tools_common::KeyWordName(value);  // an arrow: "sends"
  return ShortCommandName(layout, value);
}

bool IsCharacter(const KeyDef& key, int level, int column) { return key.kinds[level][column] == Char; }

// The full story of a key, for the tooltip.
std::string Describe(const KeyLayout& layout, uint16_t word, int accents) {
  const int k = FindKeyIndex(layout, word);
  if (k < 0) return "";
  const KeyDef& key = layout.keys[k];
  std::string out;
  for (int level = 0; level < key.pressLevels && level < kMaxPressLevels; ++level) {
    out += "\n" + tools_common::KeyWordName(word);
    if (level > 0) out += " \xC3\x97" + std::to_string(level + 1);
    out += ": " + CodeShown(layout, key.kinds[level][ColNormal], key.values[level][ColNormal]);
    for (int a = 1; a <= accents; ++a) {
      out += "; accent " + std::to_string(a) + ": " + CodeShown(layout, key.kinds[level][a], key.values[level][a]);
    }
  }
  return out;
}

std::string DrawKey(const KeyLayout& layout, const BoardKey& board, int accents) {
  const double x = kMargin + board.x * kUnit;
  const double y = kBoardTop + board.row * kUnit;
  const double w = board.width * kUnit - kGap;
  const double h = kUnit - kGap;
  const uint16_t plainWord = board.code;
  // The Shift word shares the plain word's key code.
  const uint16_t shiftWord = static_cast<uint16_t>(kFlagShift | board.code);
  const int plain = FindKeyIndex(layout, plainWord);
  const int shifted = FindKeyIndex(layout, shiftWord);
  std::vector<std::string> roles = KeyRoles(layout, plainWord);
  // Roles of the Shift word are merged in, skipping any already listed.
  for (const std::string& role : KeyRoles(layout, shiftWord)) {
    bool known = false;
    for (const std::string& r : roles) known = known || r == role;
    if (!known) roles.push_back(role);
  }
  // A key counts as mapped if either its plain word or its Shift word is defined.
  const bool mapped = plain >= 0 || shifted >= 0;
  const std::string label = tools_common::KeyCodeName(board.code);

  std::string title = label;
  if (!mapped && roles.empty()) title += ": left as it is";
  for (const std::string& role : roles) title += "\n" + role + " key";
  title += Describe(layout, shiftWord, accents) + Describe(layout, plainWord, accents);

  std::string out = "<g>\n<title>" + Xml(title) + "</title>\n";
  // Mapped keys, keys that only have a role, and untouched keys each get their own fill and
  // stroke. Only untouched keys are dashed, matching the legend's first swatch.
  const char* fill = mapped ? "#ffffff" : roles.empty() ? "#d6d6d6" : "#fbeec4";
  const char* stroke = mapped ? "#4a4a4a" : roles.empty() ? "#a8a8a8" : "#c9a227";
  out += "<rect x=\"" + Num(x) + "\" y=\"" + Num(y) + "\" width=\"" + Num(w) + "\" height=\"" + Num(h) +
         "\" rx=\"7\" fill=\"" + fill + "\" stroke=\"" + stroke + "\" stroke-width=\"1.5\"" +
         (mapped || !roles.empty() ? "" : " stroke-dasharray=\"4 3\"") + "/>\n";

  // Quick presses: those of the key alone, else those with Shift. They go small down the right
  // edge, or along the bottom in place of the key's name where accented characters take the right.
  const int pressKey = plain >= 0 && layout.keys[plain].pressLevels > 1 ? plain : shifted;
  const bool presses = pressKey >= 0 && layout.keys[pressKey].pressLevels > 1;
  const bool pressesAlongBottom = presses && accents > 0;

  if (!mapped) {
    // An unmapped key shows only its name, centred: 5 below the middle alone, or 2 above it when
    // role text sits underneath.
    out += Text(x + w / 2, y + h / 2 + (roles.empty() ? 5 : -2), 13, kLabelColour, Middle, label, w - 8);
  } else if (!pressesAlongBottom) {
    // The name at the bottom is held to a third of the key's width.
    out += Text(x + w / 2, y + h - 4, 9, kLabelColour, Middle, label, w / 3);
  }
  if (!roles.empty()) {
    std::string text;
    // A key that plays its own part (CapsLock as CapsLock) is one whose state Tarvin keeps.
    for (const std::string& role : roles) {
      text += (text.empty() ? "" : ", ") + (role == label ? "kept by Tarvin" : role);
    }
    out += Text(x + w / 2, y + (mapped ? h / 2 + 4 : h / 2 + 14), 10, kRoleColour, Middle, text, w - 8,
                " font-style=\"italic\"");
  }

  double pressSpace = 0;
  if (presses) {
    const KeyDef& key = layout.keys[pressKey];
    std::string line;
    for (int level = 1; level < key.pressLevels && level < kMaxPressLevels; ++level) {
      const std::string press = std::to_string(level + 1) + " " + CapText(layout, key, level, ColNormal);
      if (pressesAlongBottom) {
        line += (line.empty() ? "" : "  ") + press;
      } else {
        // Each level goes 11 lower than the one before, at most 22 wide, and pressSpace reserves
        // that column.
        out += Text(x + w - 5, y + 3 + level * 11.0, 10, kPressColour, End, press, 22);
      }
    }
    if (pressesAlongBottom) {
      out += Text(x + 6, y + h - 4, 9, kPressColour, Start, line, w - 12);
    } else {
      pressSpace = 22;
    }
  }

  // Shift above, no Shift below, as key caps are printed; accented characters to their right, read
  // from left to right as accent 1, 2, 3.
  const struct {
    int key;
    double baseline;
  } slots[] = {{shifted, y + 24}, {plain, y + 50}};
  // Three accents take 36 units of width, and one or two take 14 each.
  const double accentStep = accents == 3 ? 12 : 14;
  const double accentSpace = accents * accentStep;
  for (const auto& slot : slots) {
    if (slot.key < 0) continue;
    const KeyDef& key = layout.keys[slot.key];
    const bool character = IsCharacter(key, 0, ColNormal);
    // Characters are drawn at 21 and names at 10, raised 3. On a one-unit key with three accents
    // the space is 66 - 12 - 36 = 18.
    out += Text(x + 7, slot.baseline - (character ? 0 : 3), character ? 21 : 10, kMainColour, Start,
                CapText(layout, key, 0, ColNormal), w - 12 - accentSpace - pressSpace);
    for (int a = 1; a <= accents; ++a) {
      // Accent codes that equal the normal one are not drawn.
      if (Same(key, 0, a, ColNormal)) continue;
      // Non-characters show a fixed mark in place of their name, which would not fit.
      const std::string shown = IsCharacter(key, 0, a) ? CharacterShown(key.values[0][a]) : "\xE2\x8B\xAF";
      // Accent a is placed (accents - a) steps in from the right, so the last accent always sits
      // at the right edge.
      out += Text(x + w - 6 - pressSpace - (accents - a) * accentStep, slot.baseline - 4, accentStep - 1,
                  kAccentColours[a - 1], End, shown, accentStep - 1);
    }
  }
  return out + "</g>\n";
}

bool AnyQuickPresses(const KeyLayout& layout) {
  for (int k = 0; k < layout.keyCount && k < kMaxKeys; ++k) {
    if (layout.keys[k].pressLevels > 1) return true;
  }
  return false;
}

// Only plain or Shift words whose top four bits are clear can be on the board; all other words go
// to the list.
bool OnBoard(uint16_t word, const std::vector<BoardKey>& board) {
  if ((word & kFlagMask & ~kFlagShift) != 0 || (word & 0xF000) != 0) return false;
  for (const BoardKey& key : board) {
    if (key.code == KeyCode(word)) return true;
  }
  return false;
}

// Cuts at whole UTF-8 sequences. A piece is added only while the result stays below width, which
// leaves a column for the closing mark.
std::string Shortened(const std::string& text, size_t width) {
  if (DisplayWidth(text) <= width) return text;
  std::string out;
  for (size_t i = 0; i < text.size();) {
    size_t length = 1;
    const auto lead = static_cast<unsigned char>(text[i]);
    if (lead >= 0xF0) length = 4;
    else if (lead >= 0xE0) length = 3;
    else if (lead >= 0xC0) length = 2;
    if (DisplayWidth(out + text.substr(i, length)) >= width) break;
    out += text.substr(i, length);
    i += length;
  }
  return out + "\xE2\x80\xA6";
}

// Keys and combinations the board does not show: Ctrl, Alt and Win combinations, function keys ...
std::vector<std::string> OtherKeys(const KeyLayout& layout, const std::vector<BoardKey>& board, size_t width) {
  std::vector<std::string> lines;
  for (int k = 0; k < layout.keyCount && k < kMaxKeys; ++k) {
    const KeyDef& key = layout.keys[k];
    if (OnBoard(key.scanWord, board)) continue;
    std::string line = tools_common::KeyWordName(key.scanWord) + ": " +
                       CodeShown(layout, key.kinds[0][ColNormal], key.values[0][ColNormal]);
    for (int level = 1; level < key.pressLevels && level < kMaxPressLevels; ++level) {
      line += " \xC2\xB7 " + std::to_string(level + 1) +
              " presses: " + CodeShown(layout, key.kinds[level][ColNormal], key.values[level][ColNormal]);
    }
    lines.push_back(Shortened(line, width));
  }
  std::vector<uint16_t> roleWords;
  const auto addRoles = [&](const KeySet& set) {
    for (ScanWord w : set.words) {
      // A word of 0 is an unused slot in the set.
      if (w == 0 || OnBoard(w, board)) continue;
      bool seen = false;
      for (uint16_t r : roleWords) seen = seen || r == w;
      // Defined keys were already listed by the first loop.
      if (seen || FindKeyIndex(layout, w) >= 0) continue;
      roleWords.push_back(w);
      std::string roles;
      for (const std::string& role : KeyRoles(layout, w)) roles += (roles.empty() ? "" : ", ") + role;
      lines.push_back(tools_common::KeyWordName(w) + ": " + roles + " key");
    }
  };
  for (const ModifierRoleInfo& role : kModifierRoles) addRoles(layout.*role.keys);
  for (const AccentRoleInfo& accent : kAccentRoles) addRoles(layout.*accent.keys);
  return lines;
}

}  // namespace

std::string KeyboardSvg(const KeyLayout& layout) {
  const std::vector<BoardKey> board = BoardKeys();
  const int accents = AccentLevels(layout);
  // 40 + 18.5 * 72 - 6 = 1366, so each column is 663 wide and holds (663 - 16) / 7.44, or 86
  // characters.
  const double width = kMargin * 2 + kBoardUnits * kUnit - kGap;
  const double columnWidth = (width - 2 * kMargin) / 2;
  const std::vector<std::string> others =
      OtherKeys(layout, board, static_cast<size_t>((columnWidth - 16) / (kListFont * kCharWidth)));
  // 76 + 5 * 72 + 14 = 450, so the list starts at 494.
  const double legendTop = kBoardTop + 5 * kUnit + 14;
  // The first column takes the extra line, so 5 lines give 3 rows: three on the left and two on
  // the right.
  const size_t otherRows = (others.size() + 1) / 2;
  const double othersTop = legendTop + 44;
  const double height = othersTop + (others.empty() ? 0 : 24 + otherRows * 18.0) + kMargin;

  const std::string name = LayoutText(layout.name, kLayoutNameLength);
  std::string out;
  out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  out += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + Num(width) + "\" height=\"" + Num(height) +
         "\" viewBox=\"0 0 " + Num(width) + " " + Num(height) +
         "\" font-family=\"DejaVu Sans, Verdana, Arial, sans-serif\">\n";
  out += "<title>" + Xml(name) + "</title>\n";
  out += "<rect width=\"100%\" height=\"100%\" fill=\"#f4f4f1\"/>\n";
  out += Text(kMargin, 36, 22, kMainColour, Start, name, width - 2 * kMargin, " font-weight=\"bold\"");
  out += Text(kMargin, 58, 13, "#555555", Start, "hint: " + LayoutText(layout.hint, kHintLength), 0);

  for (const BoardKey& key : board) out += DrawKey(layout, key, accents);

  // What the marks on the keys mean.
  std::string legend = "<text x=\"" + Num(kMargin) + "\" y=\"" + Num(legendTop + 8) + "\" font-size=\"12\" fill=\"" +
                       kMainColour + "\">On each key: with Shift above, alone below";
  if (accents > 0) legend += accents == 1 ? "; to the right: " : "; to the right, in this order: ";
  for (int a = 1; a <= accents; ++a) {
    legend += std::string(a > 1 ? ", " : "") + "<tspan fill=\"" + kAccentColours[a - 1] + "\">accent " +
              std::to_string(a) + "</tspan>";
  }
  if (AnyQuickPresses(layout)) {
    legend +=
        std::string("; <tspan fill=\"") + kPressColour + "\">2, 3 ... : the key pressed 2, 3 ... times quickly</tspan>";
  }
  legend += "; the key's name in grey at the bottom.</text>\n";
  legend += "<rect x=\"" + Num(kMargin) + "\" y=\"" + Num(legendTop + 18) +
            "\" width=\"22\" height=\"14\" rx=\"3\" fill=\"#d6d6d6\" stroke=\"#a8a8a8\" stroke-dasharray=\"4 3\"/>\n";
  legend += Text(kMargin + 30, legendTop + 30, 12, kMainColour, Start, "left as it is", 0);
  legend += "<rect x=\"" + Num(kMargin + 130) + "\" y=\"" + Num(legendTop + 18) +
            "\" width=\"22\" height=\"14\" rx=\"3\" fill=\"#fbeec4\" stroke=\"#c9a227\"/>\n";
  legend += Text(kMargin + 160, legendTop + 30, 12, kMainColour, Start, "a modifier or accent key of the layout", 0);
  out += legend;

  if (!others.empty()) {
    out += Text(kMargin, othersTop + 6, 13, kMainColour, Start, "Other keys and combinations:", 0,
                " font-weight=\"bold\"");
    for (size_t i = 0; i < others.size(); ++i) {
      // i / otherRows picks the column, and i % otherRows the row within it.
      const double x = kMargin + static_cast<double>(i / otherRows) * columnWidth;
      const double y = othersTop + 26 + static_cast<double>(i % otherRows) * 18;
      out += Text(x, y, kListFont, kMainColour, Start, others[i], columnWidth - 12);
    }
  }
  out += "</svg>\n";
  return out;
}
