// Key, Key2 .. Key6 lines: one press level of a key definition.
#pragma once

#include <cstdint>

#include "layoutfiles/layout_fault.h"
#include "layoutfiles/model.h"
#include "layoutfiles/reader_message.h"

// The press level of a lower-case keyword "key" .. "key6" (0 .. 5), or -1 for any other.
int KeyLineLevel(const WChar* keyword);

// Reads "<scan word> <codes>" into press level `pressLevel` (0 for Key .. 5 for Key6) of the key's
// definition, adding the definition when the scan word is new. The codes fill all eight columns:
// a column the line does not give copies a less specific one. On false `fault` says why (all but
// its lineStart) and the layout keeps no part of the line.
bool ReadKeyLine(KeyLayout& layout, int pressLevel, const WChar* value, LayoutFaultInfo& fault);
// The same with the fault's message.
bool ReadKeyLine(KeyLayout& layout, int pressLevel, const WChar* value, ReaderMessage& message);

// Where each scan word's definition stands in the key table, so that a Key line finds its key in a
// step or two instead of going through every definition before it. Slots hold the table index
// plus one, 0 when free; the table never fills more than 200 of them.
constexpr int kKeyIndexSlots = 512;
struct KeyIndex {
  uint8_t slots[kKeyIndexSlots];
};
static_assert(kMaxKeys < 256 && kMaxKeys < kKeyIndexSlots, "an index and a free slot fit each slot's byte");

// An index of an empty key table.
void ClearKeyIndex(KeyIndex& index);

// ReadKeyLine with the index of every definition in `layout`, kept up to date with the ones the
// line adds. Layout and index must start empty together.
bool ReadKeyLine(KeyLayout& layout, KeyIndex& index, int pressLevel, const WChar* value, LayoutFaultInfo& fault);
bool ReadKeyLine(KeyLayout& layout, KeyIndex& index, int pressLevel, const WChar* value, ReaderMessage& message);
