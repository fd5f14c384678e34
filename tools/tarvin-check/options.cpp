/*
 * Parses tarvin-check's command line into ParsedOptions and holds the help, version and code-page
 * texts. ParseOptions walks the arguments once, from left to right. A --help or --version before
 * "--" ends the walk at once, and any problem returns a Refused result built by Refuse, whose text
 * main prints before the usage line. The checks that need every argument run after the loop: at
 * least one file, exactly one file with --svg, and a picture that is not the layout itself.
 */
#include "tools/tarvin-check/options.h"

#include <cstddef>
#include <filesystem>

#include "common/splash.h"
#include "platform/sim/codepage.h"
#include "tools/common/code_page_option.h"

namespace {

// One line of CodePageListing: the number and the description printed after it.
struct KnownCodePage {
  uint32_t number;
  const char* name;
};

// The ANSI code pages that Windows CE devices run with.
constexpr KnownCodePage kDeviceCodePages[] = {
    {874, "Thai"},
    {932, "Japanese"},
    {936, "Chinese, simplified"},
    {949, "Korean"},
    {950, "Chinese, traditional"},
    {1250, "Central European"},
    {1251, "Cyrillic"},
    {1252, "Western European (the default)"},
    {1253, "Greek"},
    {1254, "Turkish"},
    {1255, "Hebrew"},
    {1256, "Arabic"},
    {1257, "Baltic"},
    {1258, "Vietnamese"},
};

// An empty problem adds no message line, so a command line with no files prints only the usage
// line; listCodePages appends the listing after the message.
ParsedOptions Refuse(const std::string& problem, bool listCodePages = false) {
  ParsedOptions parsed;
  parsed.verdict = OptionsVerdict::Refused;
  if (!problem.empty()) parsed.problem = "tarvin-check: " + problem + "\n";
  if (listCodePages) parsed.problem += CodePageListing();
  return parsed;
}

// Lower-cases only ASCII A-Z in the last four characters, so "MAP.SVG" passes while "map.svgz" and
// "svg" fail.
bool EndsWithSvg(const std::string& name) {
  if (name.size() < 4) return false;
  std::string tail = name.substr(name.size() - 4);
  for (char& c : tail) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c);
  return tail == ".svg";
}

// The error_code overload returns false on a missing file or any filesystem error instead of
// throwing, so a picture that does not exist yet is never taken for the layout.
bool SameFile(const std::string& a, const std::string& b) {
  std::error_code ec;
  return std::filesystem::equivalent(a, b, ec);
}

}  // namespace

const char* UsageLine() { return "usage: tarvin-check [--codepage CP] [--dump] [--summary] [--svg FILE.svg] FILE..."; }

std::string HelpText() {
  return std::string(UsageLine()) +
         "\n"
         "\n"
         "Reads each layout file (TVL) as the device reads it and says whether it is good:\n"
         "\"<file>: ok: <layout name>\", or the message the device would show, followed by\n"
         "\"hint:\" lines where the fault is plain, and \"warning:\" lines for a file saved in\n"
         "another encoding than the device's code page.\n"
         "\n"
         "Options:\n"
         "  --codepage CP   the device's ANSI code page, by number (1251 for Cyrillic);\n"
         "                  layout files are read in it; 1252 (Western European) if not given\n"
         "  --dump          print each layout that reads, one item a line, codes in hex; a key's\n"
         "                  eight codes a level are: normal, accent 1-3, ICQ normal, ICQ accent 1-3\n"
         "  --summary       print each layout that reads as a table: every key by name with the\n"
         "                  characters, keystrokes and commands it gives, the key sets, and the\n"
         "                  usual keys that the layout leaves as they are\n"
         "  --svg FILE.svg  draw the keyboard with the characters of each key into FILE.svg\n"
         "                  (one layout file only)\n"
         "  --help          print this help and stop\n"
         "  --version       print the version and stop\n"
         "  --              every argument after it is a file\n"
         "\n"
         "Exit status: 0 when every file reads, 1 when one does not or the picture cannot be\n"
         "written, 2 for a command line that is not understood.\n";
}

// If the product text has no CR or LF, find returns npos and substr keeps the whole text.
std::string VersionText() {
  // The product line of the about box, so that the tool and the device name one version.
  std::u16string product(kProductText);
  const size_t end = product.find_first_of(u"\r\n");
  return "tarvin-check (" + sim::ToUtf8(product.substr(0, end)) + ")\n";
}

std::string CodePageListing() {
  std::string out = "--codepage takes a code page number; those of the devices are:\n";
  for (const KnownCodePage& page : kDeviceCodePages) {
    // Pages this computer cannot convert are left out, so the listing shows only numbers that
    // --codepage would accept.
    if (!sim::CodePageConverter::Known(page.number)) continue;
    std::string number = std::to_string(page.number);
    // Pads the number to six columns so the names line up; 874 becomes "874   ".
    number.resize(6, ' ');
    out += "  " + number + page.name + "\n";
  }
  out += "Other numbers that this computer converts as CP<number> (866, 437 ...) are taken too.\n";
  return out;
}

ParsedOptions ParseOptions(int argc, const char* const* argv) {
  ParsedOptions parsed;
  CheckOptions& options = parsed.options;
  bool optionsEnd = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // After "--", even "--help" or "-x" is taken as a file name.
    if (optionsEnd) {
      options.files.push_back(arg);
    } else if (arg == "--") {
      optionsEnd = true;
    } else if (arg == "--help" || arg == "-h") {
      parsed.verdict = OptionsVerdict::Help;
      return parsed;
    } else if (arg == "--version") {
      parsed.verdict = OptionsVerdict::Version;
      return parsed;
    } else if (arg == "--dump") {
      options.dump = true;
    } else if (arg == "--summary") {
      options.summary = true;
    } else if (arg == "--codepage") {
      // Every code-page refusal appends the listing so the user sees numbers that work.
      if (i + 1 >= argc) return Refuse("--codepage needs a code page number", true);
      const std::string value = argv[++i];
      if (!tools_common::ParseCodePage(value, options.codePage)) {
        return Refuse("not a code page number: " + value, true);
      }
      // A number that parses may still be one the converter lacks; refusing here gives status 2
      // before any file is read.
      if (!sim::CodePageConverter::Known(options.codePage)) {
        return Refuse("unknown code page " + std::to_string(options.codePage), true);
      }
    } else if (arg == "--svg") {
      if (i + 1 >= argc) return Refuse("--svg needs the name of the picture to write, FILE.svg");
      // A later --svg replaces an earlier one; only the last name is kept and checked.
      options.svgFile = argv[++i];
      // The picture is written over whatever has the name, so a layout given by mistake is refused.
      if (!EndsWithSvg(options.svgFile)) return Refuse("the picture's name must end in .svg: " + options.svgFile);
    } else if (arg.size() > 1 && arg[0] == '-') {
      // A lone "-" has size 1, so it is not taken as an option and falls through to become a file
      // name.
      return Refuse("unknown option " + arg);
    } else {
      options.files.push_back(arg);
    }
  }
  // The empty problem makes main print the usage line alone.
  if (options.files.empty()) return Refuse("");
  if (!options.svgFile.empty()) {
    if (options.files.size() != 1) return Refuse("--svg draws one layout: give one file");
    // Runs only once exactly one file is known, and comes out false when the picture does not
    // exist yet.
    if (SameFile(options.svgFile, options.files[0])) {
      return Refuse("the picture would overwrite the layout " + options.files[0]);
    }
  }
  return parsed;
}
