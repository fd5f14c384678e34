// Controls of the simulated device's dialogs as inspectable records: texts, enabling, check boxes,
// edit limits, and choice lists with the platform's list semantics.
#include <algorithm>

#include "platform/platform.h"
#include "platform/sim/device.h"
#include "platform/wtext.h"

namespace sim {

using Kind = sim::Dialogs::Kind;

namespace {

SimDevice& D() { return SimDevice::Current(); }

// The record of one of the calling program's controls.
sim::Dialogs::Record* Mine(plat::Window window) {
  SimDevice& d = D();
  auto* rec = d.Dialogs().Of(window);
  if (rec == nullptr || d.Windows().Win(window)->owner != d.Scheduler().CurrentPid()) return nullptr;
  return rec;
}

sim::Dialogs::Record* MyList(plat::Window window) {
  auto* rec = Mine(window);
  return rec != nullptr && (rec->kind == Kind::Combo || rec->kind == Kind::List) ? rec : nullptr;
}

// The sorted combo box's order: case ignored, and among the ASCII characters punctuation and blanks
// before digits before letters, as the platform's string sort puts them.
int SortRank(WChar c) {
  if (c >= 0x80) return 2;
  if (c >= u'0' && c <= u'9') return 1;
  if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z')) return 2;
  return 0;
}

int CompareForSort(const std::u16string& a, const std::u16string& b) {
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    const WChar x = wtext::LowerUnit(a[i]), y = wtext::LowerUnit(b[i]);
    if (x == y) continue;
    const int rx = SortRank(x), ry = SortRank(y);
    if (rx != ry) return rx < ry ? -1 : 1;
    return x < y ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

}  // namespace

}  // namespace sim

namespace plat {

using sim::D;
using sim::Kind;

bool SetWindowTitle(Window window, const WChar* text) {
  auto* w = D().Windows().Win(window);
  if (w == nullptr || w->owner != D().Scheduler().CurrentPid()) return false;
  w->title = text != nullptr ? text : u"";
  w->invalid = true;
  return true;
}

bool EnableControl(Window control, bool enabled) {
  auto* rec = sim::Mine(control);
  if (rec == nullptr) return false;
  rec->enabled = enabled;
  return true;
}

bool SetBoxChecked(Window checkBox, bool checked) {
  auto* rec = sim::Mine(checkBox);
  if (rec == nullptr || rec->kind != Kind::CheckBox) return false;
  rec->checked = checked;
  return true;
}

bool BoxChecked(Window checkBox) {
  auto* rec = sim::Mine(checkBox);
  return rec != nullptr && rec->kind == Kind::CheckBox && rec->checked;
}

bool LimitEditText(Window edit, size_t maxUnits) {
  auto* rec = sim::Mine(edit);
  if (rec == nullptr || rec->kind != Kind::Edit) return false;
  rec->editLimit = maxUnits;
  return true;
}

bool GetWindowArea(Window window, Rect* rect) { return D().Windows().WindowArea(window, rect); }

Window NewChoiceList(Window dialog, int controlId, ChoiceListStyle style, int x, int y, int width, int height) {
  sim::SimDevice& d = D();
  auto* parent = d.Windows().Win(dialog);
  if (parent == nullptr || parent->owner != d.Scheduler().CurrentPid()) return nullptr;
  const bool dropDown = style == ChoiceListStyle::SortedDropDown;
  Window list = D().Dialogs().NewControl(dialog, controlId, dropDown ? Kind::Combo : Kind::List, nullptr, x, y, width,
                                         dropDown ? sim::kComboClosedHeight : height);
  if (dropDown) d.Dialogs().Of(list)->droppedHeight = height;
  return list;
}

// A sorted list puts the entry after every entry that sorts before or equal to it, so equal texts
// keep the order they were added in; the selected entry stays selected.
int AddChoice(Window list, const WChar* text) {
  auto* rec = sim::MyList(list);
  if (rec == nullptr || text == nullptr) return -1;
  std::u16string entry = text;
  size_t at = rec->entries.size();
  if (rec->kind == Kind::Combo) {
    at = 0;
    while (at < rec->entries.size() && sim::CompareForSort(rec->entries[at].text, entry) <= 0) ++at;
  }
  rec->entries.insert(rec->entries.begin() + static_cast<std::ptrdiff_t>(at), sim::ChoiceEntry{std::move(entry), 0});
  if (rec->selected >= static_cast<int>(at)) ++rec->selected;
  return static_cast<int>(at);
}

bool SetChoiceData(Window list, int position, uintptr_t data) {
  auto* rec = sim::MyList(list);
  if (rec == nullptr || position < 0 || static_cast<size_t>(position) >= rec->entries.size()) return false;
  rec->entries[static_cast<size_t>(position)].data = data;
  return true;
}

intptr_t ChoiceData(Window list, int position) {
  auto* rec = sim::MyList(list);
  if (rec == nullptr || position < 0 || static_cast<size_t>(position) >= rec->entries.size()) return -1;
  return static_cast<intptr_t>(rec->entries[static_cast<size_t>(position)].data);
}

// As the platform does, a position that is no entry (-1 among them) leaves nothing selected; only a
// real entry counts as success.
bool SelectChoice(Window list, int position) {
  auto* rec = sim::MyList(list);
  if (rec == nullptr) return false;
  const bool entry = position >= 0 && static_cast<size_t>(position) < rec->entries.size();
  rec->selected = entry ? position : -1;
  return entry;
}

int SelectedChoice(Window list) {
  auto* rec = sim::MyList(list);
  return rec != nullptr ? rec->selected : -1;
}

bool SetChoiceDropWidth(Window list, int width) {
  auto* rec = sim::MyList(list);
  if (rec == nullptr || rec->kind != Kind::Combo) return false;
  rec->dropWidth = width;
  return true;
}

Window NewSpinner(Window dialog, int controlId, Window buddy) {
  sim::SimDevice& d = D();
  auto* parent = d.Windows().Win(dialog);
  if (parent == nullptr || parent->owner != d.Scheduler().CurrentPid()) return nullptr;
  Window spinner = D().Dialogs().NewControl(dialog, controlId, Kind::Spinner, nullptr, 0, 0, 0, 0);
  d.Dialogs().Of(spinner)->buddy = buddy;
  return spinner;
}

bool SetSpinnerBuddy(Window spinner, Window buddy) {
  auto* rec = sim::Mine(spinner);
  if (rec == nullptr || rec->kind != Kind::Spinner) return false;
  rec->buddy = buddy;
  return true;
}

}  // namespace plat
