// The installer's language file: blocks of "key value" lines, one block a language, read from the
// file's UTF-16 text (the characters after its byte-order mark) through the ANSI code page.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "desktopsetup/code_page.h"

// One entry of the chosen language.
struct TLngRec {
  std::string Key;    // trimmed and lower-cased
  std::string Value;  // trimmed
};
using TLngTable = std::vector<TLngRec>;

// Removes every character with a code from 0 to 32 at both ends.
std::string Trim(std::string_view text);
std::string LowerCase(const CodePage& codePage, std::string_view text);

// The text's lines in order: converted, trimmed, empty ones dropped. Lines end at CR.
std::vector<std::string> ReadLngLines(const CodePage& codePage, std::u16string_view text);
// A line that opens a block: "language " (any case) and the language's name.
bool IsLngHeader(const CodePage& codePage, std::string_view line);
// The languages in block order, as the language dialog lists them: entry i is block i.
std::vector<std::string> LngLanguages(const CodePage& codePage, std::u16string_view text);
// Appends the entries of block `index` (-1: the lines before the first header) in file order.
void LoadLng(TLngTable& table, const CodePage& codePage, std::u16string_view text, int index);
// The value of the first entry with that key (compared after LowerCase and Trim); "" when none.
std::string GetLng(const TLngTable& table, const CodePage& codePage, std::string_view key);
