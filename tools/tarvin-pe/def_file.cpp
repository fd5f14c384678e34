/*
 * Parses module-definition text one line at a time. Text after ';' is dropped, the rest is split
 * on whitespace, and keywords match in any case. LIBRARY sets the library once; EXPORTS starts the
 * name lines that follow. LoadDefFiles reads each path whole and parses it. Across files it
 * refuses a library named twice (ignoring case) or a name listed twice.
 */
#include "tools/tarvin-pe/def_file.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <set>
#include <sstream>

namespace tarvin_pe {

namespace {

// A C name is letters, digits and underscores, not starting with a digit.
bool IsIdentifier(std::string_view s) {
  if (s.empty() || std::isdigit(static_cast<unsigned char>(s[0]))) return false;
  return std::all_of(s.begin(), s.end(),
                     [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; });
}

// A library's file name goes into the image as it is; keep it to plain file-name characters.
bool IsLibraryName(std::string_view s) {
  if (s.empty() || s.size() > 200) return false;
  return std::all_of(s.begin(), s.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.' || c == '-';
  });
}

// Case-insensitive equality, so "exports" and "Exports" both match "EXPORTS".
bool SameWord(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
         });
}

// Splits on runs of whitespace and never yields an empty word: "  keybd_event   @42" gives two
// words.
std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> words;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
    size_t start = i;
    while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) ++i;
    if (i > start) words.push_back(line.substr(start, i - start));
  }
  return words;
}

// '@' followed by one to five digits: "@42" passes, while "@" and "@123456" fail.
bool IsOrdinal(std::string_view w) {
  return w.size() > 1 && w.size() <= 6 && w[0] == '@' &&
         std::all_of(w.begin() + 1, w.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
}

}  // namespace

bool ParseDef(std::string_view text, DefFile& def, std::string& error) {
  def = DefFile{};
  bool inExports = false;
  std::set<std::string, std::less<>> seen;
  size_t lineNumber = 0;
  size_t pos = 0;
  // The `<=` lets a last line without a newline, or empty text, still be read. When the text ends
  // in '\n', a final empty line is read, and the break below then ends the loop.
  while (pos <= text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    pos = end + 1;
    ++lineNumber;
    if (size_t semi = line.find(';'); semi != std::string_view::npos) line = line.substr(0, semi);
    std::vector<std::string_view> words = Words(line);
    auto fail = [&](const std::string& what) {
      error = "line " + std::to_string(lineNumber) + ": " + what;
      return false;
    };
    if (words.empty()) continue;
    if (SameWord(words[0], "LIBRARY")) {
      if (!def.library.empty()) return fail("a second LIBRARY line");
      if (words.size() != 2) return fail("LIBRARY takes one file name");
      std::string_view name = words[1];
      // Surrounding quotes are stripped before the check, but the message shows the word as
      // written.
      if (name.size() >= 2 && name.front() == '"' && name.back() == '"') name = name.substr(1, name.size() - 2);
      if (!IsLibraryName(name)) return fail("bad library name '" + std::string(words[1]) + "'");
      def.library = std::string(name);
      // Name lines after a LIBRARY line that follows EXPORTS need a new EXPORTS line.
      inExports = false;
    } else if (SameWord(words[0], "EXPORTS")) {
      if (words.size() != 1) return fail("EXPORTS stands on a line of its own");
      inExports = true;
    } else if (!inExports) {
      return fail("'" + std::string(words[0]) + "' is no LIBRARY or EXPORTS line");
    } else {
      if (!IsIdentifier(words[0])) return fail("'" + std::string(words[0]) + "' is not a C name");
      // An ordinal is checked but not stored.
      if (words.size() > 2 || (words.size() == 2 && !IsOrdinal(words[1])))
        return fail("after the name " + std::string(words[0]) + " only an ordinal @N may follow");
      if (!seen.insert(std::string(words[0])).second) return fail(std::string(words[0]) + " is listed twice");
      def.names.emplace_back(words[0]);
    }
    if (end == text.size()) break;
  }
  if (def.library.empty()) {
    error = "no LIBRARY line";
    return false;
  }
  return true;
}

bool LoadDefFiles(const std::vector<std::string>& paths, std::vector<DefFile>& defs, std::string& error) {
  defs.clear();
  std::set<std::string> libraries;
  std::set<std::string> names;
  for (const std::string& path : paths) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
      error = path + ": cannot read";
      return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    DefFile def;
    std::string problem;
    if (!ParseDef(text.str(), def, problem)) {
      error = path + ": " + problem;
      return false;
    }
    std::string lower = def.library;
    // Lowercased so that two files naming the same library in different case clash; export names
    // are compared exactly.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    if (!libraries.insert(lower).second) {
      error = path + ": library " + def.library + " is already named by another .def file";
      return false;
    }
    for (const std::string& name : def.names) {
      if (!names.insert(name).second) {
        error = path + ": " + name + " is also exported by another .def file";
        return false;
      }
    }
    defs.push_back(std::move(def));
  }
  return true;
}

}  // namespace tarvin_pe
