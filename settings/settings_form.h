// The settings dialog's values as one record, apart from its controls: made from the configuration
// and the catalogue when the dialog opens, read back from the controls on Save and put into the
// configuration. The dialog only moves values between its controls and this record; the rules
// live here, so that they can be checked without a dialog.
#pragma once

#include <cstddef>
#include <cstdint>

#include "layoutfiles/catalogue.h"
#include "layoutfiles/model.h"
#include "settings/form_outcome.h"
#include "settings/layout_choices.h"

constexpr size_t kSwitchKeyCaptionLength = 16;
// One unit more than the configuration holds, so that a longer text shows as too long.
constexpr size_t kFormHintLength = kConfigTextLength + 1;

struct SettingsForm {
  // Item data of each list's selection (layout_choices.h); kNoSelection for none. Made from the
  // configuration, a number may name no entry of its list: the list then shows no selection.
  uint16_t layoutChoices[kLayoutSlots];
  uint16_t hintMode;
  uint16_t keypressDelay;
  WChar hint[kFormHintLength];
  bool hintRead;  // false when the edit box could not be read: Save keeps the old hint
  bool runOnStartup;
  WChar switchKeyCaptions[kSwitchKeys][kSwitchKeyCaptionLength];
};

// The form as the dialog opens: the configuration's values, and the box ticked exactly when the
// start-up entry exists.
void FormOfConfig(const MapperConfig& config, const LayoutCatalogue& catalogue, bool startUpEntryExists,
                  SettingsForm& form);

// The switch key buttons' captions anew, after the reader changed a key.
void CaptionSwitchKeys(const MapperConfig& config, SettingsForm& form);

// The entries of a slot's layout list in the order they are added: "<Default layout>", the
// catalogue in its order, and for slots 2 to 4 "<Unassigned>" and "<Unload Typist>". The first
// slot always names a layout: the engine starts with it.
int LayoutListLength(const LayoutCatalogue& catalogue, int slot);
FixedChoice LayoutListEntry(const LayoutCatalogue& catalogue, int slot, int index);

// Save's first step. The hint is checked first: a hint that would not come back from the file as
// typed is refused with the reason, and the configuration stays as it was. Otherwise the form's
// values go into the configuration; a list without a selection keeps the slot as it was, and the
// other two lists store kNoSelection (the writer keeps the delay to its range, and a hint mode
// other than 0 is the tray's).
FormOutcome FormToConfig(const SettingsForm& form, const LayoutCatalogue& catalogue, MapperConfig& config);

// What the start-up entry becomes on Save.
enum class StartUpStep : uint8_t { Write, Remove };
constexpr StartUpStep StartUpStepOf(const SettingsForm& form) {
  return form.runOnStartup ? StartUpStep::Write : StartUpStep::Remove;
}

// The switch key reader's result for a slot: Ok stores the word read, Unassign stores 0 (the
// reader hands back 0 then); Cancel and a reader that could not open keep the old key.
void TakeReaderResult(intptr_t readerResult, ScanWord captured, ScanWord& switchKey);

// The load button says whether the engine was there at the last look.
const WChar* LoadButtonCaption(bool engineFound);
