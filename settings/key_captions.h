// How switch keys read: on the settings dialog's buttons and in the switch key reader.
#pragma once

#include <cstddef>

#include "layoutfiles/model.h"

// Four upper-case hex digits ("0141"), or "None" for no key.
bool SwitchKeyCaption(ScanWord word, WChar* buffer, size_t capacity);
// Exactly four upper-case hex digits with leading zeros, whatever the word.
bool ReaderDigits(ScanWord word, WChar* buffer, size_t capacity);
// "Last button pressed: " and the word's four digits.
bool ReaderText(ScanWord word, WChar* buffer, size_t capacity);
