#include "layoutfiles/line_reader.h"

#include "layoutfiles/text_cut.h"
#include "platform/wtext.h"

namespace {

// Converts bytes from the ANSI code page. Should the decoder refuse, bytes outside ASCII become
// U+FFFD, so that a line never comes back empty and passes for a comment.
void Convert(const AnsiDecoder& decoder, const char* bytes, WChar* out, size_t capacity) {
  if (decoder.decode(decoder.context, bytes, out, capacity)) return;
  size_t i = 0;
  for (; bytes[i] != 0 && i + 1 < capacity; ++i) {
    const uint8_t b = static_cast<uint8_t>(bytes[i]);
    out[i] = b < 0x80 ? static_cast<WChar>(b) : static_cast<WChar>(0xFFFD);
  }
  out[i] = 0;
}

// The bytes that end what a line stores: the text's end, a line end, a comment's start.
struct ByteSet {
  bool has[256];
};
constexpr ByteSet TextEndAnd(const char* bytes) {
  ByteSet set{};
  set.has[0] = true;
  for (; *bytes != 0; ++bytes) set.has[static_cast<uint8_t>(*bytes)] = true;
  return set;
}
constexpr ByteSet kLineStops = TextEndAnd("\r\n;");
constexpr ByteSet kCommentStops = TextEndAnd("\r\n");

bool IsAscii(const char* bytes, size_t length) {
  uint8_t any = 0;
  for (size_t i = 0; i < length; ++i) any |= static_cast<uint8_t>(bytes[i]);
  return any < 0x80;
}

// `bytes` ends at `length`. ASCII bytes of a code page that maps them to themselves are their own
// units, cut to the buffer as the converter's refusal would cut them.
void Widen(const LineDecoder& decoder, const char* bytes, size_t length, bool ascii, WChar* out, size_t capacity) {
  if (!ascii || !decoder.asciiIsIdentity) {
    Convert(decoder.ansi, bytes, out, capacity);
    return;
  }
  const size_t n = length < capacity - 1 ? length : capacity - 1;
  for (size_t i = 0; i < n; ++i) out[i] = static_cast<uint8_t>(bytes[i]);
  out[n] = 0;
}

// A keyword longer than its buffer matches no keyword; it is kept cut so that it can be named in
// the message.
void WidenKeyword(const LineDecoder& decoder, const char* bytes, size_t length, bool ascii,
                  WChar (&keyword)[kKeywordLength]) {
  if (!ascii || !decoder.asciiIsIdentity) {
    WChar wide[kMaxLineBytes + 1];
    Convert(decoder.ansi, bytes, wide, kMaxLineBytes + 1);
    CopyWholeCharacters(keyword, kKeywordLength, wide);
    wtext::Lower(keyword);
    return;
  }
  const size_t n = length < kKeywordLength - 1 ? length : kKeywordLength - 1;
  for (size_t i = 0; i < n; ++i) {
    const uint8_t b = static_cast<uint8_t>(bytes[i]);
    keyword[i] = static_cast<WChar>(b >= 'A' && b <= 'Z' ? b + ('a' - 'A') : b);
  }
  keyword[n] = 0;
}

}  // namespace

bool DeviceAnsiToWide(void*, const char* bytes, WChar* out, size_t capacity) {
  return plat::AnsiToWide(bytes, out, capacity);
}

LineDecoder PrepareLineDecoder(const AnsiDecoder& decoder) {
  char ascii[0x80];
  for (int b = 1; b < 0x80; ++b) ascii[b - 1] = static_cast<char>(b);
  ascii[0x7F] = 0;
  WChar wide[0x80 + 1];
  bool identity = decoder.decode(decoder.context, ascii, wide, sizeof wide / sizeof wide[0]);
  for (int b = 1; identity && b < 0x80; ++b) identity = wide[b - 1] == b;
  return {decoder, identity && wide[0x7F] == 0};
}

bool ReadLayoutLine(const char*& position, int& lineNumber, WChar (&keyword)[kKeywordLength],
                    WChar (&value)[kValueLength], const AnsiDecoder& decoder) {
  return ReadLayoutLine(position, lineNumber, keyword, value, LineDecoder{decoder, false});
}

bool ReadLayoutLine(const char*& position, int& lineNumber, WChar (&keyword)[kKeywordLength],
                    WChar (&value)[kValueLength], const LineDecoder& decoder) {
  const uint8_t* p = reinterpret_cast<const uint8_t*>(position);
  for (;;) {
    keyword[0] = 0;
    value[0] = 0;
    while (IsBlank(*p)) {
      if (*p == '\n') ++lineNumber;
      ++p;
    }
    if (*p == 0) {
      position = reinterpret_cast<const char*>(p);
      return false;
    }

    char line[kMaxLineBytes + 1];
    size_t stored = 0;
    uint8_t any = 0;  // every stored byte ORed: ASCII when below 0x80
    for (; !kLineStops.has[*p]; ++p) {
      if (stored == kMaxLineBytes) break;  // the rest is read as the next line
      line[stored++] = static_cast<char>(*p);
      any |= *p;
    }
    if (*p == ';') {  // the comment is passed over whole, however long
      while (!kCommentStops.has[*p]) ++p;
    }
    while (stored > 0 && IsBlank(static_cast<uint8_t>(line[stored - 1]))) --stored;
    line[stored] = 0;
    if (stored == 0) continue;  // a comment line

    size_t keywordEnd = 0;
    while (keywordEnd < stored && !IsBlank(static_cast<uint8_t>(line[keywordEnd]))) ++keywordEnd;
    size_t valueStart = keywordEnd;
    if (keywordEnd < stored) {
      line[keywordEnd] = 0;
      valueStart = keywordEnd + 1;
      // Extra blanks before the value are layout, not part of a name.
      while (valueStart < stored && IsBlank(static_cast<uint8_t>(line[valueStart]))) ++valueStart;
    }

    // Keyword and value are converted apart, so that a byte of one never joins a character of the
    // other in a multi-byte code page.
    const bool lineAscii = any < 0x80;
    WidenKeyword(decoder, line, keywordEnd, lineAscii || IsAscii(line, keywordEnd), keyword);
    const size_t valueLength = stored - valueStart;
    Widen(decoder, line + valueStart, valueLength, lineAscii || IsAscii(line + valueStart, valueLength), value,
          kValueLength);

    position = reinterpret_cast<const char*>(p);
    return true;
  }
}
