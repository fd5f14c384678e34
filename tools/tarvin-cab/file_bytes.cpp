/*
 * Reads a file in 64 KiB chunks into `bytes`, clearing it and failing once the total would pass
 * `limit`. It succeeds only when the reads stop at end-of-file with no stream error.
 */
#include "tools/tarvin-cab/file_bytes.h"

#include <fstream>

namespace tarvin_cab {

bool ReadFileBytes(const std::filesystem::path& path, std::vector<uint8_t>& bytes, uint64_t limit) {
  bytes.clear();
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  char buffer[65536];
  while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
    if (static_cast<uint64_t>(in.gcount()) > limit - bytes.size()) {
      bytes.clear();
      return false;
    }
    bytes.insert(bytes.end(), buffer, buffer + in.gcount());
    if (!in) break;
  }
  return in.eof() && !in.bad();
}

}  // namespace tarvin_cab
