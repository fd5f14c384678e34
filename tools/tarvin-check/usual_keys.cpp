/*
 * Lists the usual keys that have no Key line for the given flags, joining runs of letters or
 * digits. Letters and digits come first in code order, so a run is found by comparing neighbouring
 * codes.
 */
#include "tools/tarvin-check/usual_keys.h"

#include <vector>

#include "tools/common/key_names.h"

namespace {

std::vector<uint8_t> UsualKeyCodes() {
  std::vector<uint8_t> codes;
  for (uint8_t c = 'A'; c <= 'Z'; ++c) codes.push_back(c);
  for (uint8_t c = '0'; c <= '9'; ++c) codes.push_back(c);
  for (uint8_t c : {0xC0, 0xBD, 0xBB, 0xDB, 0xDD, 0xDC, 0xBA, 0xDE, 0xBC, 0xBE, 0xBF, 0x20, 0x0D, 0x08, 0x09, 0x25,
                    0x26, 0x27, 0x28}) {
    codes.push_back(c);
  }
  return codes;
}

bool Alphanumeric(uint8_t code) { return (code >= 'A' && code <= 'Z') || (code >= '0' && code <= '9'); }

}  // namespace

std::string UnmappedUsualKeys(const KeyLayout& layout, uint16_t flags) {
  const std::vector<uint8_t> codes = UsualKeyCodes();
  std::vector<bool> unmapped(codes.size());
  for (size_t i = 0; i < codes.size(); ++i)
    unmapped[i] = FindKeyIndex(layout, static_cast<uint16_t>(flags | codes[i])) < 0;
  std::string out;
  const auto add = [&out](const std::string& name) { out += (out.empty() ? "" : " ") + name; };
  for (size_t i = 0; i < codes.size(); ++i) {
    if (!unmapped[i]) continue;
    size_t end = i;  // a run of letters or digits in a row
    // Only a letter or digit starts a run, and each step needs the next code to be one higher, so
    // 'Z' and '0' never join. Only three or more become a range: missing A, B and C give "A-C",
    // while missing A and B alone give "A B".
    while (Alphanumeric(codes[i]) && end + 1 < codes.size() && unmapped[end + 1] && codes[end + 1] == codes[end] + 1) {
      ++end;
    }
    if (end >= i + 2) {
      add(tools_common::KeyCodeName(codes[i]) + "-" + tools_common::KeyCodeName(codes[end]));
      i = end;
    } else {
      add(tools_common::KeyCodeName(codes[i]));
    }
  }
  return out.empty() ? "none" : out;
}
