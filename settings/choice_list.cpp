/*
 * Builds the settings dialog's choice lists and reads and sets them only through 16-bit item data.
 * The item data is what picks an entry, never its position.
 */
#include "settings/choice_list.h"

namespace {

constexpr int kListX = 5;
constexpr int kListY = 5;
constexpr int kSpinnerListWidth = 75;
constexpr int kSpinnerListHeight = 29;
constexpr int kDropDownWidth = 10;
// The drop-down's height includes its dropped part, while a plain list is only one row high.
constexpr int kDropDownHeight = 165;  // with the dropped part
constexpr uintptr_t kNoEntry = 0xFFFF;

}  // namespace

plat::Window NewDeviceChoiceList(plat::Window dialog, int controlId, bool spinnerList) {
  if (!spinnerList) {
    return plat::NewChoiceList(dialog, controlId, plat::ChoiceListStyle::SortedDropDown, kListX, kListY, kDropDownWidth,
                               kDropDownHeight);
  }
  plat::Window list = plat::NewChoiceList(dialog, controlId, plat::ChoiceListStyle::PlainList, kListX, kListY,
                                          kSpinnerListWidth, kSpinnerListHeight);
  // Without a list there is nothing for a spinner to step through, so none is made.
  if (list != nullptr) plat::NewSpinner(dialog, SpinnerId(controlId), list);
  return list;
}

bool AddChoiceWithData(plat::Window list, const plat::WChar* text, uint16_t data) {
  const int position = plat::AddChoice(list, text);
  // A negative position means the text was not added, so no data is set.
  return position >= 0 && plat::SetChoiceData(list, position, data);
}

bool SelectChoiceByData(plat::Window list, uint16_t data) {
  // A read past the last entry fails with every bit set; no entry of ours carries 0xFFFF.
  for (int position = 0;; ++position) {
    const uintptr_t entry = static_cast<uintptr_t>(plat::ChoiceData(list, position));
    if ((entry & kNoEntry) == kNoEntry) return false;
    // The whole item data is compared, not just its low 16 bits.
    if (entry == data) return plat::SelectChoice(list, position);
  }
}

uint16_t SelectedChoiceData(plat::Window list) {
  const int position = plat::SelectedChoice(list);
  if (position < 0) return kNoSelection;
  // Masked to 16 bits, so the result matches what AddChoiceWithData stored.
  return static_cast<uint16_t>(static_cast<uintptr_t>(plat::ChoiceData(list, position)) & 0xFFFF);
}
