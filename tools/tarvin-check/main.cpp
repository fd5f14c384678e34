// tarvin-check [--codepage CP] [--dump] [--summary] [--svg FILE.svg] FILE...
//
// Reads each layout file as the device would read it from its program folder: FILE's folder plays
// the program folder and its base name is the file name. Prints "<file>: ok: <layout name>" or the
// text of the message box the device would show, then our hints and warnings. Exit status 0 when
// every file read, 1 when one did not or the picture could not be written, 2 for bad usage.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "layoutfiles/line_reader.h"
#include "platform/sim/codepage.h"
#include "tools/common/terminal_text.h"
#include "tools/tarvin-check/checked_file.h"
#include "tools/tarvin-check/file_encoding.h"
#include "tools/tarvin-check/hints.h"
#include "tools/tarvin-check/keyboard_svg.h"
#include "tools/tarvin-check/layout_dump.h"
#include "tools/tarvin-check/options.h"
#include "tools/tarvin-check/summary.h"

namespace {

void PrintNote(const char* kind, const std::string& text) {
  std::cout << "  " << kind << ": " << tools_common::EscapeControls(text) << "\n";
}

// Written beside the target and renamed over it, so that a failed write leaves no half picture.
bool WriteWhole(const std::string& path, const std::string& text) {
  const std::string temporary = path + ".part";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out << text;
    out.close();
    if (!out) {
      std::remove(temporary.c_str());
      return false;
    }
  }
  if (std::rename(temporary.c_str(), path.c_str()) != 0) {
    std::remove(temporary.c_str());
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const ParsedOptions parsed = ParseOptions(argc, argv);
  switch (parsed.verdict) {
    case OptionsVerdict::Help: std::cout << HelpText(); return 0;
    case OptionsVerdict::Version: std::cout << VersionText(); return 0;
    case OptionsVerdict::Refused: std::cerr << parsed.problem << UsageLine() << "\n"; return 2;
    case OptionsVerdict::Check: break;
  }
  const CheckOptions& options = parsed.options;
  std::unique_ptr<sim::CodePageConverter> converter;
  try {
    converter = std::make_unique<sim::CodePageConverter>(options.codePage);
  } catch (const std::invalid_argument&) {
    std::cerr << "tarvin-check: unknown code page " << options.codePage << "\n"
              << CodePageListing() << UsageLine() << "\n";
    return 2;
  }
  const bool singleByte = SingleByteCodePage(*converter);

  bool allRead = true;
  for (const std::string& path : options.files) {
    const CheckedFile file = CheckLayoutFile(path, *converter);
    std::cout << ResultLine(file) << "\n";
    if (file.opened && (file.read || file.error->box == ReaderErrorBox)) {
      for (const std::string& warning : EncodingWarnings(file.bytes, options.codePage, singleByte, *converter)) {
        PrintNote("warning", warning);
      }
    }
    if (!file.read) {
      allRead = false;
      if (file.opened && file.error->box == ReaderErrorBox) {
        // The text as the reader had it: its buffer, with the zero bytes after the file.
        std::vector<char> text(kTextBufferBytes, 0);
        std::memcpy(text.data(), file.bytes.data(),
                    file.bytes.size() < kMaxTextBytes ? file.bytes.size() : kMaxTextBytes);
        for (const std::string& hint : HintsFor(*file.layout, *file.error, text.data(), DecoderOf(*converter))) {
          PrintNote("hint", hint);
        }
      }
      continue;
    }
    if (options.dump) std::cout << DumpLayout(*file.layout);
    if (options.summary) std::cout << LayoutSummary(*file.layout);
    if (!options.svgFile.empty() && !WriteWhole(options.svgFile, KeyboardSvg(*file.layout))) {
      std::cerr << "tarvin-check: cannot write the picture " << options.svgFile << "\n";
      allRead = false;
    }
  }
  if (!options.svgFile.empty() && !allRead) std::cerr << "tarvin-check: no picture written\n";
  std::cout.flush();
  return allRead ? 0 : 1;
}
