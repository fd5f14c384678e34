// The sweep over every key combination: a window that must see each key press as a hot key (the
// switch key reader, the scan code viewer) owns them all for a while, then gives them up.
//
// Combinations are visited key code 1..255 (outer) and flag nibble 0..15 (inner); each is
// registered under its own ScanWord as hot key id. Words in `exclusions` are compared whole, so a
// key excluded without flags is still swept with Shift, Ctrl, Alt or Win.
#pragma once

#include <cstddef>

#include "layoutfiles/model.h"
#include "platform/base.h"

constexpr int kSweepCombinations = 255 * 16;

// Registers every combination not excluded as a hot key of `window`. A combination the platform
// refuses (another program holds it) is simply not caught.
void RegisterAllCombinations(plat::Window window, const ScanWord* exclusions, size_t count);

// For every combination not excluded: takes it from whichever program holds it, then drops the
// window's own registration. Taking needs the caller to have opened the takeover call
// (plat::OpenHotKeyTakeover); where the platform lacks it, only the window's own keys are released
// and other programs keep theirs.
void ReleaseAllCombinations(plat::Window window, const ScanWord* exclusions, size_t count);
