// Resources: the records of a compiled .res file (windres -O res), and the PE resource section
// built from them, a type / name / language directory tree over the data.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/tarvin-pe/bytes.h"

namespace tarvin_pe {

// A resource type or name: a number, or a string of UTF-16 units.
struct ResourceId {
  bool isNumber = true;
  uint16_t number = 0;
  std::u16string text;
};

struct Resource {
  ResourceId type;
  ResourceId name;
  uint16_t language = 0;
  Bytes data;
};

// False with a message naming the record's offset when a record runs past the end of the file,
// a header does not hold its fields, or a name is unterminated. The empty record a .res file
// starts with is skipped.
bool ParseRes(const Bytes& bytes, std::vector<Resource>& resources, std::string& error);

// The section, placed at `sectionRva`. Each level lists named entries first, in ascending
// case-insensitive order, then numbered ones, ascending, as the loader's search expects. False
// when two resources share type, name and language, or two names differ only in case.
bool BuildResourceSection(const std::vector<Resource>& resources, uint32_t sectionRva, Bytes& out, std::string& error);

}  // namespace tarvin_pe
