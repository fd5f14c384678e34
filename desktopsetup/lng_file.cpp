#include "desktopsetup/lng_file.h"

namespace {

constexpr char16_t kWideCr = u'\r';
constexpr std::string_view kHeaderWord = "language ";

bool IsTrimmed(char c) { return static_cast<unsigned char>(c) <= 32; }

// The line is already trimmed, so a blank inside it is the key's end.
bool HoldsBlank(std::string_view line) { return line.find(' ') != std::string_view::npos; }

std::string NormalKey(const CodePage& codePage, std::string_view key) { return Trim(LowerCase(codePage, key)); }

// One line of the file in the code page. The conversion goes character by character, so splitting
// the UTF-16 text at CR first gives the same lines as converting the whole text and splitting the
// result, in one pass. A code page that turned some other character into a CR byte would split a
// line where the file has none; that byte becomes the default character instead.
std::string ConvertLine(const CodePage& codePage, std::u16string_view wide) {
  std::string line = codePage.toAnsi(wide);
  for (char& c : line)
    if (c == '\r') c = '?';
  return Trim(line);
}

}  // namespace

std::string Trim(std::string_view text) {
  size_t begin = 0;
  size_t end = text.size();
  while (begin < end && IsTrimmed(text[begin])) ++begin;
  while (end > begin && IsTrimmed(text[end - 1])) --end;
  return std::string(text.substr(begin, end - begin));
}

std::string LowerCase(const CodePage& codePage, std::string_view text) { return codePage.lower(text); }

std::vector<std::string> ReadLngLines(const CodePage& codePage, std::u16string_view text) {
  std::vector<std::string> lines;
  while (!text.empty()) {
    const size_t cr = text.find(kWideCr);
    const std::u16string_view piece = text.substr(0, cr);
    text.remove_prefix(cr == std::u16string_view::npos ? text.size() : cr + 1);
    std::string line = ConvertLine(codePage, piece);
    if (!line.empty()) lines.push_back(std::move(line));
  }
  return lines;
}

bool IsLngHeader(const CodePage& codePage, std::string_view line) {
  return LowerCase(codePage, line).starts_with(kHeaderWord) && line.size() >= kHeaderWord.size();
}

std::vector<std::string> LngLanguages(const CodePage& codePage, std::u16string_view text) {
  std::vector<std::string> languages;
  for (const std::string& line : ReadLngLines(codePage, text))
    if (IsLngHeader(codePage, line)) languages.push_back(Trim(std::string_view(line).substr(kHeaderWord.size())));
  return languages;
}

void LoadLng(TLngTable& table, const CodePage& codePage, std::u16string_view text, int index) {
  int block = -1;
  for (const std::string& line : ReadLngLines(codePage, text)) {
    if (IsLngHeader(codePage, line)) ++block;
    if (block != index || !HoldsBlank(line)) continue;
    const size_t blank = line.find(' ');
    const std::string_view whole(line);
    table.push_back(TLngRec{NormalKey(codePage, whole.substr(0, blank)), Trim(whole.substr(blank + 1))});
  }
}

std::string GetLng(const TLngTable& table, const CodePage& codePage, std::string_view key) {
  const std::string wanted = NormalKey(codePage, key);
  for (const TLngRec& rec : table)
    if (rec.Key == wanted) return rec.Value;
  return std::string();
}
