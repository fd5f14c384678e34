// Small layout catalogues for the settings utility's tests, allocated as the programs do: the table
// is too large for a stack.
#pragma once

#include <cstring>
#include <memory>

#include "layoutfiles/catalogue.h"
#include "platform/wtext.h"

namespace testing_support {

inline std::unique_ptr<LayoutCatalogue> EmptyCatalogue() {
  auto c = std::make_unique<LayoutCatalogue>();
  std::memset(c.get(), 0, sizeof *c);
  return c;
}

// Two files with one layout name: each keeps its own file name through its item data.
inline std::unique_ptr<LayoutCatalogue> ThreeLayouts() {
  std::unique_ptr<LayoutCatalogue> owned = EmptyCatalogue();
  LayoutCatalogue& c = *owned;
  const char16_t* files[] = {u"Simple Sample.TVL", u"Russian.TVL", u"Twin.tvl"};
  const char16_t* names[] = {u"Simple", u"Russian", u"Simple"};
  for (int k = 0; k < 3; ++k) {
    wtext::Copy(c.entries[k].fileName, kCatalogueNameLength, files[k]);
    wtext::Copy(c.entries[k].layoutName, kCatalogueNameLength, names[k]);
  }
  c.count = 3;
  return owned;
}

}  // namespace testing_support
