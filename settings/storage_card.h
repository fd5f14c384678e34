// Whether the programs lie on a storage card, which may not be mounted yet while the device starts.
#pragma once

#include <cstddef>

#include "platform/base.h"

// The first-level folder of `path` ("\Storage Card" of "\Storage Card\Tarvin\"): the path cut at
// its second backslash. False when there is none, as for the root folder itself.
bool FirstLevelFolder(const plat::WChar* path, plat::WChar* folder, size_t capacity);

// True when the first-level folder of `programFolder` is a mounted volume whose name does not
// begin with "ext" in any case (such folders are the device's own extension storage).
bool OnStorageCard(const plat::WChar* programFolder);
