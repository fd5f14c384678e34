// The layout catalogue: the valid layout files of the program folder with their layout names.
#pragma once

#include <cstdint>

#include "layoutfiles/model.h"

// A program folder may hold a few hundred layouts. The table is large (about half a megabyte), so
// a program allocates it once with its own record, never on a stack.
constexpr int kMaxCatalogueEntries = 1000;
constexpr size_t kCatalogueNameLength = 127;

struct LayoutCatalogueEntry {
  WChar fileName[kCatalogueNameLength];    // as listed, what a layout slot of the configuration stores
  WChar layoutName[kCatalogueNameLength];  // the layout's name
};

struct LayoutCatalogue {
  int32_t count;
  int32_t leftOut;                                     // good layout files past the end of the table, not listed
  LayoutCatalogueEntry entries[kMaxCatalogueEntries];  // in the order of the folder listing
};

// Clears the catalogue and reads every "*.TVL" file of the program folder with the layout reader;
// a file that fails, or whose name the configuration file cannot store, is left out after its
// message has been shown. Good files past the end of the table are counted in `leftOut` and named
// in one message at the end. Always true.
bool BuildLayoutCatalogue(LayoutCatalogue& catalogue);
