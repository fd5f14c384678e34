// A whole host file into memory.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace tarvin_cab {

// False when the file cannot be opened, a read fails part-way, or it holds more than `limit` bytes.
bool ReadFileBytes(const std::filesystem::path& path, std::vector<uint8_t>& bytes, uint64_t limit = UINT64_MAX);

}  // namespace tarvin_cab
