// The command line of tarvin-check: what to do with which files, or why the line is refused.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct CheckOptions {
  uint32_t codePage = 1252;
  bool dump = false;
  bool summary = false;
  std::string svgFile;  // empty: no picture
  std::vector<std::string> files;
};

enum class OptionsVerdict {
  Check,    // options hold the run
  Help,     // print HelpText() and stop
  Version,  // print VersionText() and stop
  Refused,  // print `problem` and the usage line, status 2
};

struct ParsedOptions {
  OptionsVerdict verdict = OptionsVerdict::Check;
  CheckOptions options;
  std::string problem;  // Refused: one or more lines, each ending in "\n"
};

ParsedOptions ParseOptions(int argc, const char* const* argv);

const char* UsageLine();
std::string HelpText();
std::string VersionText();

// What --codepage takes: the devices' ANSI code pages that this computer can convert, one a line.
std::string CodePageListing();
