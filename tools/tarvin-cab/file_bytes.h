// A whole host file into memory.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace tarvin_cab {

// False when the file cannot be opened or a read fails part-way.
bool ReadFileBytes(const std::filesystem::path& path, std::vector<uint8_t>& bytes);

}  // namespace tarvin_cab
