// A layout as a table for its author: every key by name with what each press gives in each column
// in use, the key sets, and the usual keys that the layout leaves as they are.
#pragma once

#include <string>

#include "layoutfiles/model.h"

std::string LayoutSummary(const KeyLayout& layout);
