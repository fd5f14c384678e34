// A picture of the layout on a plain typing keyboard, for authors who would rather look than read:
// each key shows what it types alone and with Shift, its accented characters and its quick
// presses; keys the layout leaves alone are grey. Self-contained SVG text: no fonts or images from
// elsewhere, a generic font family.
#pragma once

#include <string>

#include "layoutfiles/model.h"

std::string KeyboardSvg(const KeyLayout& layout);
