// The PE base relocation section: one block per 4 KB page that holds absolute addresses, each
// entry an IMAGE_REL_BASED_HIGHLOW of a 32-bit word, so the loader can move the image.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/tarvin-pe/bytes.h"

namespace tarvin_pe {

// `rvas` are the image-relative addresses of the absolute words, in any order. Blocks come in
// ascending page order; a block with an odd number of entries is padded with one
// IMAGE_REL_BASED_ABSOLUTE entry so that the next block starts on a 4-byte boundary. With no
// address at all the result is one empty block for `emptyPage`, so that the image still says it
// can be moved. False when a word is listed twice (the loader would add the offset twice).
bool BuildBaseRelocations(std::vector<uint32_t> rvas, uint32_t emptyPage, Bytes& out, std::string& error);

}  // namespace tarvin_pe
