/*
 * Explains a layout reader's fault by reading the file again with the same line reader and looking
 * at the refused line and its neighbours. HintsFor acts only on faults from the reader's error
 * box. ReadLines collects every keyword line with its number and start offset. HintFor finds the
 * refused line by matching that offset, then dispatches on the fault code to a helper that
 * examines the value from the fault's column, or searches the earlier and later lines. Each helper
 * returns an empty string when it cannot say for certain, and an empty string means no hint.
 */
#include "tools/tarvin-check/hints.h"

#include <string_view>

#include "layoutfiles/key_line.h"
#include "layoutfiles/value_reader.h"
#include "platform/sim/codepage.h"
#include "tools/common/key_names.h"
#include "tools/common/terminal_text.h"
#include "tools/tarvin-check/code_text.h"

namespace {

// One keyword line as ReadLayoutLine returned it, in file order.
struct SourceLine {
  int number;
  std::u16string keyword;  // lower case, as the reader compares it
  std::u16string value;
  size_t start;  // where the line reader began the line, as an offset into the text
};

using Lines = std::vector<SourceLine>;

// The keyword lines as the reader saw them: the same line reader, so the same numbers, cuts and
// comments.
Lines ReadLines(const char* text, const AnsiDecoder& decoder) {
  Lines lines;
  const LineDecoder lineDecoder = PrepareLineDecoder(decoder);
  const char* position = text;
  int number = 1;
  // Fixed buffers, reused for every line and copied into each SourceLine's strings.
  WChar keyword[kKeywordLength];
  WChar value[kValueLength];
  // start keeps where each line began before ReadLayoutLine moves position on, which lets
  // RefusedLine match fault.lineStart. ReadLayoutLine updates number, and the value after each
  // call is the one stored.
  for (const char* start = position; ReadLayoutLine(position, number, keyword, value, lineDecoder); start = position) {
    lines.push_back({number, keyword, value, static_cast<size_t>(start - text)});
  }
  return lines;
}

// Converts to UTF-8 and escapes control characters so that they print visibly in a message.
std::string Shown(std::u16string_view text) { return tools_common::EscapeControls(sim::ToUtf8(std::u16string(text))); }

std::string Quoted(std::u16string_view text) { return "'" + Shown(text) + "'"; }

int KeyLevelOf(const std::u16string& keyword) { return KeyLineLevel(keyword.c_str()); }

// The scan word that starts a Key line's value; false when there is none.
bool LineWord(const SourceLine& line, uint16_t& word) {
  const WChar* text = line.value.c_str();
  return ReadHexWord(text, word) && KeyCode(word) != 0;
}

std::string Named(uint16_t word) { return Hex4(word) + " (" + tools_common::KeyWordName(word) + ")"; }

std::string Ordinal(int n) {
  static const char* const kOrdinals[] = {"first", "second", "third", "fourth", "fifth", "sixth", "seventh", "eighth"};
  // Numbers past eight fall back to digits, so 9 gives "9th".
  return n >= 1 && n <= 8 ? kOrdinals[n - 1] : std::to_string(n) + "th";
}

// Returns -1 for any character that is not a hex digit, which is what stops HexRun.
int HexDigit(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return -1;
}

// Counts the hex digits in a row starting at from; the count is 0 when from is at or past the end.
size_t HexRun(std::u16string_view text, size_t from) {
  size_t n = 0;
  while (from + n < text.size() && HexDigit(text[from + n]) >= 0) ++n;
  return n;
}

// Returns the index of the first blank at or after from, or the size of the text when there is
// none.
size_t TokenEnd(std::u16string_view text, size_t from) {
  while (from < text.size() && !IsBlank(text[from])) ++from;
  return from;
}

std::u16string_view SkipBlanks(std::u16string_view text) {
  size_t i = 0;
  while (i < text.size() && IsBlank(text[i])) ++i;
  return text.substr(i);
}

// Cyrillic letters that look like the Latin ones a code is written with: typed on a Russian
// keyboard, they read as text the reader does not know.
char LatinLookalike(char16_t c) {
  // Lists only lowercase and capital forms of a, B, c, e, k and o, which are the hex and kind
  // letters plus a letter that can pass for the digit 0. Any other character gives 0.
  switch (c) {
    case u'\u0430': return 'a';
    case u'\u0410': return 'A';
    case u'\u0412': return 'B';
    case u'\u0441': return 'c';
    case u'\u0421': return 'C';
    case u'\u0435': return 'e';
    case u'\u0415': return 'E';
    case u'\u043A': return 'k';
    case u'\u041A': return 'K';
    case u'\u043E': return 'o';
    case u'\u041E': return 'O';
    default: return 0;
  }
}

std::string LookalikeNote(char16_t c) {
  const char latin = LatinLookalike(c);
  if (latin == 0) return "";
  std::string note = " (it is the Cyrillic letter " + Shown(std::u16string(1, c)) + " U+" + Hex4(c) +
                     ", not the Latin " + std::string(1, latin);
  // The letter o also stands in for a zero digit, so the note names both.
  if (latin == 'o' || latin == 'O') note += " or the digit 0";
  return note + ")";
}

std::string NotHexDigit(char16_t c) {
  return Quoted(std::u16string(1, c)) + " is not a hex digit (0-9, A-F)" + LookalikeNote(c);
}

// A word whose four digits go on into letters, as when a blank or a line break is missing.
std::string RunsOn(std::u16string_view token, size_t digits) {
  // digits is where the hex digits start within token: 0 for a scan word, and past the kind letter
  // and any blanks for a code. For example, "00414x" has a run of 5 digits, so the message shows
  // its first four, "0041".
  return Quoted(token) + " runs on after its four digits " + Shown(token.substr(digits, 4)) +
         ": a blank or a line break is missing after them";
}

// A scan word that the reader refused, at the start of `text`; empty when we cannot tell why.
std::string WrongScanWord(std::u16string_view text) {
  // The cases run in this order: missing, a key's name, a bad character among the first four, too
  // many digits, too few digits, and key code 00.
  text = SkipBlanks(text);
  if (text.empty()) return "the scan word is missing: four hex digits, such as 0041 for A or 0141 for Shift+A";
  const std::u16string_view token = text.substr(0, TokenEnd(text, 0));
  uint16_t named = 0;
  // Names are checked first, so that a name is reported as a name rather than falling into the
  // digit checks below.
  if (tools_common::ParseKeyWord(sim::ToUtf8(std::u16string(token)), &named)) {
    return Quoted(token) + " is a key's name; the file names keys by their scan word, four hex digits: " +
           tools_common::KeyWordName(named) + " is " + Hex4(named);
  }
  // For example, "4G" gives n = 1, which is shorter than the token, so the message names G. "41"
  // gives n = 2, equal to the token's size, and the message suggests 0041.
  const size_t n = HexRun(text, 0);
  if (n < token.size() && n < 4) return Quoted(token) + ": " + NotHexDigit(text[n]);
  if (n > 4 && n < token.size()) return RunsOn(token, 0);
  if (n > 4) return Quoted(token) + " has " + std::to_string(n) + " hex digits: a scan word has exactly four";
  if (n < 4) {
    return Quoted(token) + " has " + std::to_string(n) + " hex digit" + (n == 1 ? "" : "s") +
           ": a scan word has exactly four, " + std::string(4 - n, '0') + Shown(token) + " for the value " +
           Shown(token);
  }
  // Here n is exactly 4, though the token may run on past those digits. The digits fold into the
  // word, so "0141" gives 0x0141.
  uint16_t word = 0;
  for (size_t i = 0; i < 4; ++i) word = static_cast<uint16_t>(word << 4 | HexDigit(text[i]));
  if (KeyCode(word) == 0) {
    return Quoted(token) +
           ": the last two digits are the key code, and 00 is no key (0141 is Shift+A: flags 01, key 41)";
  }
  // Four digits that name a key: the refusal has some other cause, so there is no hint.
  return "";
}

const char* const kCommandList =
    "the commands are 0000-00FF (the programs of the Exec lines), 0101-0105 (toggle Shift, CapsLock, Ctrl, Alt, "
    "Win), 0110 (accent off), 0111-0113 (accent 1-3), 011F (next accent), 0120 (next layout), 0121 (unload "
    "Tarvin) and 0200-02FF (Ornitap actions)";

// A code that the reader refused, at the start of `text` (not empty); empty when we cannot tell.
std::string WrongCode(std::u16string_view text) {
  // The caller must pass non-empty text: CodeHint checks FromColumn's result before calling, and
  // TooManyCodesHint checks the size first.
  const char16_t kind = text[0];
  const bool kindOk = kind == u'c' || kind == u'C' || kind == u'k' || kind == u'K' || kind == u'e' || kind == u'E';
  if (!kindOk) {
    const std::u16string_view token = text.substr(0, TokenEnd(text, 0));
    // Four bare hex digits with no letter before them, so the message suggests the character and
    // keystroke forms.
    if (token.size() == 4 && HexRun(token, 0) == 4) {
      return Quoted(token) + " has no kind letter: write c" + Shown(token) + " for the character, k" + Shown(token) +
             " for the keystroke";
    }
    return Quoted(token) + " does not start with c (a character), k (a keystroke) or e (a command)" +
           LookalikeNote(kind);
  }
  size_t digits = 1;
  while (digits < text.size() && IsBlank(text[digits])) ++digits;
  const size_t n = HexRun(text, digits);
  const std::u16string_view token = text.substr(0, TokenEnd(text, digits + n));
  // Both c and e are themselves hex digits, so a second code written straight after the first
  // lengthens the run. For example, "c0061c0062" gives n = 9 with c at the fifth place, and the
  // message suggests "c0061 c0062". k is not a hex digit and never shows up this way.
  if (n == 9 &&
      (text[digits + 4] == u'c' || text[digits + 4] == u'C' || text[digits + 4] == u'e' || text[digits + 4] == u'E')) {
    return Quoted(token) + " is two codes without a blank between them, and the " + Shown(text.substr(digits + 4, 1)) +
           " of the second reads as a fifth hex digit: write " + Shown(text.substr(0, digits + 4)) + " " +
           Shown(text.substr(digits + 4, 5));
  }
  if (n > 4 && digits + n < token.size()) return RunsOn(token, digits);
  if (n > 4) {
    return Quoted(token) + " has " + std::to_string(n) + " hex digits: a code has exactly four after its letter";
  }
  if (n < 4) {
    // The run stopped at a character that is neither a blank nor the end of the text, so that
    // character is the one reported.
    if (digits + n < text.size() && !IsBlank(text[digits + n]))
      return Quoted(token) + ": " + NotHexDigit(text[digits + n]);
    if (n == 0) return Quoted(token) + " has no hex digits: a code is a letter and four hex digits, such as c0061";
    // For example, "c61" gives n = 2, and the message suggests c0061.
    return Quoted(token) + " has " + std::to_string(n) + " hex digit" + (n == 1 ? "" : "s") +
           ": a code has exactly four after its letter, " + Shown(text.substr(0, 1)) + std::string(4 - n, '0') +
           Shown(text.substr(digits, n)) + " for the value " + Shown(text.substr(digits, n));
  }
  // n is 4 here, so the four digits fold into value as in WrongScanWord.
  uint16_t value = 0;
  for (size_t i = 0; i < 4; ++i) value = static_cast<uint16_t>(value << 4 | HexDigit(text[digits + i]));
  // Only e codes are checked against the commands; a c or k code with four good digits gets no
  // hint.
  if ((kind == u'e' || kind == u'E') && !IsLayoutCommand(value)) {
    return Quoted(token) + ": " + Hex4(value) + " is no command; " + kCommandList;
  }
  return "";
}

// The columns as we say them, by OutputColumn; a Key line gives its codes in this order.
constexpr const char* kColumnNames[kColumns] = {
    "normal", "accent 1", "accent 2", "accent 3", "ICQ normal", "ICQ accent 1", "ICQ accent 2", "ICQ accent 3",
};

// Joins group column names starting at firstColumn; GroupNames(2, 0) gives "normal, accent 1".
std::string GroupNames(int group, int firstColumn) {
  std::string names;
  for (int s = 0; s < group; ++s) names += std::string(s > 0 ? ", " : "") + kColumnNames[firstColumn + s];
  return names;
}

// Lower case, to match SourceLine::keyword. Level 1 has no digit, and level 2 gives "accentkey2".
std::u16string AccentKeyword(int level) {
  return level == 1 ? u"accentkey" : u"accentkey" + std::u16string(1, u'0' + level);
}
std::string AccentKeyName(int level) { return level == 1 ? "AccentKey" : "AccentKey" + std::to_string(level); }

// The line that last gave the accent level its keys, before line `before`.
int AccentLineNumber(const Lines& lines, size_t before, int level) {
  // Reports the last line before `before` that gives the level a non-blank value, and 0 when there
  // is none.
  int number = 0;
  for (size_t i = 0; i < before; ++i) {
    if (lines[i].keyword == AccentKeyword(level) && !SkipBlanks(lines[i].value).empty()) number = lines[i].number;
  }
  return number;
}

// The text of the line from the fault's column on; empty when the fault gives none.
std::u16string FromColumn(const SourceLine& line, const LayoutFaultInfo& fault) {
  // A negative column, or one past the end, gives empty text. A column equal to the length also
  // gives empty text, meaning nothing is left on the line.
  if (fault.column < 0 || static_cast<size_t>(fault.column) > line.value.size()) return u"";
  return line.value.substr(static_cast<size_t>(fault.column));
}

// codeIndex is the zero-based position of the code that failed, which is also how many codes were
// read before it. When text remains at the fault's column, the code there is wrong. When the line
// ended early within the first group, an accent code is missing. Past the first group, the second
// half is short.
std::string CodeHint(const Lines& lines, size_t at, const LayoutFaultInfo& fault) {
  const SourceLine& line = lines[at];
  const int group = fault.codesPerGroup;
  const int read = fault.codeIndex;
  if (group < 1 || read < 0 || fault.outputColumn < 0 || fault.outputColumn >= kColumns) return "";
  const char* name = kColumnNames[fault.outputColumn];
  const std::string where = KeyKeyword(fault.pressLevel) + " " + Named(fault.scanWord);
  const std::u16string rest = FromColumn(line, fault);
  if (!rest.empty()) {
    const std::string wrong = WrongCode(rest);
    if (wrong.empty()) return "";
    return "the " + Ordinal(read + 1) + " code of " + where + ", for " + name + ", is wrong: " + wrong;
  }
  // The line ended straight after its scan word.
  if (read == 0) {
    return where + " gives no code: after the scan word comes what the key gives, such as c0061 for the character a";
  }
  // For example, with group 2 and read 1, the message reports that AccentKey is set, that each Key
  // line gives 2 codes (normal, accent 1), that this one has 1, and asks to add the code for
  // accent 1.
  if (read < group) {
    const int level = read;
    const int setLine = AccentLineNumber(lines, at, level);
    return AccentKeyName(level) + " is set" + (setLine > 0 ? " (line " + std::to_string(setLine) + ")" : "") +
           ", so each Key line gives " + std::to_string(group) + " codes: " + GroupNames(group, 0) + "; this one has " +
           std::to_string(read) + ". Add the code for " + name +
           ", the key's code after the accent key (the normal code again where the "
           "accent leaves the key alone)";
  }
  // The first group is complete, but the second group, which starts at column kColumns / 2, is
  // short. With group 2 and read 3, for instance, Ordinal gives "third".
  return "this line has " + std::to_string(read) + " codes; those from the " + Ordinal(group + 1) +
         " on are for ICQ windows and must be as many as the first ones, " + std::to_string(group) + " (" +
         GroupNames(group, kColumns / 2) + "): add the " + name +
         " code, or remove the ICQ codes if ICQ windows type the same";
}

// An empty rest leaves nothing to point at, so there is no hint.
std::string TooManyCodesHint(const SourceLine& line, const LayoutFaultInfo& fault) {
  const int group = fault.codesPerGroup;
  const std::u16string rest = FromColumn(line, fault);
  if (group < 1 || rest.empty()) return "";
  std::string hint;
  if (group == 1) {
    hint = "with no AccentKey a Key line gives one code, and a second one for ICQ windows";
  } else {
    std::string sets;
    for (int level = 1; level < group; ++level) sets += (level > 1 ? ", " : "") + AccentKeyName(level);
    hint = "with " + sets + " set a Key line gives " + std::to_string(group) + " codes (" + GroupNames(group, 0) +
           ") and as many again for ICQ windows";
  }
  hint += "; after them this line has " + Quoted(rest);
  // The size test runs before WrongCode, so WrongCode never sees empty text. A rest that is not a
  // well-formed code is probably a comment that lacks its ';'.
  const bool looksLikeCode = rest.size() >= 5 && WrongCode(rest).empty() && HexRun(rest, 1) == 4;
  if (!looksLikeCode) hint += " (a comment starts with ';')";
  return hint;
}

// pressLevel is the level of the refused line, and definedLevels is how many levels the key
// already had. A level at or below those is a duplicate. A higher one skipped a level, and the
// later lines are searched for the missing line.
std::string MissingLevelHint(const Lines& lines, size_t at, const LayoutFaultInfo& fault) {
  const SourceLine& line = lines[at];
  const int level = fault.pressLevel;
  const int defined = fault.definedLevels;
  const uint16_t word = fault.scanWord;
  if (level < 0 || level >= kMaxPressLevels || defined < 0 || defined > kMaxPressLevels) return "";
  const std::string keyword = KeyKeyword(level);
  const std::string self = keyword + " " + Named(word);
  // The earlier lines of this key were all read, so each of its levels has one line.
  int seen[kMaxPressLevels] = {};
  for (size_t i = 0; i < at; ++i) {
    uint16_t other;
    const int otherLevel = KeyLevelOf(lines[i].keyword);
    // Only the first earlier line of each level for this word is kept.
    if (otherLevel >= 0 && LineWord(lines[i], other) && other == word && seen[otherLevel] == 0) {
      seen[otherLevel] = lines[i].number;
    }
  }
  if (defined > level) {
    // No earlier line of this level was found for the word, so nothing certain can be said.
    if (seen[level] == 0) return "";
    std::string hint = self + " is defined twice: on line " + std::to_string(seen[level]) + " and again on line " +
                       std::to_string(line.number) + "; a key has one " + keyword + " line, so remove one of them";
    // The next level is suggested only while the key has room for one.
    if (defined < kMaxPressLevels) {
      hint += ", or write this one as " + KeyKeyword(defined) + " if it is meant for " + std::to_string(defined + 1) +
              " quick presses";
    }
    return hint;
  }
  // The line the key lacks next is the one at level defined, one above those it has.
  const std::string needed = KeyKeyword(defined) + " " + Hex4(word);
  for (size_t i = at + 1; i < lines.size(); ++i) {
    uint16_t other;
    if (KeyLevelOf(lines[i].keyword) == defined && LineWord(lines[i], other) && other == word) {
      return self + " comes before the " + needed + " line it builds on, which is on line " +
             std::to_string(lines[i].number) + ": a key's lines go in order, Key, Key2 ... Key6, so move line " +
             std::to_string(lines[i].number) + " above this one";
    }
  }
  return self + " needs a " + needed +
         " line before it, and the file has none: a key's lines go in order, Key, "
         "Key2 ... Key6";
}

// HintFor sends this fault here before any offset lookup, so the Key line is found by level and
// scan word instead. Its number is left out when no line matches.
std::string ExecHint(const KeyLayout& layout, const Lines& lines, const LayoutFaultInfo& fault) {
  const uint16_t id = fault.execId;
  int number = 0;
  for (const SourceLine& line : lines) {
    uint16_t word;
    if (KeyLevelOf(line.keyword) == fault.pressLevel && LineWord(line, word) && word == fault.scanWord) {
      number = line.number;
      break;
    }
  }
  std::string hint = "e" + Hex4(id) + " in " + KeyKeyword(fault.pressLevel) + " " + Named(fault.scanWord) +
                     (number > 0 ? " on line " + std::to_string(number) : std::string()) +
                     " starts the program of Exec ID " + Hex4(id) +
                     ", but no Exec line has that ID: add the line Exec " + Hex4(id) + " <program path>";
  if (layout.execCount == 0) return hint + "; the file has no Exec lines";
  hint += "; the Exec IDs there are";
  // The existing IDs are listed, capped at kMaxExecs even if execCount is larger.
  for (int e = 0; e < layout.execCount && e < kMaxExecs; ++e) hint += (e > 0 ? ", " : " ") + Hex4(layout.execs[e].id);
  return hint;
}

// Any line whose keyword has a Key level, found before the refused accent line, is the first Key
// line. The result is empty when there is none.
std::string FirstKeyLineHint(const Lines& lines, size_t at) {
  for (size_t i = 0; i < at; ++i) {
    if (KeyLevelOf(lines[i].keyword) < 0) continue;
    return "the first Key line is line " + std::to_string(lines[i].number) +
           "; the accent keys decide how many codes each Key line gives, so move this line above it";
  }
  return "";
}

// The refused line: the one the line reader yields from where the reader began it.
int RefusedLine(const Lines& lines, const LayoutFaultInfo& fault) {
  for (size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].start == fault.lineStart) return static_cast<int>(i);
  }
  return -1;
}

std::string HintFor(const KeyLayout& layout, const LayoutFaultInfo& fault, const Lines& lines) {
  // Needs no refused line, so it is handled before the offset lookup.
  if (fault.code == LayoutFault::ExecIdNotFound) return ExecHint(layout, lines, fault);
  const int at = RefusedLine(lines, fault);
  // The refused line was not found, so there is nothing to explain.
  if (at < 0) return "";
  const SourceLine& line = lines[static_cast<size_t>(at)];
  switch (fault.code) {
    case LayoutFault::MissingKeyLevel: return MissingLevelHint(lines, static_cast<size_t>(at), fault);
    case LayoutFault::TooManyCodes: return TooManyCodesHint(line, fault);
    case LayoutFault::InvalidScanWord: return WrongScanWord(FromColumn(line, fault));
    case LayoutFault::InvalidCode: return CodeHint(lines, static_cast<size_t>(at), fault);
    case LayoutFault::AccentKeyTooLate: return FirstKeyLineHint(lines, static_cast<size_t>(at));
    case LayoutFault::InvalidKeySet: {
      const std::string wrong = WrongScanWord(FromColumn(line, fault));
      // fault.word is the zero-based position of the key within the set.
      return wrong.empty() || fault.word < 0 ? "" : "the " + Ordinal(fault.word + 1) + " key: " + wrong;
    }
    // The message says all there is.
    default: return "";
  }
}

}  // namespace

std::vector<std::string> HintsFor(const KeyLayout& layout, const LayoutError& error, const char* text,
                                  const AnsiDecoder& decoder) {
  // Faults from any other box get no hint. At most one hint is ever returned.
  if (error.box != ReaderErrorBox) return {};
  const std::string hint = HintFor(layout, error.fault, ReadLines(text, decoder));
  if (hint.empty()) return {};
  return {hint};
}
