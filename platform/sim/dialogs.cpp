// Dialogs and their controls on the simulated device: the records behind the windows.
#include "platform/sim/dialogs.h"

#include <algorithm>

namespace sim {

using Kind = Dialogs::Kind;

namespace {

// Button and CheckBox share the "button" class, so only the record's kind tells them apart; None
// falls through to the empty class name.
const char16_t* ClassOf(Kind kind) {
  switch (kind) {
    case Kind::Static: return u"static";
    case Kind::Button:
    case Kind::CheckBox: return u"button";
    case Kind::Edit: return u"edit";
    case Kind::Combo: return u"combobox";
    case Kind::List: return u"listbox";
    case Kind::Spinner: return u"updown";
    case Kind::Dialog: return kDialogClass;
    case Kind::None: break;
  }
  return u"";
}

// Every message returns 0; a paint request is answered only by validating the window, so the
// control draws nothing and its paint request is cleared.
intptr_t ControlWindowProc(void*, plat::Window window, uint32_t message, uintptr_t, intptr_t) {
  if (message == plat::kWmPaint) plat::ValidateWindow(window);
  return 0;
}

// Any kind without its own control type, including Dialog and None, is reported as Static.
ControlType TypeOf(Kind kind) {
  switch (kind) {
    case Kind::Button: return ControlType::Button;
    case Kind::CheckBox: return ControlType::CheckBox;
    case Kind::Edit: return ControlType::Edit;
    case Kind::Combo: return ControlType::Combo;
    case Kind::List: return ControlType::List;
    case Kind::Spinner: return ControlType::Spinner;
    default: return ControlType::Static;
  }
}

}  // namespace

Dialogs::Dialogs(Windows& windows) : windows_(windows) {}

// Null unless the window is live, its index has a slot, and that slot's kind was set; a slot just
// reset by Make stays invisible until its kind is given.
Dialogs::Record* Dialogs::Of(plat::Window window) {
  const size_t i = WindowIndex(window);
  if (windows_.Win(window) == nullptr || i >= records_.size() || records_[i].kind == Kind::None) return nullptr;
  return &records_[i];
}

const Dialogs::Record* Dialogs::Of(plat::Window window) const {
  const size_t i = WindowIndex(window);
  if (windows_.Win(window) == nullptr || i >= records_.size() || records_[i].kind == Kind::None) return nullptr;
  return &records_[i];
}

// Grows the table to cover the window's index, then resets the slot to defaults, discarding any
// earlier record there. A later resize can move the records, so the returned reference should not
// be kept across another Make.
Dialogs::Record& Dialogs::Make(plat::Window window) {
  const size_t i = WindowIndex(window);
  if (records_.size() <= i) records_.resize(i + 1);
  records_[i] = Record{};
  return records_[i];
}

plat::Window Dialogs::NewControl(plat::Window parent, int id, Kind kind, const WChar* text, int x, int y, int width,
                                 int height) {
  WindowRec rec{};
  rec.className = ClassOf(kind);
  rec.title = text != nullptr ? text : u"";
  rec.proc = ControlWindowProc;
  rec.traits = plat::kWindowVisible;
  rec.parent = parent;
  rec.controlId = id;
  rec.x = x;
  rec.y = y;
  rec.width = width;
  rec.height = height;
  rec.visible = true;
  // The window must exist before Make, because its index decides which record slot it gets.
  plat::Window window = windows_.AddSystemWindow(std::move(rec));
  Make(window).kind = kind;
  return window;
}

// Children come back in the order the window table gives; each is reported whether or not it has a
// record.
std::vector<ControlInfo> Dialogs::Controls(plat::Window window) const {
  std::vector<ControlInfo> out;
  for (const plat::Window child : windows_.Children(window)) {
    const WindowRec& w = *windows_.Win(child);
    const Record* rec = Of(child);
    // Defaults for a child without a record: an enabled, unchecked Static control with no limit,
    // no entries, selection -1, zero drop width and no buddy.
    ControlInfo info{child, w.controlId, ControlType::Static, w.title, true, false, 0, {}, -1, 0, nullptr, {}};
    if (rec != nullptr) {
      info.type = TypeOf(rec->kind);
      info.enabled = rec->enabled;
      info.checked = rec->checked;
      info.editLimit = rec->editLimit;
      info.entries = rec->entries;
      info.selected = rec->selected;
      info.dropWidth = rec->dropWidth;
      info.buddy = rec->buddy;
    }
    // The area is filled in after the record fields and does not depend on the record.
    windows_.WindowArea(child, &info.area);
    out.push_back(std::move(info));
  }
  return out;
}

}  // namespace sim
