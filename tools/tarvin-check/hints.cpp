#include "tools/tarvin-check/hints.h"

#include <algorithm>
#include <memory>
#include <string_view>

#include "layoutfiles/key_roles.h"
#include "layoutfiles/layout_reader.h"
#include "layoutfiles/value_reader.h"
#include "platform/sim/codepage.h"
#include "tools/common/key_names.h"
#include "tools/common/terminal_text.h"
#include "tools/tarvin-check/code_text.h"

namespace {

struct SourceLine {
  int number;
  std::u16string keyword;  // lower case, as the reader compares it
  std::u16string value;
  size_t end;  // where the reader went on after the line, as an offset into the text
};

using Lines = std::vector<SourceLine>;

// The keyword lines as the reader saw them: the same line reader, so the same numbers, cuts and
// comments.
Lines ReadLines(const char* text, const AnsiDecoder& decoder) {
  Lines lines;
  const LineDecoder lineDecoder = PrepareLineDecoder(decoder);
  const char* position = text;
  int number = 1;
  WChar keyword[kKeywordLength];
  WChar value[kValueLength];
  while (ReadLayoutLine(position, number, keyword, value, lineDecoder)) {
    lines.push_back({number, keyword, value, static_cast<size_t>(position - text)});
  }
  return lines;
}

std::string Shown(std::u16string_view text) { return tools_common::EscapeControls(sim::ToUtf8(std::u16string(text))); }

std::string Quoted(std::u16string_view text) { return "'" + Shown(text) + "'"; }

int KeyLevelOf(const std::u16string& keyword) {
  if (keyword == u"key") return 0;
  if (keyword.size() == 4 && keyword.compare(0, 3, u"key") == 0 && keyword[3] >= u'2' && keyword[3] <= u'6') {
    return keyword[3] - u'1';
  }
  return -1;
}

// The scan word that starts a Key line's value; false when there is none.
bool LineWord(const SourceLine& line, uint16_t& word) {
  const WChar* text = line.value.c_str();
  return ReadHexWord(text, word) && KeyCode(word) != 0;
}

std::string Named(uint16_t word) { return Hex4(word) + " (" + tools_common::KeyWordName(word) + ")"; }

std::string Ordinal(int n) {
  static const char* const kOrdinals[] = {"first", "second", "third", "fourth", "fifth", "sixth", "seventh", "eighth"};
  return n >= 1 && n <= 8 ? kOrdinals[n - 1] : std::to_string(n) + "th";
}

int HexDigit(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return -1;
}

size_t HexRun(std::u16string_view text, size_t from) {
  size_t n = 0;
  while (from + n < text.size() && HexDigit(text[from + n]) >= 0) ++n;
  return n;
}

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
  if (latin == 'o' || latin == 'O') note += " or the digit 0";
  return note + ")";
}

std::string NotHexDigit(char16_t c) {
  return Quoted(std::u16string(1, c)) + " is not a hex digit (0-9, A-F)" + LookalikeNote(c);
}

// A word whose four digits go on into letters, as when a blank or a line break is missing.
std::string RunsOn(std::u16string_view token, size_t digits) {
  return Quoted(token) + " runs on after its four digits " + Shown(token.substr(digits, 4)) +
         ": a blank or a line break is missing after them";
}

// A scan word that the reader refused, at the start of `text`; empty when we cannot tell why.
std::string WrongScanWord(std::u16string_view text) {
  text = SkipBlanks(text);
  if (text.empty()) return "the scan word is missing: four hex digits, such as 0041 for A or 0141 for Shift+A";
  const std::u16string_view token = text.substr(0, TokenEnd(text, 0));
  uint16_t named = 0;
  if (tools_common::ParseKeyWord(sim::ToUtf8(std::u16string(token)), &named)) {
    return Quoted(token) + " is a key's name; the file names keys by their scan word, four hex digits: " +
           tools_common::KeyWordName(named) + " is " + Hex4(named);
  }
  const size_t n = HexRun(text, 0);
  if (n < token.size() && n < 4) return Quoted(token) + ": " + NotHexDigit(text[n]);
  if (n > 4 && n < token.size()) return RunsOn(token, 0);
  if (n > 4) return Quoted(token) + " has " + std::to_string(n) + " hex digits: a scan word has exactly four";
  if (n < 4) {
    return Quoted(token) + " has " + std::to_string(n) + " hex digit" + (n == 1 ? "" : "s") +
           ": a scan word has exactly four, " + std::string(4 - n, '0') + Shown(token) + " for the value " +
           Shown(token);
  }
  uint16_t word = 0;
  for (size_t i = 0; i < 4; ++i) word = static_cast<uint16_t>(word << 4 | HexDigit(text[i]));
  if (KeyCode(word) == 0) {
    return Quoted(token) +
           ": the last two digits are the key code, and 00 is no key (0141 is Shift+A: flags 01, key 41)";
  }
  return "";
}

const char* const kCommandList =
    "the commands are 0000-00FF (the programs of the Exec lines), 0101-0105 (toggle Shift, CapsLock, Ctrl, Alt, "
    "Win), 0110 (accent off), 0111-0113 (accent 1-3), 011F (next accent), 0120 (next layout), 0121 (unload "
    "Tarvin) and 0200-02FF (Ornitap actions)";

// A code that the reader refused, at the start of `text` (not empty); empty when we cannot tell.
std::string WrongCode(std::u16string_view text) {
  const char16_t kind = text[0];
  const bool kindOk = kind == u'c' || kind == u'C' || kind == u'k' || kind == u'K' || kind == u'e' || kind == u'E';
  if (!kindOk) {
    const std::u16string_view token = text.substr(0, TokenEnd(text, 0));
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
    if (digits + n < text.size() && !IsBlank(text[digits + n]))
      return Quoted(token) + ": " + NotHexDigit(text[digits + n]);
    if (n == 0) return Quoted(token) + " has no hex digits: a code is a letter and four hex digits, such as c0061";
    return Quoted(token) + " has " + std::to_string(n) + " hex digit" + (n == 1 ? "" : "s") +
           ": a code has exactly four after its letter, " + Shown(text.substr(0, 1)) + std::string(4 - n, '0') +
           Shown(text.substr(digits, n)) + " for the value " + Shown(text.substr(digits, n));
  }
  uint16_t value = 0;
  for (size_t i = 0; i < 4; ++i) value = static_cast<uint16_t>(value << 4 | HexDigit(text[digits + i]));
  if ((kind == u'e' || kind == u'E') && !IsLayoutCommand(value)) {
    return Quoted(token) + ": " + Hex4(value) + " is no command; " + kCommandList;
  }
  return "";
}

// The column names of the reader's messages, in the order a Key line gives its codes.
struct CodeStep {
  int column;
  const char16_t* readerName;  // as in "Invalid <...> code definition"
  const char* name;            // as we say it
};
constexpr CodeStep kSteps[kColumns] = {
    {ColNormal, u"Normal", "normal"},
    {ColAccented, u"Accented", "accent 1"},
    {ColAccented2, u"Accented2", "accent 2"},
    {ColAccented3, u"Accented3", "accent 3"},
    {ColIcqNormal, u"ICQ Normal", "ICQ normal"},
    {ColIcqAccented, u"ICQ Accented", "ICQ accent 1"},
    {ColIcqAccented2, u"ICQ Accented2", "ICQ accent 2"},
    {ColIcqAccented3, u"ICQ Accented3", "ICQ accent 3"},
};

int AccentLevels(const KeyLayout& layout) {
  if (KeySetEmpty(layout.accentKeys)) return 0;
  if (KeySetEmpty(layout.accent2Keys)) return 1;
  return KeySetEmpty(layout.accent3Keys) ? 2 : 3;
}

std::string GroupNames(int group, int firstStep) {
  std::string names;
  for (int s = 0; s < group; ++s) names += std::string(s > 0 ? ", " : "") + kSteps[firstStep + s].name;
  return names;
}

std::u16string AccentKeyword(int level) {
  return level == 1 ? u"accentkey" : u"accentkey" + std::u16string(1, u'0' + level);
}
std::string AccentKeyName(int level) { return level == 1 ? "AccentKey" : "AccentKey" + std::to_string(level); }

// The line that last gave the accent level its keys, before line `before`.
int AccentLineNumber(const Lines& lines, size_t before, int level) {
  int number = 0;
  for (size_t i = 0; i < before; ++i) {
    if (lines[i].keyword == AccentKeyword(level) && !SkipBlanks(lines[i].value).empty()) number = lines[i].number;
  }
  return number;
}

// What happened to a Key line's codes: how many were read and where reading stopped.
struct CodeReplay {
  int group = 1;        // codes in the first group: normal and one per accent level
  int read = 0;         // codes read
  bool failed = false;  // a code was refused (at step `read`)
  std::u16string rest;  // the text from the refused code, or what was left after the last code
};

CodeReplay ReplayCodes(const KeyLayout& layout, const SourceLine& line) {
  CodeReplay replay;
  replay.group = 1 + AccentLevels(layout);
  const WChar* text = line.value.c_str();
  uint16_t word;
  if (!ReadHexWord(text, word)) return replay;
  for (int s = 0; s < 2 * replay.group; ++s) {
    if (s == replay.group && *text == 0) break;  // no ICQ group
    OutputKind kind;
    uint16_t value;
    const WChar* before = text;
    if (!ReadOutputCode(text, kind, value)) {
      replay.failed = true;
      replay.rest = std::u16string(SkipBlanks(before));
      return replay;
    }
    ++replay.read;
  }
  replay.rest = text;
  return replay;
}

int StepIndex(int read, int group) { return read < group ? read : kColumns / 2 + (read - group); }

std::string CodeHint(const KeyLayout& layout, const Lines& lines, size_t at, const std::u16string& message) {
  const SourceLine& line = lines[at];
  const CodeReplay replay = ReplayCodes(layout, line);
  if (!replay.failed) return "";
  const CodeStep& step = kSteps[StepIndex(replay.read, replay.group)];
  if (message != u"Invalid <" + std::u16string(step.readerName) + u"> code definition") return "";
  uint16_t word = 0;
  LineWord(line, word);
  const std::string where = KeyKeyword(KeyLevelOf(line.keyword)) + " " + Named(word);
  if (!replay.rest.empty()) {
    const std::string wrong = WrongCode(replay.rest);
    if (wrong.empty()) return "";
    return "the " + Ordinal(replay.read + 1) + " code of " + where + ", for " + step.name + ", is wrong: " + wrong;
  }
  if (replay.read == 0) {
    return where + " gives no code: after the scan word comes what the key gives, such as c0061 for the character a";
  }
  if (replay.read < replay.group) {
    const int level = replay.read;
    const int setLine = AccentLineNumber(lines, at, level);
    return AccentKeyName(level) + " is set" + (setLine > 0 ? " (line " + std::to_string(setLine) + ")" : "") +
           ", so each Key line gives " + std::to_string(replay.group) + " codes: " + GroupNames(replay.group, 0) +
           "; this one has " + std::to_string(replay.read) + ". Add the code for " + step.name +
           ", the key's code after the accent key (the normal code again where the "
           "accent leaves the key alone)";
  }
  return "this line has " + std::to_string(replay.read) + " codes; those from the " + Ordinal(replay.group + 1) +
         " on are for ICQ windows and must be as many as the first ones, " + std::to_string(replay.group) + " (" +
         GroupNames(replay.group, kColumns / 2) + "): add the " + step.name +
         " code, or remove the ICQ codes if ICQ windows type the same";
}

std::string TooManyCodesHint(const KeyLayout& layout, const SourceLine& line) {
  const CodeReplay replay = ReplayCodes(layout, line);
  if (replay.failed || replay.rest.empty() || replay.read != 2 * replay.group) return "";
  std::string hint;
  if (replay.group == 1) {
    hint = "with no AccentKey a Key line gives one code, and a second one for ICQ windows";
  } else {
    std::string sets;
    for (int level = 1; level < replay.group; ++level) sets += (level > 1 ? ", " : "") + AccentKeyName(level);
    hint = "with " + sets + " set a Key line gives " + std::to_string(replay.group) + " codes (" +
           GroupNames(replay.group, 0) + ") and as many again for ICQ windows";
  }
  hint += "; after them this line has " + Quoted(replay.rest);
  const std::u16string_view rest = replay.rest;
  const bool looksLikeCode = rest.size() >= 5 && WrongCode(rest).empty() && HexRun(rest, 1) == 4;
  if (!looksLikeCode) hint += " (a comment starts with ';')";
  return hint;
}

// The line the reader refused: among the lines with the error's number (a line cut at its length
// limit goes on with the same number), the first at which the reader, given the text up to its
// end, stops with the same message.
int FailingLine(const Lines& lines, const char* text, const AnsiDecoder& decoder, const LayoutError& error) {
  std::vector<char> upTo(kTextBufferBytes, 0);
  auto scratch = std::make_unique<KeyLayout>();
  auto again = std::make_unique<LayoutError>();
  for (size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].number != error.lineNumber) continue;
    std::fill(upTo.begin(), upTo.end(), 0);
    std::copy(text, text + lines[i].end, upTo.begin());
    if (!ReadLayoutText(error.fileName, upTo.data(), *scratch, *again, decoder) &&
        again->lineNumber == error.lineNumber && std::u16string(again->text) == error.text) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

std::string MissingLevelHint(const KeyLayout& layout, const Lines& lines, size_t at) {
  const SourceLine& line = lines[at];
  const int level = KeyLevelOf(line.keyword);
  uint16_t word = 0;
  if (!LineWord(line, word)) return "";
  const int key = FindKeyIndex(layout, word);
  const int defined = key < 0 ? 0 : layout.keys[key].pressLevels;
  const std::string keyword = KeyKeyword(level);
  const std::string self = keyword + " " + Named(word);
  // The earlier lines of this key were all read, so each of its levels has one line.
  int seen[kMaxPressLevels] = {};
  for (size_t i = 0; i < at; ++i) {
    uint16_t other;
    const int otherLevel = KeyLevelOf(lines[i].keyword);
    if (otherLevel >= 0 && LineWord(lines[i], other) && other == word && seen[otherLevel] == 0) {
      seen[otherLevel] = lines[i].number;
    }
  }
  if (defined > level) {
    if (seen[level] == 0) return "";
    std::string hint = self + " is defined twice: on line " + std::to_string(seen[level]) + " and again on line " +
                       std::to_string(line.number) + "; a key has one " + keyword + " line, so remove one of them";
    if (defined < kMaxPressLevels) {
      hint += ", or write this one as " + KeyKeyword(defined) + " if it is meant for " + std::to_string(defined + 1) +
              " quick presses";
    }
    return hint;
  }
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

std::string ExecHint(const KeyLayout& layout, const Lines& lines, const std::u16string& message) {
  for (int k = 0; k < layout.keyCount && k < kMaxKeys; ++k) {
    const KeyDef& key = layout.keys[k];
    const int levels = key.pressLevels < kMaxPressLevels ? key.pressLevels : kMaxPressLevels;
    // The reader's order: columns, then levels.
    for (int column = 0; column < kColumns; ++column) {
      for (int level = 0; level < levels; ++level) {
        const uint16_t id = key.values[level][column];
        if (key.kinds[level][column] != Command || id > kMaxExecId || FindExecIndex(layout, id) >= 0) continue;
        if (message != sim::FromUtf8("Exec ID " + Hex4(id) + " not found")) return "";
        int number = 0;
        for (const SourceLine& line : lines) {
          uint16_t word;
          if (KeyLevelOf(line.keyword) == level && LineWord(line, word) && word == key.scanWord) {
            number = line.number;
            break;
          }
        }
        std::string hint = "e" + Hex4(id) + " in " + KeyKeyword(level) + " " + Named(key.scanWord) +
                           (number > 0 ? " on line " + std::to_string(number) : std::string()) +
                           " starts the program of Exec ID " + Hex4(id) +
                           ", but no Exec line has that ID: add the line Exec " + Hex4(id) + " <program path>";
        if (layout.execCount == 0) return hint + "; the file has no Exec lines";
        hint += "; the Exec IDs there are";
        for (int e = 0; e < layout.execCount && e < kMaxExecs; ++e)
          hint += (e > 0 ? ", " : " ") + Hex4(layout.execs[e].id);
        return hint;
      }
    }
  }
  return "";
}

// Which word of a key set line (ShiftKey .. AccentKey3) the reader refused.
std::string KeySetHint(const SourceLine& line) {
  const WChar* text = line.value.c_str();
  while (IsBlank(*text)) ++text;
  for (int slot = 0; slot < kKeySetWords && *text != 0; ++slot) {
    const WChar* before = text;
    uint16_t word;
    if (!ReadHexWord(text, word) || KeyCode(word) == 0) {
      const std::string wrong = WrongScanWord(before);
      return wrong.empty() ? "" : "the " + Ordinal(slot + 1) + " key: " + wrong;
    }
  }
  return "";
}

bool IsKeySetKeyword(const std::u16string& keyword) {
  for (const ModifierRoleInfo& role : kModifierRoles) {
    if (keyword == role.keyword) return true;
  }
  return keyword == u"accentkey" || keyword == u"accentkey2" || keyword == u"accentkey3";
}

bool EndsWith(const std::u16string& text, std::u16string_view tail) {
  return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

std::vector<std::string> HintsFor(const KeyLayout& layout, const LayoutError& error, const char* text,
                                  const AnsiDecoder& decoder) {
  if (error.box != ReaderErrorBox) return {};
  const std::u16string message = error.text;
  const Lines lines = ReadLines(text, decoder);
  if (message.rfind(u"Exec ID ", 0) == 0 && EndsWith(message, u" not found")) {
    const std::string hint = ExecHint(layout, lines, message);
    return hint.empty() ? std::vector<std::string>{} : std::vector<std::string>{hint};
  }
  const int at = FailingLine(lines, text, decoder, error);
  if (at < 0) return {};
  const SourceLine& line = lines[at];
  std::string hint;
  if (KeyLevelOf(line.keyword) >= 0) {
    if (message.rfind(u"Missing Key", 0) == 0) {
      hint = MissingLevelHint(layout, lines, at);
    } else if (message == u"Too many code definitions") {
      hint = TooManyCodesHint(layout, line);
    } else if (message == u"Invalid scan code in Key parameter") {
      hint = WrongScanWord(line.value);
    } else if (message.rfind(u"Invalid <", 0) == 0) {
      hint = CodeHint(layout, lines, at, message);
    }
  } else if (EndsWith(message, u" should be specified before any KeyX definition")) {
    for (int i = 0; i < at; ++i) {
      if (KeyLevelOf(lines[i].keyword) < 0) continue;
      hint = "the first Key line is line " + std::to_string(lines[i].number) +
             "; the accent keys decide how many codes each Key line gives, so move this line above it";
      break;
    }
  } else if (IsKeySetKeyword(line.keyword) && message.rfind(u"Invalid ", 0) == 0 && EndsWith(message, u" parameter")) {
    hint = KeySetHint(line);
  }
  if (hint.empty()) return {};
  return {hint};
}
