// What both the writer and the reader refuse: records that name nothing, or that share an ID.
#pragma once

#include <string>

#include "tools/tarvin-cab/descriptor.h"

namespace cecab {

// The first such problem in words, or "" when every reference resolves.
std::string FindReferenceProblem(const Descriptor& descriptor);

}  // namespace cecab
