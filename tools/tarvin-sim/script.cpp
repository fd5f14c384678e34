/*
 * Turns the text of a simulator script into a list of Command values, one for each line that has
 * any tokens. ParseScript cuts the text at each newline, and Tokenize splits a line into bare
 * words and quoted strings. ParseLine then matches the first word, in any case, against the
 * command names, and checks and converts the arguments into the Command's fields. Small helpers
 * read four-digit hex key words and decimal numbers. Parsing stops at the first bad line, and the
 * error carries its 1-based line number and a message that shows the expected usage or the
 * offending word.
 */
#include "tools/tarvin-sim/script.h"

#include <cctype>

#include "platform/shell.h"
#include "platform/sim/device.h"
#include "tools/common/key_names.h"

namespace tarvin_sim {

namespace {

// A word or quoted string from one line. The quoted flag lets commands demand their text in quotes
// and refuse quoted keywords such as "on".
struct Token {
  std::string text;
  bool quoted = false;
};

// Newline is not listed because ParseScript already cuts lines at it. Carriage return counts as
// blank, so a line ending in CR LF tokenizes like one ending in LF.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v'; }

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Splits a line into words and quoted strings. A word starting with # begins a comment.
bool Tokenize(const std::string& line, std::vector<Token>& tokens, std::string& problem) {
  size_t i = 0;
  while (i < line.size()) {
    if (IsBlank(line[i])) {
      ++i;
      continue;
    }
    // A # only starts a comment where a token would start; inside a bare word such as a#b it is
    // kept as text.
    if (line[i] == '#') break;
    Token token;
    if (line[i] == '"') {
      token.quoted = true;
      ++i;
      bool closed = false;
      while (i < line.size()) {
        char c = line[i++];
        if (c == '"') {
          closed = true;
          break;
        }
        if (c != '\\') {
          token.text += c;
          continue;
        }
        // A backslash as the last character leaves closed false, so it is reported as a missing
        // closing quote.
        if (i == line.size()) break;
        switch (line[i++]) {
          case '"': token.text += '"'; break;
          case '\\': token.text += '\\'; break;
          case 'r': token.text += '\r'; break;
          case 'n': token.text += '\n'; break;
          default: problem = std::string("unknown escape \\") + line[i - 1] + " in a quoted string"; return false;
        }
      }
      if (!closed) {
        problem = "a quoted string has no closing quote";
        return false;
      }
      // Rejects a closing quote glued to more text, as in "a"b, instead of starting a new token
      // there.
      if (i < line.size() && !IsBlank(line[i])) {
        problem = "a quoted string must be followed by a blank";
        return false;
      }
    } else {
      while (i < line.size() && !IsBlank(line[i])) token.text += line[i++];
    }
    tokens.push_back(std::move(token));
  }
  return true;
}

bool ParseWord(const Token& t, uint32_t& out) {
  // Accepts exactly four hex digits in either case. For example, 0141 gives 0, then 1, then
  // 1*16+4=20, then 20*16+1=321 (0x141). Quoted tokens never count as numbers.
  if (t.quoted || t.text.size() != 4) return false;
  out = 0;
  for (char c : t.text) {
    if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
    const int digit = c <= '9' ? c - '0' : std::tolower(static_cast<unsigned char>(c)) - 'a' + 10;
    out = out * 16 + static_cast<uint32_t>(digit);
  }
  return true;
}

bool ParseDecimal(const Token& t, uint32_t& out) {
  // At most ten digits, so the sum always fits in 64 bits. A ten-digit value above UINT32_MAX,
  // such as 4294967296, is then refused by the check below.
  if (t.quoted || t.text.empty() || t.text.size() > 10) return false;
  uint64_t v = 0;
  for (char c : t.text) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + static_cast<uint64_t>(c - '0');
  }
  if (v > UINT32_MAX) return false;
  out = static_cast<uint32_t>(v);
  return true;
}

// Fills cmd from the tokens of one line; t is never empty because ParseScript skips lines without
// tokens. On failure, problem holds the message and cmd may be half filled.
bool ParseLine(const std::vector<Token>& t, Command& cmd, std::string& problem) {
  const std::string name = Lower(t[0].text);
  const size_t args = t.size() - 1;
  // Sets the usage message when the argument count, not counting the command word, falls outside
  // low..high.
  auto expectArgs = [&](size_t low, size_t high, const char* usage) {
    if (args >= low && args <= high) return true;
    problem = std::string("usage: ") + usage;
    return false;
  };
  if (t[0].quoted) {
    problem = "a line must start with a command";
    return false;
  }
  if (name == "press") {
    cmd.kind = CommandKind::Press;
    if (!expectArgs(1, 1, "press WORD")) return false;
    uint16_t word = 0;
    // A four-hex-digit word is tried first, and only a token that is not one is read as a key
    // name, so 0041 is always taken as a hex word. A hex word needs a nonzero low byte: 0100 is
    // refused while 0141 passes.
    if (ParseWord(t[1], cmd.number)) {
      if ((cmd.number & 0xFF) == 0) {
        problem = "press needs a key word with a key code (its low byte is 00)";
        return false;
      }
    } else if (!t[1].quoted && tools_common::ParseKeyWord(t[1].text, &word)) {
      cmd.number = word;
    } else {
      problem = "press needs a key word of four hex digits or a key name such as Shift+A, not \"" + t[1].text + "\"";
      return false;
    }
    return true;
  }
  if (name == "type" || name == "expect") {
    cmd.kind = name == "type" ? CommandKind::Type : CommandKind::Expect;
    if (!expectArgs(1, 1, name == "type" ? "type \"TEXT\"" : "expect \"TEXT\"")) return false;
    if (!t[1].quoted) {
      problem = name + " needs the text in double quotes";
      return false;
    }
    cmd.text = sim::FromUtf8(t[1].text);
    // Bytes that are no UTF-8 would come out as U+FFFD: a character nobody wrote.
    if (sim::ToUtf8(cmd.text) != t[1].text) {
      problem = name + " needs its text in UTF-8";
      return false;
    }
    return true;
  }
  if (name == "wait") {
    cmd.kind = CommandKind::Wait;
    if (!expectArgs(1, 1, "wait MS")) return false;
    if (!ParseDecimal(t[1], cmd.number)) {
      problem = "wait needs a decimal count of milliseconds, not \"" + t[1].text + "\"";
      return false;
    }
    return true;
  }
  if (name == "foreground") {
    cmd.kind = CommandKind::Foreground;
    if (!expectArgs(2, 2, "foreground \"CLASS\" \"TITLE\"")) return false;
    if (!t[1].quoted || !t[2].quoted) {
      problem = "foreground needs the class and the title in double quotes";
      return false;
    }
    cmd.className = sim::FromUtf8(t[1].text);
    cmd.title = sim::FromUtf8(t[2].text);
    return true;
  }
  if (name == "capslock") {
    cmd.kind = CommandKind::CapsLock;
    if (!expectArgs(1, 1, "capslock on|off")) return false;
    const std::string v = Lower(t[1].text);
    if (t[1].quoted || (v != "on" && v != "off")) {
      problem = "capslock needs on or off, not \"" + t[1].text + "\"";
      return false;
    }
    cmd.on = v == "on";
    return true;
  }
  if (name == "post") {
    cmd.kind = CommandKind::Post;
    if (!expectArgs(1, 2, "post MSG [WPARAM]")) return false;
    if (!ParseDecimal(t[1], cmd.number)) {
      problem = "post needs a decimal message number, not \"" + t[1].text + "\"";
      return false;
    }
    if (args == 2 && !ParseDecimal(t[2], cmd.wParam)) {
      problem = "post needs a decimal wParam, not \"" + t[2].text + "\"";
      return false;
    }
    return true;
  }
  // With a title this branch handles hotkeys, and more than one argument fails the usage check.
  // With no argument, hotkeys falls through to the bare commands below, which accept it alone.
  if (name == "hotkeys" && args >= 1) {
    cmd.kind = CommandKind::HotKeys;
    if (!expectArgs(0, 1, "hotkeys [\"TITLE\"]")) return false;
    if (!t[1].quoted) {
      problem = "hotkeys needs the window's title in double quotes";
      return false;
    }
    cmd.title = sim::FromUtf8(t[1].text);
    cmd.hasTitle = true;
    return true;
  }
  if (name == "run") {
    cmd.kind = CommandKind::Run;
    if (!expectArgs(1, 1, "run NAME")) return false;
    // Quoted names are allowed here too, so a quoted empty string is what the empty() test
    // catches. Any slash or backslash is refused.
    if (t[1].text.empty() || t[1].text.find_first_of("\\/") != std::string::npos) {
      problem = "run needs the file name of a program in the program folder, not \"" + t[1].text + "\"";
      return false;
    }
    cmd.text = sim::FromUtf8(t[1].text);
    return true;
  }
  if (name == "lock" || name == "deny" || name == "unlock") {
    cmd.kind = name == "lock" ? CommandKind::Lock : name == "deny" ? CommandKind::Deny : CommandKind::Unlock;
    if (!expectArgs(1, 1, (name + " \"FILE\"").c_str())) return false;
    if (!t[1].quoted) {
      problem = name + " needs the file in double quotes";
      return false;
    }
    cmd.text = sim::FromUtf8(t[1].text);
    // A device path, or the name of a file in the program folder.
    const bool devicePath = !cmd.text.empty() && cmd.text[0] == u'\\';
    // A text that starts with a backslash may hold further separators, while any other name may
    // hold none, so sub/file is refused.
    if (cmd.text.empty() || (!devicePath && cmd.text.find_first_of(u"\\/") != std::u16string::npos)) {
      problem = name + " needs a device path or the name of a file in the program folder, not \"" + t[1].text + "\"";
      return false;
    }
    return true;
  }
  // The commands that act on a window by its title, most with a control id.
  const struct {
    const char* name;
    CommandKind kind;
    size_t args;
    const char* usage;
  } windowCommands[] = {
      {"click", CommandKind::Click, 2, "click \"TITLE\" ID"},
      {"choose", CommandKind::Choose, 3, "choose \"TITLE\" ID DATA"},
      {"edit", CommandKind::Edit, 3, "edit \"TITLE\" ID \"TEXT\""},
      {"menu", CommandKind::Menu, 2, "menu \"TITLE\" ID"},
      {"show", CommandKind::Show, 1, "show \"TITLE\""},
  };
  // Each entry's args is an exact count. The title is always t[1], the id is t[2] when there are
  // at least two arguments, and t[3] is the item data for choose and the new text for edit.
  for (const auto& c : windowCommands) {
    if (name != c.name) continue;
    cmd.kind = c.kind;
    if (!expectArgs(c.args, c.args, c.usage)) return false;
    if (!t[1].quoted) {
      problem = name + " needs the window's title in double quotes";
      return false;
    }
    cmd.title = sim::FromUtf8(t[1].text);
    // The id is limited to 16 bits, so 65536 fails even though ParseDecimal accepts it.
    if (c.args >= 2 && (!ParseDecimal(t[2], cmd.number) || cmd.number > 0xFFFF)) {
      problem = name + " needs a decimal id from 0 to 65535, not \"" + t[2].text + "\"";
      return false;
    }
    if (c.kind == CommandKind::Choose && !ParseDecimal(t[3], cmd.wParam)) {
      problem = "choose needs decimal item data, not \"" + t[3].text + "\"";
      return false;
    }
    if (c.kind == CommandKind::Edit) {
      if (!t[3].quoted) {
        problem = "edit needs the new text in double quotes";
        return false;
      }
      cmd.text = sim::FromUtf8(t[3].text);
    }
    return true;
  }
  const struct {
    const char* name;
    CommandKind kind;
  } bareCommands[] = {{"start", CommandKind::Start},
                      {"ornitap", CommandKind::Ornitap},
                      {"hotkeys", CommandKind::HotKeys},
                      {"install", CommandKind::Install},
                      {"uninstall", CommandKind::Uninstall}};
  // These take nothing after the name, so "start x" is an error.
  for (const auto& c : bareCommands) {
    if (name != c.name) continue;
    cmd.kind = c.kind;
    if (args == 0) return true;
    problem = name + " takes no arguments";
    return false;
  }
  if (name == "tray") {
    cmd.kind = CommandKind::Tray;
    if (!expectArgs(1, 1, "tray about|next|settings|unload|none")) return false;
    const std::string v = Lower(t[1].text);
    const struct {
      const char* name;
      TrayItem item;
    } items[] = {{"about", TrayItem::About},
                 {"next", TrayItem::Next},
                 {"settings", TrayItem::Settings},
                 {"unload", TrayItem::Unload},
                 {"none", TrayItem::None}};
    for (const auto& i : items) {
      // Quoted words are refused even when their text matches a tray item.
      if (!t[1].quoted && v == i.name) {
        cmd.item = i.item;
        return true;
      }
    }
    problem = "tray needs about, next, settings, unload or none, not \"" + t[1].text + "\"";
    return false;
  }
  if (name == "answer") {
    cmd.kind = CommandKind::Answer;
    if (!expectArgs(1, 2, "answer ok|cancel|yes|no [MS]")) return false;
    const std::string v = Lower(t[1].text);
    const struct {
      const char* name;
      int button;
    } buttons[] = {{"ok", plat::kIdOk}, {"cancel", plat::kIdCancel}, {"yes", plat::kIdYes}, {"no", plat::kIdNo}};
    for (const auto& b : buttons) {
      // When no name matches, button keeps the value it started with in ParseScript's fresh
      // Command, and the check below reports that case.
      if (!t[1].quoted && v == b.name) cmd.button = b.button;
    }
    if (cmd.button == 0) {
      problem = "answer needs ok, cancel, yes or no, not \"" + t[1].text + "\"";
      return false;
    }
    // The optional second argument is a count of milliseconds, stored in number.
    if (args == 2 && !ParseDecimal(t[2], cmd.number)) {
      problem = "answer needs a decimal count of milliseconds, not \"" + t[2].text + "\"";
      return false;
    }
    return true;
  }
  // Shows the command as written, not the lowercased name.
  problem = "unknown command \"" + t[0].text + "\"";
  return false;
}

}  // namespace

bool ParseScript(const std::string& text, std::vector<Command>& commands, ScriptError& error) {
  // The list is emptied first, so on failure it holds only the lines parsed before the bad one.
  commands.clear();
  int lineNumber = 0;
  size_t start = 0;
  while (start < text.size()) {
    // A final line without a newline ends at the end of the text. A trailing newline adds no empty
    // extra line, because start then equals the size and the loop stops.
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(start, end - start);
    start = end + 1;
    ++lineNumber;
    std::vector<Token> tokens;
    std::string problem;
    if (!Tokenize(line, tokens, problem)) {
      error = {lineNumber, problem};
      return false;
    }
    // Blank and comment-only lines still count toward lineNumber but yield no command.
    if (tokens.empty()) continue;
    // Each line starts from a fresh value-initialized Command, so no field carries over from the
    // previous line.
    Command cmd{};
    cmd.line = lineNumber;
    if (!ParseLine(tokens, cmd, problem)) {
      error = {lineNumber, problem};
      return false;
    }
    commands.push_back(std::move(cmd));
  }
  return true;
}

}  // namespace tarvin_sim
