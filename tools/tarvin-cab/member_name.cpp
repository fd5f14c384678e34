/*
 * Builds cabinet member names from a file's own name and its number, and reads the number back.
 * The installer matches members by that three-digit extension alone.
 */
#include "tools/tarvin-cab/member_name.h"

#include <cctype>
#include <stdexcept>

namespace cecab {

namespace {

bool IsShortNameChar(char c) {
  const auto u = static_cast<unsigned char>(c);
  if (std::isalnum(u)) return true;
  switch (c) {
    case '!':
    case '#':
    case '$':
    case '%':
    case '&':
    case '\'':
    case '(':
    case ')':
    case '-':
    case '@':
    case '^':
    case '_':
    case '`':
    case '{':
    case '}':
    case '~': return true;
    default: return false;
  }
}

}  // namespace

std::string MemberName(const std::string& sourceName, uint16_t number) {
  if (number > 999)
    throw std::invalid_argument("member number " + std::to_string(number) + " has more than three digits");
  const size_t dot = sourceName.rfind('.');
  // With no dot, or only a leading one as in ".profile", the whole name is the base.
  const std::string base = sourceName.substr(0, dot == std::string::npos || dot == 0 ? sourceName.size() : dot);
  // As short names do: blanks and dots go, other characters a short name cannot hold become '_'.
  std::string stem;
  bool changed = false;
  for (char c : base) {
    if (c == ' ' || c == '.') {
      changed = true;
    } else if (IsShortNameChar(c) && static_cast<unsigned char>(c) < 0x80) {
      stem += c;
    } else {
      stem += '_';
      changed = true;
    }
  }
  // Example: "Simple Sample.TVL" as number 5 loses its space, so SIMPLESAMPLE is cut to SIMPLE~1,
  // giving SIMPLE~1.005.
  if (changed || stem.size() > 8) {
    for (char& c : stem) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (stem.size() > 6) stem.resize(6);
    stem += "~1";
  }
  if (stem.size() < 8) stem.insert(0, 8 - stem.size(), '0');
  char extension[5];
  std::snprintf(extension, sizeof extension, ".%03u", static_cast<unsigned>(number));
  return stem + extension;
}

int MemberNumber(const std::string& memberName) {
  const size_t dot = memberName.rfind('.');
  // Exactly three digits must follow the last dot, so "A.01" and "A.0001" both give -1.
  if (dot == std::string::npos || memberName.size() - dot != 4) return -1;
  int number = 0;
  for (size_t i = dot + 1; i < memberName.size(); ++i) {
    if (memberName[i] < '0' || memberName[i] > '9') return -1;
    number = number * 10 + (memberName[i] - '0');
  }
  return number;
}

}  // namespace cecab
