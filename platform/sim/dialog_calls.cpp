// Modal dialogs of the simulated device: made from a template, served by a nested loop that hands
// the program's windows everything its own loop would (but the quit request), until CloseDialog.
#include <algorithm>

#include "platform/platform.h"
#include "platform/sim/device.h"
#include "platform/wtext.h"

namespace sim {

using Kind = Dialogs::Kind;

namespace {

SimDevice& D() { return SimDevice::Current(); }

Kind KindOf(plat::ControlKind kind) {
  switch (kind) {
    case plat::ControlKind::Label:
    case plat::ControlKind::LabelRight:
    case plat::ControlKind::LabelCentered: return Kind::Static;
    case plat::ControlKind::Button:
    case plat::ControlKind::DefaultButton: return Kind::Button;
    case plat::ControlKind::CheckBox: return Kind::CheckBox;
    case plat::ControlKind::Edit: return Kind::Edit;
  }
  return Kind::Static;
}

// What the platform's dialog manager does with what the procedure leaves alone: a paint counts as
// done, and the close box is the Cancel command.
intptr_t DialogWindowProc(void* context, plat::Window window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
  auto* run = static_cast<DialogRun*>(context);
  if (message == plat::kWmCreate || run == nullptr) return 0;
  const intptr_t handled = run->proc(run->context, window, message, wParam, lParam);
  if (handled != 0) return handled;
  if (message == plat::kWmPaint) plat::ValidateWindow(window);
  if (message == plat::kWmClose)
    plat::PostToWindow(window, plat::kWmCommand, static_cast<uintptr_t>(plat::kIdCancel), 0);
  return 0;
}

// Clears the record's pointer to the run on every way out of RunDialog, the device's unwinding
// included, so nothing can reach the finished run.
struct RunGuard {
  plat::Window dialog;
  plat::Window owner;
  ~RunGuard() {
    SimDevice& d = D();
    if (auto* rec = d.Dialogs().Of(dialog)) rec->run = nullptr;
    if (auto* rec = d.Dialogs().Of(owner)) rec->ownedModal = std::max(0, rec->ownedModal - 1);
  }
};

}  // namespace

}  // namespace sim

namespace plat {

using sim::D;
using sim::Kind;

intptr_t RunDialog(const DialogTemplate& dialogTemplate, Window owner, DialogProc proc, void* context) {
  sim::SimDevice& d = D();
  if (proc == nullptr || (owner != nullptr && d.Windows().Win(owner) == nullptr)) return -1;
  if (dialogTemplate.items == nullptr && dialogTemplate.itemCount != 0) return -1;
  sim::DialogRun run{proc, context, false, 0};

  const int width = sim::DialogUnitsToPixelsX(dialogTemplate.width);
  const int height = sim::DialogUnitsToPixelsY(dialogTemplate.height) + d.Options().captionHeight;
  int x = sim::DialogUnitsToPixelsX(dialogTemplate.x);
  int y = sim::DialogUnitsToPixelsY(dialogTemplate.y);
  if ((dialogTemplate.looks & kDialogCentered) != 0) {
    x = std::max(0, (d.Options().screenWidth - width) / 2);
    y = std::max(0, (d.Options().screenHeight - height) / 2);
  }
  sim::WindowRec rec{};
  rec.className = sim::kDialogClass;
  rec.proc = sim::DialogWindowProc;
  rec.context = &run;
  rec.traits = kWindowVisible;
  rec.x = x;
  rec.y = y;
  rec.width = width;
  rec.height = height;
  // Shown once its controls are there, as the platform shows a dialog after WM_INITDIALOG.
  rec.visible = false;
  if (dialogTemplate.title != nullptr) {
    for (const char* c = dialogTemplate.title; *c != 0; ++c) rec.title.push_back(static_cast<unsigned char>(*c));
  }
  Window dialog = d.Windows().AddSystemWindow(std::move(rec));
  auto& record = d.Dialogs().Make(dialog);
  record.kind = Kind::Dialog;
  record.run = &run;
  if (auto* ownerRec = d.Dialogs().Of(owner)) ++ownerRec->ownedModal;
  const sim::RunGuard guard{dialog, owner};

  WChar text[256];
  for (size_t i = 0; i < dialogTemplate.itemCount; ++i) {
    const DialogItem& item = dialogTemplate.items[i];
    size_t n = 0;
    for (const char* c = item.text != nullptr ? item.text : ""; *c != 0 && n + 1 < std::size(text); ++c) {
      text[n++] = static_cast<unsigned char>(*c);
    }
    text[n] = 0;
    D().Dialogs().NewControl(dialog, item.id, sim::KindOf(item.kind), text, sim::DialogUnitsToPixelsX(item.x),
                             sim::DialogUnitsToPixelsY(item.y), sim::DialogUnitsToPixelsX(item.width),
                             sim::DialogUnitsToPixelsY(item.height));
  }

  d.Windows().CallProc(dialog, kWmInitDialog, 0, reinterpret_cast<intptr_t>(context));
  if (!run.ended) {
    if (auto* w = d.Windows().Win(dialog)) {
      w->visible = true;
      w->invalid = true;
      d.Windows().Announce(dialog, true);
      d.Windows().SetForeground(dialog);
    }
  }
  Message m;
  while (!run.ended && d.Windows().Win(dialog) != nullptr) {
    if (d.Windows().TakeMessage(&m, nullptr, true, false)) {
      d.Windows().CallProc(m.window, m.message, m.wParam, m.lParam);
      continue;
    }
    d.Scheduler().BlockForModal(UINT64_MAX);
  }
  const intptr_t result = run.result;
  if (d.Windows().Win(dialog) != nullptr) RemoveWindow(dialog);
  return result;
}

bool CloseDialog(Window dialog, intptr_t result) {
  sim::SimDevice& d = D();
  auto* rec = d.Dialogs().Of(dialog);
  if (rec == nullptr || rec->kind != Kind::Dialog || rec->run == nullptr ||
      d.Windows().Win(dialog)->owner != d.Scheduler().CurrentPid()) {
    return false;
  }
  rec->run->ended = true;
  rec->run->result = result;
  return true;
}

// The shell library is there on a Smartphone or a Pocket PC: the dialog fills the screen and gains
// the Done button.
bool FitDialogToShell(Window dialog) {
  sim::SimDevice& d = D();
  auto* rec = d.Dialogs().Of(dialog);
  if (d.Options().deviceKind == sim::DeviceKind::WindowsCE || rec == nullptr || rec->kind != Kind::Dialog) return false;
  rec->fitted = true;
  return PlaceWindow(dialog, 0, 0, d.Options().screenWidth, d.Options().screenHeight, true);
}

}  // namespace plat
