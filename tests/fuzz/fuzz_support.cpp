/*
 * Supplies both fuzz harnesses with one code-page converter, built on first use from
 * TARVIN_FUZZ_CODEPAGE or 1252, which backs the decoder from FuzzDecoder and the encoder
 * FuzzWideToAnsi, so reading and writing share a code page.
 */
#include "tests/fuzz/fuzz_support.h"

#include <cstdio>
#include <cstdlib>

#include "platform/sim/codepage.h"

namespace {

// Never destroyed: a run ends by exit, and the harness is called until then.
sim::CodePageConverter& Converter() {
  static sim::CodePageConverter* converter = [] {
    uint32_t codePage = 1252;
    if (const char* cp = std::getenv("TARVIN_FUZZ_CODEPAGE")) codePage = static_cast<uint32_t>(std::atoi(cp));
    if (!sim::CodePageConverter::Known(codePage)) FuzzFailure("TARVIN_FUZZ_CODEPAGE names no known code page");
    return new sim::CodePageConverter(codePage);
  }();
  return *converter;
}

bool AnsiToWide(void*, const char* bytes, WChar* out, size_t capacity) {
  return Converter().AnsiToWide(bytes, out, capacity);
}

}  // namespace

const AnsiDecoder& FuzzDecoder() {
  static const AnsiDecoder decoder{&AnsiToWide, nullptr};
  return decoder;
}

bool FuzzWideToAnsi(void*, const WChar* text, char* out, size_t capacity) {
  return Converter().WideToAnsi(text, out, capacity);
}

void FuzzFailure(const std::string& what) {
  std::fprintf(stderr, "property broken: %s\n", what.c_str());
  // abort rather than exit, so the fuzzing engine counts the input as a crash and keeps it.
  std::abort();
}
