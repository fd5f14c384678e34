// Any bytes as a layout file: the reader must not crash or overrun, must hand back a message (and
// show none itself: with no device here, any platform call stops the run) exactly when it refuses
// the text, and what it accepts must keep every rule of an accepted layout.
#include <cstdint>
#include <cstring>
#include <memory>

#include "layoutfiles/layout_reader.h"
#include "layoutfiles/line_reader.h"
#include "tests/fuzz/fuzz_support.h"
#include "tests/unit/layoutfiles/layout_invariants.h"

namespace {

bool Terminated(const WChar* text, size_t capacity) {
  for (size_t i = 0; i < capacity; ++i) {
    if (text[i] == 0) return true;
  }
  return false;
}

// The line numbers a message may name: 1 to one past the last LF of the text, which ends at its
// first zero byte.
int LastLine(const uint8_t* data, size_t size) {
  int line = 1;
  for (size_t i = 0; i < size && data[i] != 0; ++i) {
    if (data[i] == '\n') ++line;
  }
  return line;
}

// The fuzzer's bytes as the layout file, read as a file is: at most `capacity` of them.
struct Bytes {
  const uint8_t* data;
  size_t size;
};

bool ReadBytes(void* context, const WChar*, uint8_t* buffer, size_t capacity, size_t* bytesRead) {
  const Bytes& file = *static_cast<const Bytes*>(context);
  *bytesRead = file.size < capacity ? file.size : capacity;
  if (*bytesRead != 0) std::memcpy(buffer, file.data, *bytesRead);
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static auto layout = std::make_unique<KeyLayout>();
  Bytes file{data, size};
  const LayoutFileSource source{&ReadBytes, &file};

  std::memset(layout.get(), 0xA5, sizeof(KeyLayout));  // the reader must clear what it fills
  static LayoutError error;
  std::memset(&error, 0xA5, sizeof error);
  const bool ok = ReadLayoutFileFrom(u"Fuzz.TVL", source, FuzzDecoder(), *layout, error);

  // A file past the limit is refused whole: cut, it could read as valid without its end.
  const bool tooLong = size > kMaxTextBytes;
  if (tooLong && (ok || error.box != PlainErrorBox)) FuzzFailure("a file past the limit not refused whole");
  if (ok && error.box != NoLayoutError) FuzzFailure("a message for an accepted layout");
  if (!ok && !tooLong && error.box != ReaderErrorBox) FuzzFailure("no line message for a refused layout");
  if (!Terminated(error.fileName, kLayoutErrorNameLength) || !Terminated(error.text, kLayoutErrorTextLength)) {
    FuzzFailure("a message field beyond its bounds");
  }
  if (!ok) {
    WChar shown[kLayoutErrorTextLength];
    if (!FormatLayoutError(error, shown, kLayoutErrorTextLength) || error.text[0] == 0) {
      FuzzFailure("a message cut or empty");
    }
    if (!tooLong && (error.lineNumber < 1 || error.lineNumber > LastLine(data, size))) {
      FuzzFailure("a line beyond the text");
    }
  }
  if (!Terminated(layout->name, kLayoutNameLength) || !Terminated(layout->hint, kHintLength) ||
      !Terminated(layout->fileName, kFileNameLength) || layout->keyCount > kMaxKeys || layout->execCount > kMaxExecs) {
    FuzzFailure("a field beyond its bounds");
  }
  if (ok) {
    const std::string broken = BrokenLayoutInvariant(*layout);
    if (!broken.empty()) FuzzFailure(broken);
  }
  return 0;
}
