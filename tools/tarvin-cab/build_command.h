// `tarvin-cab build`: the cabinet from the built programs and the sample layouts.
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "tools/tarvin-cab/cabinet_file.h"
#include "tools/tarvin-cab/tarvin_package.h"

namespace tarvin_cab {

struct BuildInputs {
  std::filesystem::path programs;
  std::filesystem::path layouts;
};

// Every input that is missing, unreadable or empty, one line each.
struct InputError : std::runtime_error {
  explicit InputError(std::vector<std::string> problems);
  std::vector<std::string> problems;
};

// The members in the order the installer wants them: the descriptor, the setup library, the
// files from the highest number down, _setup.xml last.
std::vector<cecab::CabinetMember> AssembleMembers(const CabinetPlan& plan, const BuildInputs& inputs);

// Writes the cabinet under a temporary name beside `out` and renames it into place, so that a
// failed build leaves no cabinet, old or half-written, that looks like a good one. Throws
// InputError, cecab::CabinetError or std::runtime_error.
void BuildCabinet(const std::filesystem::path& out, const BuildInputs& inputs);

}  // namespace tarvin_cab
