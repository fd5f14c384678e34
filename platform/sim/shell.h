// The shell of the simulated device as the user meets it: message boxes and popup menus whose
// answers the driver scripts, the tray, named events and the idle timer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/sim/scheduler.h"
#include "platform/sim/ui_state.h"
#include "platform/sim/views.h"
#include "platform/sim/windows.h"

namespace sim {

class Shell {
 public:
  Shell(Scheduler& scheduler, Windows& windows, Ui& ui);
  Shell(const Shell&) = delete;
  Shell& operator=(const Shell&) = delete;

  // ---- what the driver does -------------------------------------------------------------------
  // Answers for the next message boxes, in order, each given `afterMs` of device time after its box
  // opens; the program's windows go on receiving their messages meanwhile. Without an answer, or
  // with one after 0 ms, the box closes at once. An answer that is not a button of the box is one
  // the user cannot press: the box then closes with its default button, at the same time.
  void QueueMessageBoxAnswer(int answer, uint32_t afterMs = 0) { answers_.push_back({answer, afterMs}); }
  // The identifiers the next popup menus return, in order, each chosen `afterMs` after its menu
  // opens; without one, nothing is chosen (0) at once, and an identifier that is not an item of
  // the menu chooses nothing, as a tap beside the menu does.
  void QueueMenuChoice(uint32_t id, uint32_t afterMs = 0) { ui_.menuChoices.push_back({id, afterMs}); }
  void SetNamedEventExists(const std::u16string& name, bool exists) { namedEvents_[name] = exists; }
  // The user taps the tray icon (the `index`th, oldest first): its window gets the callback message
  // with WM_LBUTTONDOWN. False when there is no such icon.
  bool TapTrayIcon(size_t index = 0);
  std::vector<TrayIconInfo> TrayIcons() const;

  // ---- what the platform calls reach ------------------------------------------------------------
  int ShowMessageBox(const WChar* text, const WChar* title, uint32_t flags);
  void LogIdleReset() { scheduler_.Log(LogKind::IdleReset); }
  bool SetNamedEvent(const WChar* name);

 private:
  struct ScriptedAnswer {
    int button;
    uint32_t afterMs;
  };

  Scheduler& scheduler_;
  Windows& windows_;
  Ui& ui_;
  std::vector<ScriptedAnswer> answers_;
  std::map<std::u16string, bool, std::less<>> namedEvents_;  // looked up on the key path: no temporaries
};

}  // namespace sim
