#include "tools/tarvin-cab/file_bytes.h"

#include <fstream>

namespace tarvin_cab {

bool ReadFileBytes(const std::filesystem::path& path, std::vector<uint8_t>& bytes) {
  bytes.clear();
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  char buffer[65536];
  while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
    bytes.insert(bytes.end(), buffer, buffer + in.gcount());
    if (!in) break;
  }
  return in.eof() && !in.bad();
}

}  // namespace tarvin_cab
