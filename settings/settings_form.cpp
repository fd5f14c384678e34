#include "settings/settings_form.h"

#include "platform/wtext.h"
#include "settings/key_captions.h"

void FormOfConfig(const MapperConfig& config, const LayoutCatalogue& catalogue, bool startUpEntryExists,
                  SettingsForm& form) {
  form = SettingsForm{};
  for (int slot = 0; slot < kLayoutSlots; ++slot) {
    // At most the catalogue's size plus two: 16 bits hold it.
    form.layoutChoices[slot] = static_cast<uint16_t>(SlotChoice(catalogue, config.layoutFiles[slot]));
  }
  form.hintMode = config.hintMode;
  form.keypressDelay = config.keypressTimeout;
  wtext::Copy(form.hint, kFormHintLength, config.defaultHint);
  form.hintRead = true;
  form.runOnStartup = startUpEntryExists;
  CaptionSwitchKeys(config, form);
}

void CaptionSwitchKeys(const MapperConfig& config, SettingsForm& form) {
  for (int i = 0; i < kSwitchKeys; ++i) {
    SwitchKeyCaption(config.switchKeys[i], form.switchKeyCaptions[i], kSwitchKeyCaptionLength);
  }
}

int LayoutListLength(const LayoutCatalogue& catalogue, int slot) { return catalogue.count + (slot == 0 ? 1 : 3); }

FixedChoice LayoutListEntry(const LayoutCatalogue& catalogue, int slot, int index) {
  if (index == 0) return {kDefaultLayoutSlot, static_cast<uint16_t>(kDefaultLayoutChoice)};
  if (index <= catalogue.count) return {catalogue.entries[index - 1].layoutName, static_cast<uint16_t>(index)};
  if (slot != 0 && index == catalogue.count + 1) {
    return {kUnassignedSlot, static_cast<uint16_t>(UnassignedChoice(catalogue))};
  }
  if (slot != 0 && index == catalogue.count + 2) return {kUnloadSlot, static_cast<uint16_t>(UnloadChoice(catalogue))};
  return {nullptr, 0};
}

FormOutcome FormToConfig(const SettingsForm& form, const LayoutCatalogue& catalogue, MapperConfig& config) {
  // First, so that a refused hint leaves the record as it was. A box that could not be read leaves
  // the old hint.
  if (form.hintRead) {
    // Ended within the field whatever the record holds; a text that fills it shows as too long.
    WChar hint[kFormHintLength];
    wtext::CopyN(hint, kFormHintLength, form.hint, kFormHintLength - 1);
    const TextLossCheck check = CheckConfigText(hint, ConfigTextField::DefaultHint);
    if (check.loss != TextLoss::None) return HintOutcome(hint, check);
    wtext::Copy(config.defaultHint, kConfigTextLength, hint);
  }
  for (int slot = 0; slot < kLayoutSlots; ++slot) {
    StoreSlotChoice(catalogue, form.layoutChoices[slot], slot == 0, config.layoutFiles[slot], kConfigTextLength);
  }
  config.hintMode = form.hintMode;
  config.keypressTimeout = form.keypressDelay;
  return Proceed();
}

void TakeReaderResult(intptr_t readerResult, ScanWord captured, ScanWord& switchKey) {
  if (readerResult > 0) switchKey = captured;
}

const WChar* LoadButtonCaption(bool engineFound) { return engineFound ? u"Unload Now" : u"Load Now"; }
