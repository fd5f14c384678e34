// The shell of the simulated device: message boxes, named events, the tray as the user taps it.
#include "platform/sim/shell.h"

#include <algorithm>
#include <iterator>

namespace sim {

namespace {

int DefaultButton(uint32_t flags) {
  const uint32_t def = (flags >> 8) & 0xF;  // 0 first, 1 second, 2 third button
  switch (flags & 0xF) {
    case plat::kMbOkCancel: return def == 1 ? plat::kIdCancel : plat::kIdOk;
    case 2: return def == 0 ? 3 : (def == 1 ? 4 : 5);  // abort, retry, ignore
    case plat::kMbYesNoCancel: return def == 0 ? plat::kIdYes : (def == 1 ? plat::kIdNo : plat::kIdCancel);
    case plat::kMbYesNo: return def == 1 ? plat::kIdNo : plat::kIdYes;
    case 5: return def == 1 ? plat::kIdCancel : 4;  // retry, cancel
    default: return plat::kIdOk;
  }
}

bool HasButton(uint32_t flags, int button) {
  // The buttons of each kind of box, by the kind's number; kinds beyond these show OK alone.
  static constexpr int kButtons[][3] = {
      {plat::kIdOk, 0, 0},
      {plat::kIdOk, plat::kIdCancel, 0},
      {3, 4, 5},  // abort, retry, ignore
      {plat::kIdYes, plat::kIdNo, plat::kIdCancel},
      {plat::kIdYes, plat::kIdNo, 0},
      {4, plat::kIdCancel, 0},  // retry, cancel
  };
  const uint32_t kind = flags & 0xF;
  const int* row = kButtons[kind < std::size(kButtons) ? kind : 0];
  return button != 0 && (row[0] == button || row[1] == button || row[2] == button);
}

}  // namespace

Shell::Shell(Scheduler& scheduler, Windows& windows, Ui& ui) : scheduler_(scheduler), windows_(windows), ui_(ui) {
  for (const char16_t* name : {u"BackLightChangeEvent", u"UserActiveEvent", u"TouchEvent"}) {
    namedEvents_[name] = true;
  }
}

// The box is logged as it opens, with the button it is going to return, so that the log reads in
// the order things appear on the screen.
int Shell::ShowMessageBox(const WChar* text, const WChar* title, uint32_t flags) {
  int answer = DefaultButton(flags);
  int64_t openMs = -1;
  if (!answers_.empty()) {
    const ScriptedAnswer scripted = answers_.front();
    answers_.erase(answers_.begin());
    if (HasButton(flags, scripted.button)) answer = scripted.button;
    openMs = scripted.afterMs;
  }
  LogEntry& e = scheduler_.Log(LogKind::MessageBox, title != nullptr ? title : u"", text != nullptr ? text : u"");
  e.a = flags;
  e.b = static_cast<uint32_t>(answer);
  e.c = openMs;
  if (openMs > 0) windows_.ModalWait(static_cast<uint32_t>(openMs));
  return answer;
}

bool Shell::SetNamedEvent(const WChar* name) {
  auto it = namedEvents_.find(std::u16string_view(name));
  if (it == namedEvents_.end() || !it->second) return false;
  scheduler_.Log(LogKind::EventSet, name);
  return true;
}

std::vector<const Ui::TrayRec*> Ui::TrayInOrder() const {
  std::vector<const TrayRec*> out;
  for (const TrayRec& t : tray) {
    if (t.live) out.push_back(&t);
  }
  std::sort(out.begin(), out.end(), [](const TrayRec* a, const TrayRec* b) { return a->serial < b->serial; });
  return out;
}

bool Shell::TapTrayIcon(size_t index) {
  const auto shown = ui_.TrayInOrder();
  if (index >= shown.size()) return false;
  const Ui::TrayRec& icon = *shown[index];
  const WindowRec* w = windows_.Win(icon.window);
  if (w == nullptr) return false;
  // The shell posts the tap; it is the user's doing, not a program's post, so it is not logged.
  return windows_.Enqueue({icon.window, icon.callbackMessage, icon.id, static_cast<intptr_t>(plat::kWmLButtonDown)});
}

std::vector<TrayIconInfo> Shell::TrayIcons() const {
  std::vector<TrayIconInfo> out;
  for (const Ui::TrayRec* shown : ui_.TrayInOrder()) {
    const Ui::TrayRec& t = *shown;
    TrayIconInfo info{t.window, t.id, t.callbackMessage, t.tip, false, 0, 0, {}};
    size_t i = reinterpret_cast<uintptr_t>(t.icon) - 1;
    if (t.icon != nullptr && i < ui_.icons.size() && ui_.icons[i].live) {
      const Ui::IconRec& icon = ui_.icons[i];
      info.iconAlive = true;
      info.iconResource = icon.resourceId;
      info.iconSize = icon.size;
      info.iconPicture = icon.canvas.Ops();
    }
    out.push_back(std::move(info));
  }
  return out;
}

}  // namespace sim
