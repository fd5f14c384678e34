// The Tarvin cabinet: what the device installs, and which input file each member comes from.
#pragma once

#include <string>
#include <vector>

#include "tools/tarvin-cab/package.h"

namespace tarvin_cab {

enum class InputFolder { kPrograms, kLayouts };

struct MemberSource {
  std::string member;
  InputFolder folder;
  std::string fileName;
};

struct CabinetPlan {
  cecab::Package package;
  std::string descriptorMember;
  std::vector<MemberSource> sources;  // the setup library, then the files in number order
};

CabinetPlan TarvinCabinetPlan();

}  // namespace tarvin_cab
