// The choice lists of the settings dialog, set and read only through their entries' item data, so
// that a sorted list and a list in the order of adding behave alike.
#pragma once

#include <cstdint>

#include "platform/dialogs.h"

// No selection, as the selected item data kept in 16 bits reads.
constexpr uint16_t kNoSelection = 0xFFFF;

// A list of the device's kind inside `dialog`: a sorted drop-down list, or on a device without a
// touch screen a plain list box with a horizontal spinner (control id + 100) to step through it.
plat::Window NewDeviceChoiceList(plat::Window dialog, int controlId, bool spinnerList);
constexpr int SpinnerId(int listId) { return listId + 100; }

// Adds the text and gives its entry the item data.
bool AddChoiceWithData(plat::Window list, const plat::WChar* text, uint16_t data);
// Selects the first entry carrying `data`; without one the selection stays as it was.
bool SelectChoiceByData(plat::Window list, uint16_t data);
// The low 16 bits of the selected entry's item data; kNoSelection without a selection.
uint16_t SelectedChoiceData(plat::Window list);
