// `tarvin-cab show`: what a cabinet holds and declares, for a person checking it.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace tarvin_cab {

struct CabinetReport {
  std::string text;                   // lines ended by '\n', closing with the checks
  std::vector<std::string> problems;  // where the members, the descriptor and _setup.xml disagree
};

// Throws cecab::CabinetError when the bytes are no readable cabinet and cecab::DescriptorError when
// it has no valid descriptor; everything else it finds is reported.
CabinetReport DescribeCabinet(std::span<const uint8_t> bytes);

}  // namespace tarvin_cab
