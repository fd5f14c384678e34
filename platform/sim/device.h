// A simulated handheld: the backend behind platform.h on the build host.
//
// The device holds its areas: the scheduler (programs and virtual time, scheduler.h), the windows
// and their messages (windows.h), the keyboard and its hot keys (keyboard.h), the file system
// (files.h), the shell (shell.h), dialogs and their controls (dialogs.h), what drawing left behind
// (ui_state.h) and the code page. A driver (a test or tool playing the user) mostly needs the few
// calls below; the areas answer the rest.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"
#include "platform/sim/codepage.h"
#include "platform/sim/dialogs.h"
#include "platform/sim/event_log.h"
#include "platform/sim/files.h"
#include "platform/sim/hot_keys.h"
#include "platform/sim/keyboard.h"
#include "platform/sim/options.h"
#include "platform/sim/scheduler.h"
#include "platform/sim/shell.h"
#include "platform/sim/ui_state.h"
#include "platform/sim/views.h"
#include "platform/sim/windows.h"

namespace sim {

class SimDevice {
 public:
  explicit SimDevice(SimOptions options);
  ~SimDevice();
  SimDevice(const SimDevice&) = delete;
  SimDevice& operator=(const SimDevice&) = delete;

  // ---- what a driver does ---------------------------------------------------------------------
  // Makes `entry` the program started by that device path (compared without regard to case).
  // Starting a path without an entry that names an existing file runs a stand-in that exits 0 at
  // once; a path with neither fails to start.
  void InstallProgram(const std::u16string& path, ProgramEntry entry);
  plat::Process Start(const std::u16string& path, const WChar* params = nullptr);
  // Lets the programs run for `ms` milliseconds of device time.
  void RunFor(uint32_t ms);
  // Runs until the program has exited or `maxMs` have passed; true when it exited.
  bool RunUntilExit(plat::Process process, uint32_t maxMs);
  // The user presses and releases a key combination (flag bits held as modifiers around the key).
  void Press(uint16_t scanWord);
  // The answer to the next message box not yet answered (Shell::QueueMessageBoxAnswer).
  void QueueMessageBoxAnswer(int answer, uint32_t afterMs = 0);
  const std::vector<LogEntry>& Log() const { return log_.Entries(); }
  std::u16string LogText1(const LogEntry& e) const { return log_.Text1(e); }
  std::u16string LogText2(const LogEntry& e) const { return log_.Text2(e); }
  void ClearLog() { log_.Clear(); }
  // An entry of the caller's own, now.
  LogEntry& LogEvent(LogKind kind, std::u16string_view s1, std::u16string_view s2 = {});
  const SimOptions& Options() const { return options_; }

  // ---- the areas --------------------------------------------------------------------------------
  sim::Scheduler& Scheduler() { return scheduler_; }
  const sim::Scheduler& Scheduler() const { return scheduler_; }
  sim::Windows& Windows() { return windows_; }
  const sim::Windows& Windows() const { return windows_; }
  sim::Keyboard& Keyboard() { return keyboard_; }
  const sim::Keyboard& Keyboard() const { return keyboard_; }
  sim::Files& Files() { return files_; }
  const sim::Files& Files() const { return files_; }
  sim::Shell& Shell() { return shell_; }
  const sim::Shell& Shell() const { return shell_; }
  sim::Dialogs& Dialogs() { return dialogs_; }
  const sim::Dialogs& Dialogs() const { return dialogs_; }
  Ui& UiState() { return ui_; }
  const Ui& UiState() const { return ui_; }
  CodePageConverter& CodePage() { return codePage_; }

  // The device of the calling program (platform calls run on the thread holding the token).
  static SimDevice& Current();

 private:
  // Declared in the order they are made: each area is given those before it.
  SimOptions options_;
  EventLog log_;
  CodePageConverter codePage_;
  Ui ui_;
  HotKeyTable hotKeys_;
  sim::Files files_;
  sim::Scheduler scheduler_;
  sim::Windows windows_;
  sim::Keyboard keyboard_;
  sim::Shell shell_;
  sim::Dialogs dialogs_;
};

}  // namespace sim
