// The switch key reader "Hot Key Reader": a small modal dialog that owns every key combination
// while it is open and shows the last one pressed.
#pragma once

#include <cstddef>

#include "layoutfiles/model.h"
#include "platform/base.h"

// The keys that keep working as dialog keys: only these words without flags are never captured.
constexpr size_t kReaderExclusionCount = 11;
extern const ScanWord kReaderExclusions[kReaderExclusionCount];

// Runs the reader with `owner` as owner. 1 for Ok and Unassign, 0 for Cancel, -1 when the dialog
// could not be made. `*captured` is the word to store after 1 (0 after Unassign); the caller sets
// it to 0 first.
intptr_t RunKeyReader(plat::Window owner, ScanWord* captured);
