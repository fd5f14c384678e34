// tarvin-cab build OUT.CAB --programs DIR --layouts DIR
// tarvin-cab show CAB
//
// `build` makes the device cabinet from the built device programs and the sample layouts; `show`
// tells what a cabinet holds and declares, and whether its parts agree. Exit status 0 on success,
// 1 when an input is missing or a cabinet does not check out, 2 for bad usage.
#include <filesystem>
#include <iostream>
#include <new>
#include <string>
#include <vector>

#include "tools/tarvin-cab/build_command.h"
#include "tools/tarvin-cab/cabinet_file.h"
#include "tools/tarvin-cab/descriptor.h"
#include "tools/tarvin-cab/file_bytes.h"
#include "tools/tarvin-cab/show_command.h"

namespace fs = std::filesystem;

namespace {

// Usage prints this to stderr on every bad command line; --help prints it to stdout together with
// kHelp.
constexpr const char* kUsage =
    "usage: tarvin-cab build OUT.CAB --programs DIR --layouts DIR\n"
    "       tarvin-cab show CAB\n"
    "       tarvin-cab --help\n";

// Shown after kUsage, and only when --help or -h is the first argument.
constexpr const char* kHelp =
    "\n"
    "build: writes the device cabinet OUT.CAB. DIR of --programs holds Tarvin.exe, TarvinSettings.exe,\n"
    "  TarvinScan.exe and TarvinSetupDLL.dll; DIR of --layouts holds \"Simple Sample.TVL\",\n"
    "  \"Russian Default.TVL\" and \"Russian, Default Smartphone.TVL\". The same inputs always give\n"
    "  the same bytes. When an input is missing nothing is written.\n"
    "show: lists the members of CAB, decodes its install descriptor (.000) and what its _setup.xml\n"
    "  declares, and checks that they agree; status 1 when they do not or CAB is no valid cabinet.\n";

// Prints the problem, when there is one, and then the usage text. Exit status 2 keeps bad usage
// apart from a failed build or check. An empty problem prints the usage alone, as when no
// arguments are given.
int Usage(const std::string& problem) {
  if (!problem.empty()) std::cerr << "tarvin-cab: " << problem << "\n";
  std::cerr << kUsage;
  return 2;
}

// Exit status 1 is for an input or a cabinet that fails.
int Fail(const std::string& message) {
  std::cerr << "tarvin-cab: " << message << "\n";
  return 1;
}

// Options may come in any order around the single output path. When --programs or --layouts is
// repeated, the last folder given is kept.
int Build(const std::vector<std::string>& args) {
  std::string out;
  tarvin_cab::BuildInputs inputs;
  bool havePrograms = false, haveLayouts = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--programs" || arg == "--layouts") {
      // An option at the end with no folder after it is a usage error, not an empty folder.
      if (i + 1 >= args.size()) return Usage(arg + " needs a folder");
      (arg == "--programs" ? inputs.programs : inputs.layouts) = args[++i];
      (arg == "--programs" ? havePrograms : haveLayouts) = true;
    } else if (arg.size() > 1 && arg[0] == '-') {
      // Any argument longer than one character that starts with '-' is an option. A lone "-" falls
      // through and is taken as the output path.
      return Usage("unknown option " + arg);
    } else if (out.empty()) {
      out = arg;
    } else {
      return Usage("more than one output file");
    }
  }
  if (out.empty()) return Usage("build needs the output file");
  if (!havePrograms) return Usage("build needs --programs");
  if (!haveLayouts) return Usage("build needs --layouts");
  try {
    tarvin_cab::BuildCabinet(out, inputs);
  } catch (const tarvin_cab::InputError& e) {
    for (const std::string& problem : e.problems) std::cerr << "tarvin-cab: " << problem << "\n";
    return Fail("nothing written");
  } catch (const std::exception& e) {
    return Fail(e.what());
  }
  return 0;
}

// A missing, non-regular or oversized file is refused before any byte is read, so a huge file
// fails on its size and not on memory.
int Show(const std::vector<std::string>& args) {
  if (args.size() != 1) return Usage("show needs one cabinet");
  const fs::path path = args[0];
  std::error_code ec;
  // The error_code overloads keep a failed status or size query from throwing. A failed status
  // reads as not existing.
  const fs::file_status status = fs::status(path, ec);
  if (!fs::exists(status)) return Fail(path.string() + ": no such file");
  if (!fs::is_regular_file(status)) return Fail(path.string() + ": not a file");
  const uintmax_t size = fs::file_size(path, ec);
  // When the size cannot be had, this check is skipped and the limit given to ReadFileBytes still
  // bounds the read.
  if (!ec && size > cecab::kMaxCabinetFileBytes) {
    return Fail(path.string() + ": " + std::to_string(size) + " bytes, more than the " +
                std::to_string(cecab::kMaxCabinetFileBytes) + " a cabinet may be");
  }
  try {
    std::vector<uint8_t> bytes;
    // The limit is applied again because the file may change between the size check and the read.
    if (!tarvin_cab::ReadFileBytes(path, bytes, cecab::kMaxCabinetFileBytes)) {
      return Fail(path.string() + ": cannot read");
    }
    const tarvin_cab::CabinetReport report = tarvin_cab::DescribeCabinet(bytes);
    std::cout << report.text;
    std::cout.flush();
    // The problems are already in the report text; here they only decide the exit status.
    return report.problems.empty() ? 0 : 1;
  } catch (const cecab::CabinetError& e) {
    return Fail(path.string() + ": " + e.what());
  } catch (const cecab::DescriptorError& e) {
    return Fail(path.string() + ": no valid descriptor: " + e.what());
  } catch (const std::bad_alloc&) {
    return Fail(path.string() + ": not enough memory to show it");
  } catch (const std::exception& e) {
    return Fail(path.string() + ": " + e.what());
  }
}

}  // namespace

int main(int argc, char** argv) {
  // Drops the program name; the first remaining argument picks the command.
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty()) return Usage("");
  if (args[0] == "--help" || args[0] == "-h") {
    std::cout << kUsage << kHelp;
    return 0;
  }
  // Everything after the command is passed on to it.
  const std::vector<std::string> rest(args.begin() + 1, args.end());
  if (args[0] == "build") return Build(rest);
  if (args[0] == "show") return Show(rest);
  return Usage("unknown command " + args[0]);
}
