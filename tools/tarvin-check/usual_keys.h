// The keys every typist reaches for: letters, digits, the punctuation keys, Space, Enter,
// Backspace, Tab and the arrows. A layout that leaves one of them alone lets it type as the device
// does without Tarvin.
#pragma once

#include <cstdint>
#include <string>

#include "layoutfiles/model.h"

// Those of the usual keys that the layout has no Key line for with `flags` (0 or kFlagShift), by
// the key's name alone, runs of three or more letters or digits joined as "A-Z"; "none" when it
// maps them all.
std::string UnmappedUsualKeys(const KeyLayout& layout, uint16_t flags);
