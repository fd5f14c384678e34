/*
 * Warns when a layout file's bytes look saved in an encoding the device cannot read.
 * EncodingWarnings first checks for a UTF-16 byte-order mark, and that check ends the work. Only
 * when SingleByteCodePage has judged the page single-byte by probing the converter does it go on:
 * it looks for a UTF-8 mark or for well-formed multi-byte UTF-8, using ScanUtf8. For well-formed
 * text, Unmappable round-trips each non-ASCII character through the converter to list the ones the
 * page lacks.
 */
#include "tools/tarvin-check/file_encoding.h"

#include <cstdio>

using sim::WChar;

namespace {

// Result of ScanUtf8. The scan stops at the first malformed sequence, so multiByte counts only the
// sequences before it.
struct Utf8Scan {
  bool valid = true;     // every byte belongs to a well-formed sequence
  size_t multiByte = 0;  // sequences of two to four bytes
};

// Well-formed UTF-8: no overlong forms, no surrogates, nothing past U+10FFFF.
Utf8Scan ScanUtf8(const std::string& bytes) {
  Utf8Scan scan;
  size_t i = 0;
  while (i < bytes.size()) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    if (b < 0x80) {
      ++i;
      continue;
    }
    size_t length = 0;
    // Some lead bytes narrow the second byte's range. E0 needs A0 or more, which rules out
    // overlong forms, and ED allows at most 9F, which rules out surrogates. F0 needs 90 or more,
    // and F4 allows at most 8F, which keeps the value at or below U+10FFFF.
    unsigned char low = 0x80, high = 0xBF;  // bounds of the second byte
    // Any other lead, such as 80..C1 or F5..FF, leaves length at 0 and fails the check below.
    if (b >= 0xC2 && b <= 0xDF) {
      length = 2;
    } else if (b >= 0xE0 && b <= 0xEF) {
      length = 3;
      if (b == 0xE0) low = 0xA0;
      if (b == 0xED) high = 0x9F;
    } else if (b >= 0xF0 && b <= 0xF4) {
      length = 4;
      if (b == 0xF0) low = 0x90;
      if (b == 0xF4) high = 0x8F;
    }
    // A sequence cut off by the end of the text fails here, before any of its bytes past the end
    // are read.
    bool ok = length != 0 && i + length <= bytes.size();
    for (size_t k = 1; ok && k < length; ++k) {
      const auto c = static_cast<unsigned char>(bytes[i + k]);
      ok = k == 1 ? (c >= low && c <= high) : (c >= 0x80 && c <= 0xBF);
    }
    if (!ok) {
      scan.valid = false;
      return scan;
    }
    // For example, C3 A9 counts one sequence and moves i on by 2.
    ++scan.multiByte;
    i += length;
  }
  return scan;
}

// The characters of UTF-8 text that the code page has no byte for, each once, at most `limit`.
std::u16string Unmappable(const std::string& utf8, sim::CodePageConverter& converter, size_t limit) {
  // Each UTF-16 unit of the converted text is tested on its own.
  const std::u16string wide = sim::FromUtf8(utf8);
  std::u16string missing;
  for (char16_t c : wide) {
    // ASCII is taken as present in every code page, and the find keeps each missing character to
    // one entry.
    if (c < 0x80 || missing.find(c) != std::u16string::npos) continue;
    const WChar one[2] = {c, 0};
    char bytes[8];
    WChar back[4];
    // A character counts as present only if it converts to bytes and those bytes convert back to
    // exactly that one character. A substitute that comes back as another character, or as more
    // than one, counts as missing.
    if (!converter.WideToAnsi(one, bytes, sizeof bytes) || !converter.AnsiToWide(bytes, back, 4) || back[0] != c ||
        back[1] != 0) {
      missing += c;
      // missing is never empty at this point, so a limit of 0 never stops the loop.
      if (missing.size() == limit) break;
    }
  }
  return missing;
}

}  // namespace

// Pairs each high byte 0x80..0xFF with two trail bytes. If a pair fails to convert, or decodes to
// fewer than two characters, the high byte joined its trail, and the page counts as double-byte.
bool SingleByteCodePage(sim::CodePageConverter& converter) {
  // A lead byte of a double-byte code page joins the byte after it into one character.
  for (int b = 0x80; b <= 0xFF; ++b) {
    // One trail pairing with b into a single character is enough to return false.
    for (char trail : {'\x41', '\xA1'}) {
      const char pair[3] = {static_cast<char>(b), trail, 0};
      WChar wide[4];
      if (!converter.AnsiToWide(pair, wide, 4) || wide[0] == 0 || wide[1] == 0) return false;
    }
  }
  return true;
}

std::vector<std::string> EncodingWarnings(const std::string& fileBytes, uint32_t codePage, bool singleByte,
                                          sim::CodePageConverter& converter) {
  // The device reads up to the first zero byte and no further.
  const std::string bytes = fileBytes.substr(0, fileBytes.find('\0'));
  // Names the code page in the messages.
  const std::string page = "code page " + std::to_string(codePage);
  std::vector<std::string> warnings;
  // A UTF-16 mark in either byte order yields this single warning and nothing more.
  if (fileBytes.size() >= 2 &&
      ((fileBytes[0] == '\xFF' && fileBytes[1] == '\xFE') || (fileBytes[0] == '\xFE' && fileBytes[1] == '\xFF'))) {
    warnings.push_back("the file is saved as UTF-16 (\"Unicode\"), which the device cannot read: save it in " + page +
                       ", the device's (\"ANSI\" in Notepad)");
    return warnings;
  }
  // Every check past this point assumes one byte per character.
  if (!singleByte) return warnings;
  const bool bom = bytes.size() >= 3 && bytes.compare(0, 3, "\xEF\xBB\xBF") == 0;
  const Utf8Scan scan = ScanUtf8(bytes);
  // Plain ASCII (valid, with no multi-byte sequence) gives no warning, and neither does unmarked
  // text that is not valid UTF-8. A mark alone is enough, even when the rest of the text is
  // malformed.
  if (!bom && !(scan.valid && scan.multiByte > 0)) return warnings;

  std::string warning = "the file looks like UTF-8 (";
  warning += bom ? "it starts with the byte-order mark EF BB BF, which the device reads as part of the first "
                   "keyword"
                 : "its non-ASCII letters are UTF-8 sequences, which the device reads as two to four characters each";
  warning += ") while the device reads " + page + ", one byte a character: save it in " + page +
             " (\"ANSI\" in Notepad on a computer set to that code page)";
  warnings.push_back(warning);

  // Unmappable needs well-formed UTF-8, so a marked file with broken sequences gets only the first
  // warning. The mark is stripped so it does not show up as a character of the file.
  if (scan.valid) {
    const std::u16string missing = Unmappable(bom ? bytes.substr(3) : bytes, converter, 8);
    if (!missing.empty()) {
      warnings.push_back("these characters of the file have no place in " + page + ": " + sim::ToUtf8(missing) +
                         "; if the device has another code page, give it with --codepage");
    }
  }
  return warnings;
}
