/*
 * Sorts the image-relative addresses and refuses any that appear twice. It then writes one block
 * for each 4 KB page that holds at least one address. Each block is an 8-byte header (page RVA,
 * then block size in bytes) followed by one 16-bit entry per address: the kind in the top four
 * bits and the offset within the page in the low twelve.
 */
#include "tools/tarvin-pe/base_relocations.h"

#include <algorithm>
#include <cstdio>

namespace tarvin_pe {

namespace {
constexpr uint16_t kHighLow = 3;
}

bool BuildBaseRelocations(std::vector<uint32_t> rvas, uint32_t emptyPage, Bytes& out, std::string& error) {
  out.clear();
  std::sort(rvas.begin(), rvas.end());
  if (auto twice = std::adjacent_find(rvas.begin(), rvas.end()); twice != rvas.end()) {
    char text[64];
    std::snprintf(text, sizeof text, "two relocations patch the word at RVA 0x%08x", *twice);
    error = text;
    return false;
  }
  if (rvas.empty()) {
    Append32(out, emptyPage & ~0xfffu);
    Append32(out, 8);
    return true;
  }
  size_t i = 0;
  while (i < rvas.size()) {
    const uint32_t page = rvas[i] & ~0xfffu;
    const size_t blockStart = out.size();
    Append32(out, page);
    Append32(out, 0);  // size, filled in below
    for (; i < rvas.size() && (rvas[i] & ~0xfffu) == page; ++i)
      Append16(out, static_cast<uint16_t>((kHighLow << 12) | (rvas[i] & 0xfff)));
    if ((out.size() - blockStart) % 4 != 0) Append16(out, 0);
    Put32(out, blockStart + 4, static_cast<uint32_t>(out.size() - blockStart));
  }
  return true;
}

}  // namespace tarvin_pe
