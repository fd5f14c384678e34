/*
 * Builds a CodePage on top of iconv. Two descriptors, one per direction, are opened once and
 * shared by the three lambdas through reference-counted handles; each is closed when its last copy
 * goes. Every conversion runs through Convert. Convert resets the descriptor, converts as much as
 * it can, and writes a fixed replacement for any unit the target lacks. lower maps each non-ASCII
 * byte to UTF-16, lowers it there, and maps it back. The UTF-8 helpers use their own descriptors,
 * opened on first use and kept for the life of the process.
 */
#include "tests/unit/desktopsetup/iconv_code_page.h"

#include <iconv.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <vector>

namespace desktopsetup_test {

namespace {

// iconv_open signals failure by returning (iconv_t)-1, not null.
const iconv_t kNoDescriptor = reinterpret_cast<iconv_t>(-1);

// Handles live in shared_ptr<void> with this deleter, so lambdas that copy a Descriptor share one
// iconv handle.
struct Closer {
  void operator()(void* cd) const { iconv_close(static_cast<iconv_t>(cd)); }
};
using Descriptor = std::shared_ptr<void>;

Descriptor Open(const std::string& to, const std::string& from) {
  iconv_t cd = iconv_open(to.c_str(), from.c_str());
  if (cd == kNoDescriptor) throw std::invalid_argument("iconv cannot convert " + from + " to " + to);
  return Descriptor(cd, Closer{});
}

// Converts `in` whole; at a unit the target lacks, writes `replacement` and goes on after
// `skip(in)` bytes. Embedded NULs are converted like any other character.
std::string Convert(const Descriptor& descriptor, std::string_view in, std::string_view replacement,
                    size_t (*skip)(std::string_view)) {
  iconv_t cd = static_cast<iconv_t>(descriptor.get());
  // The all-null call resets shift state left by an earlier conversion on the same descriptor.
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  std::string out;
  // Four bytes per input byte plus slack usually fits in one pass. If it does not, E2BIG appends
  // what was done and loops.
  std::vector<char> buffer(4 * in.size() + 16);
  char* source = const_cast<char*>(in.data());
  size_t left = in.size();
  while (left > 0) {
    char* target = buffer.data();
    size_t room = buffer.size();
    const size_t result = iconv(cd, &source, &left, &target, &room);
    out.append(buffer.data(), target - buffer.data());
    if (result != static_cast<size_t>(-1)) break;
    if (errno == E2BIG) continue;
    // EILSEQ or EINVAL: the unit at `source` does not convert.
    const size_t n = std::min(left, skip(std::string_view(source, left)));
    out.append(replacement);
    source += n;
    left -= n;
    // Resets state again so the failed unit leaves nothing behind for the bytes after it.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
  }
  return out;
}

// A high surrogate followed by a low one, such as D83D DE00, is one character. Skipping 4 bytes
// writes one '?' for it rather than two.
size_t SkipWideCharacter(std::string_view rest) {
  if (rest.size() < 4) return 2;
  const unsigned unit = static_cast<unsigned char>(rest[0]) | static_cast<unsigned char>(rest[1]) << 8;
  const unsigned next = static_cast<unsigned char>(rest[2]) | static_cast<unsigned char>(rest[3]) << 8;
  const bool pair = unit >= 0xD800 && unit <= 0xDBFF && next >= 0xDC00 && next <= 0xDFFF;
  return pair ? 4 : 2;
}

size_t SkipOneByte(std::string_view) { return 1; }

std::string_view Bytes(std::u16string_view text) {
  return std::string_view(reinterpret_cast<const char*>(text.data()), text.size() * sizeof(char16_t));
}

// An odd trailing byte is dropped, since size / 2 rounds down.
std::u16string FromBytes(const std::string& bytes) {
  std::u16string text(bytes.size() / 2, u'\0');
  std::memcpy(text.data(), bytes.data(), text.size() * 2);
  return text;
}

constexpr char kReplacementUtf16[] = "\xFD\xFF";  // U+FFFD, little-endian

// CharLowerA of the two code pages, done on the characters they can hold.
char16_t LowerCharacter(char16_t c) {
  // Each range moves to its small letters. For example, U+0410 becomes U+0430, and U+0400 to
  // U+040F become U+0450 to U+045F. Ÿ maps to U+00FF, outside its own block.
  if (c >= u'A' && c <= u'Z') return c + 0x20;
  if (c >= 0x00C0 && c <= 0x00DE && c != 0x00D7) return c + 0x20;  // Latin-1 capitals, not the sign ×
  if (c >= 0x0410 && c <= 0x042F) return c + 0x20;                 // А..Я
  if (c >= 0x0400 && c <= 0x040F) return c + 0x50;                 // Ѐ..Џ
  switch (c) {
    case 0x0152: return 0x0153;  // Œ
    case 0x0160: return 0x0161;  // Š
    case 0x017D: return 0x017E;  // Ž
    case 0x0178: return 0x00FF;  // Ÿ
    case 0x0490: return 0x0491;  // Ґ
    default: return c;
  }
}

}  // namespace

// Both directions are opened before any lambda exists, so an unsupported number throws
// invalid_argument from here.
CodePage IconvCodePage(int number) {
  const std::string name = "CP" + std::to_string(number);
  Descriptor toAnsi = Open(name, "UTF-16LE");
  Descriptor toWide = Open("UTF-16LE", name);
  CodePage page;
  page.toAnsi = [toAnsi](std::u16string_view text) { return Convert(toAnsi, Bytes(text), "?", SkipWideCharacter); };
  page.toWide = [toWide](std::string_view text) {
    return FromBytes(Convert(toWide, text, kReplacementUtf16, SkipOneByte));
  };
  // Character by character: one byte, or two in the double-byte pages, whose characters stay as
  // they are (as CharLowerA leaves them). A byte the page leaves undefined stays as it is.
  page.lower = [toAnsi, toWide](std::string_view text) {
    std::string lowered(text);
    for (size_t i = 0; i < lowered.size(); ++i) {
      char& b = lowered[i];
      if (static_cast<unsigned char>(b) < 0x80) {
        if (b >= 'A' && b <= 'Z') b = static_cast<char>(b + 0x20);
        continue;
      }
      // A byte that does not convert alone may lead a double-byte character. If it and the next
      // byte form one character, the trail byte is skipped so it is not lowered on its own.
      const std::u16string wide = FromBytes(Convert(toWide, std::string_view(&b, 1), kReplacementUtf16, SkipOneByte));
      if (wide.size() != 1 || wide[0] == 0xFFFD) {
        if (i + 1 < lowered.size()) {
          const std::u16string pair =
              FromBytes(Convert(toWide, std::string_view(&b, 2), kReplacementUtf16, SkipOneByte));
          if (pair.size() == 1 && pair[0] != 0xFFFD) ++i;
        }
        continue;
      }
      const char16_t small = LowerCharacter(wide[0]);
      if (small == wide[0]) continue;
      // The lowered character is kept only if it maps back to one byte that is not '?'. In 1251,
      // 0xC0 goes to U+0410, then U+0430, then 0xE0.
      const std::string back = Convert(toAnsi, Bytes(std::u16string_view(&small, 1)), "?", SkipWideCharacter);
      if (back.size() == 1 && back != "?") b = back[0];
    }
    return lowered;
  };
  return page;
}

std::u16string Utf16(std::string_view utf8) {
  // Opened on the first call and reused after that, like toUtf8 below.
  static const Descriptor fromUtf8 = Open("UTF-16LE", "UTF-8");
  return FromBytes(Convert(fromUtf8, utf8, kReplacementUtf16, SkipOneByte));
}

std::string Utf8(std::u16string_view utf16) {
  static const Descriptor toUtf8 = Open("UTF-8", "UTF-16LE");
  return Convert(toUtf8, Bytes(utf16), "\xEF\xBF\xBD", SkipWideCharacter);
}

std::string Shown(const CodePage& codePage, std::string_view ansi) { return Utf8(codePage.toWide(ansi)); }

}  // namespace desktopsetup_test
