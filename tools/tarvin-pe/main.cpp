// tarvin-pe stubs --out FILE.S DEF...
// tarvin-pe image --elf IN.elf --out OUT [--dll] [--export NAME]... [--res FILE.res] [--def DEF]...
//
// Turns ARM images linked by gcc-arm-none-eabi with wince-arm.ld into Windows CE PE files.
// Exit status 0 on success, 1 when an input is bad or cannot be carried over faithfully (nothing
// is written then, and an older OUT is removed), 2 for bad usage.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "tools/tarvin-pe/convert.h"
#include "tools/tarvin-pe/def_file.h"
#include "tools/tarvin-pe/elf_file.h"
#include "tools/tarvin-pe/resources.h"
#include "tools/tarvin-pe/stubs.h"

namespace fs = std::filesystem;

namespace {

// Printed after every usage problem, and alone for a --help or -h command.
constexpr const char* kUsage =
    "usage: tarvin-pe stubs --out FILE.S DEF...\n"
    "       tarvin-pe image --elf IN.elf --out OUT [--dll] [--export NAME]... [--res FILE.res] [--def DEF]...\n";

// Returns 2, the bad-usage status, so that callers can return its result directly.
int Usage(const std::string& problem) {
  std::cerr << "tarvin-pe: " << problem << "\n" << kUsage;
  return 2;
}

// A failure to remove OUT, as when none exists yet, is ignored so that only the real message is
// shown; the status is 1.
int Fail(const std::string& message, const std::string& out) {
  std::cerr << "tarvin-pe: " << message << "\n";
  std::error_code ignored;
  if (!out.empty()) fs::remove(out, ignored);
  return 1;
}

// Binary mode keeps the bytes as they are, and only a hard stream error counts as failure, so an
// empty file reads as zero bytes and succeeds.
bool ReadAll(const std::string& path, tarvin_pe::Bytes& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

// Writes beside the target and renames, so that a failed write leaves no half file.
bool WriteAll(const std::string& path, const char* data, size_t size) {
  // The temporary file sits in the same folder as OUT, named OUT with ".part" added.
  const std::string temporary = path + ".part";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    // Closing flushes, so checking the stream once after close catches both write and flush
    // errors.
    out.write(data, static_cast<std::streamsize>(size));
    out.close();
    if (!out) {
      std::error_code ignored;
      fs::remove(temporary, ignored);
      return false;
    }
  }
  std::error_code error;
  // The rename replaces an existing OUT in one step.
  fs::rename(temporary, path, error);
  return !error;
}

int Stubs(const std::vector<std::string>& args) {
  std::string out;
  std::vector<std::string> defPaths;
  // Options and .def paths may come in any order, and a later --out replaces an earlier one.
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--out") {
      if (i + 1 >= args.size()) return Usage("--out needs a file");
      out = args[++i];
    } else if (args[i].size() > 1 && args[i][0] == '-') {
      return Usage("unknown option " + args[i]);
    } else {
      defPaths.push_back(args[i]);
    }
  }
  if (out.empty()) return Usage("stubs needs --out");
  if (defPaths.empty()) return Usage("stubs needs at least one .def file");
  // Libraries are numbered with four digits in section names, which must sort as the numbers do.
  if (defPaths.size() > 9999) return Usage("at most 9999 .def files");
  std::vector<tarvin_pe::DefFile> defs;
  std::string error;
  // All .def files are loaded before anything is written.
  if (!tarvin_pe::LoadDefFiles(defPaths, defs, error)) return Fail(error, out);
  const std::string text = tarvin_pe::StubsAssembly(defs);
  if (!WriteAll(out, text.data(), text.size())) return Fail(out + ": cannot write", out);
  return 0;
}

int Image(const std::vector<std::string>& args) {
  std::string elfPath, out, resPath;
  std::vector<std::string> defPaths;
  tarvin_pe::ConvertOptions options;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Checking for a value first keeps every args[++i] below in range; the value is never parsed
    // as an option, so "--out --dll" names a file called --dll.
    const bool takesValue = arg == "--elf" || arg == "--out" || arg == "--export" || arg == "--res" || arg == "--def";
    if (takesValue && i + 1 >= args.size()) return Usage(arg + " needs a value");
    if (arg == "--elf") {
      elfPath = args[++i];
    } else if (arg == "--out") {
      out = args[++i];
    } else if (arg == "--export") {
      options.exports.push_back(args[++i]);
    } else if (arg == "--res") {
      // --export and --def may repeat and --res may not; a repeated --elf or --out keeps the last
      // value.
      if (!resPath.empty()) return Usage("--res is given once");
      resPath = args[++i];
    } else if (arg == "--def") {
      defPaths.push_back(args[++i]);
    } else if (arg == "--dll") {
      options.dll = true;
    } else {
      return Usage("unexpected argument " + arg);
    }
  }
  if (elfPath.empty() || out.empty()) return Usage("image needs --elf and --out");
  // This is refused before any input is read.
  if (!options.exports.empty() && !options.dll) return Usage("--export needs --dll");

  std::string error;
  // The inputs are read in this order: .def files, then the .res file, then the ELF. The first one
  // that fails names itself in the message and ends the run with 1.
  if (!tarvin_pe::LoadDefFiles(defPaths, options.defs, error)) return Fail(error, out);
  if (!resPath.empty()) {
    tarvin_pe::Bytes res;
    if (!ReadAll(resPath, res)) return Fail(resPath + ": cannot read", out);
    if (!tarvin_pe::ParseRes(res, options.resources, error)) return Fail(resPath + ": " + error, out);
  }
  tarvin_pe::Bytes elfBytes;
  if (!ReadAll(elfPath, elfBytes)) return Fail(elfPath + ": cannot read", out);
  tarvin_pe::ElfFile elf;
  if (!tarvin_pe::ReadElf(elfBytes, elf, error)) return Fail(elfPath + ": " + error, out);
  // The bare file name of OUT: for "build/Tarvin.exe" this is "Tarvin.exe".
  options.fileName = fs::path(out).filename().string();
  tarvin_pe::Bytes pe;
  // The whole PE is built in memory; OUT is not touched until WriteAll.
  if (!tarvin_pe::ConvertToPe(elf, elfBytes, options, pe, error)) return Fail(elfPath + ": " + error, out);
  if (!WriteAll(out, reinterpret_cast<const char*>(pe.data()), pe.size())) return Fail(out + ": cannot write", out);
  return 0;
}

}  // namespace

// argv[0] is dropped, so args[0] is the command.
int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty()) return Usage("no command");
  const std::string command = args[0];
  // The command is removed so that Stubs and Image see only their own arguments.
  args.erase(args.begin());
  if (command == "stubs") return Stubs(args);
  if (command == "image") return Image(args);
  // Help is accepted only in place of a command; "tarvin-pe image --help" is an unexpected
  // argument.
  if (command == "--help" || command == "-h") {
    std::cout << kUsage;
    return 0;
  }
  return Usage("unknown command " + command);
}
