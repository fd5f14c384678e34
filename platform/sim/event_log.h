// What the simulated device logs: one entry an event, its texts in one string pool. Both are
// reserved up front so that logging on the key path never allocates.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace sim {

enum class LogKind {
  Char,          // a = UTF-16 unit typed into the focused window
  KeyDown,       // a = virtual-key code injected by a program
  KeyUp,         // a = virtual-key code injected by a program
  Raw,           // a = ScanWord of a user press that no hot key caught
  HotKey,        // a = ScanWord pressed, b = hot key id, c = pid of the owner
  Start,         // s1 = path, s2 = params (b = 1 when there are params); a = pid or 0 on failure
  Exit,          // a = pid, b = exit code, s1 = path
  MessageBox,    // s1 = title, s2 = text, a = flags, b = the button returned; c = how many ms the box
                 //   stayed open when a scripted answer closed it, -1 when none did (the default button
                 //   at once); logged when the box opens
  Post,          // s1 = class of the target window, a = message, b = wParam, c = lParam
  Broadcast,     // a = message, b = wParam
  IdleReset,     // the platform's idle timer was reset
  EventSet,      // s1 = event name
  TextDrawn,     // s1 = text, s2 = class of the window it was drawn into (empty on an icon), a = that
                 //   window's handle value (0 on an icon)
  TrayAdd,       // s1 = tip
  TrayDelete,    //
  Menu,          // s1 = the items, one a line ("-" for a separator), a = the identifier chosen (0: none),
                 //   b, c = the position asked for
  WindowOpen,    // a top-level window or dialog became visible: s1 = its title, a = its handle value
  WindowClosed,  // that window was hidden, destroyed or ended: s1 = its title, a = its handle value
  Reboot,        // a program soft-reset the device; nothing is logged after it
  HookReturned,  // an entry point of the setup hook library returned: s1 = its name, a = its result
};

struct LogEntry {
  uint64_t time;
  LogKind kind;
  int pid;  // the program that caused it (0 = driver)
  uint32_t a, b;
  int64_t c;
  uint32_t s1Offset, s1Length, s2Offset, s2Length;
};

class EventLog {
 public:
  EventLog();

  // A new entry at `time` caused by `pid`. Once the log is closed (the device restarted) the entry
  // is a scratch one that nobody reads.
  LogEntry& Add(LogKind kind, uint64_t time, int pid);
  // The same with its texts.
  LogEntry& Add(LogKind kind, uint64_t time, int pid, std::u16string_view s1, std::u16string_view s2 = {});
  // Puts `s` into the pool: its offset, and its length into `length`.
  uint32_t AddString(std::u16string_view s, uint32_t* length);
  void Close() { closed_ = true; }

  const std::vector<LogEntry>& Entries() const { return entries_; }
  std::u16string Text1(const LogEntry& e) const { return strings_.substr(e.s1Offset, e.s1Length); }
  std::u16string Text2(const LogEntry& e) const { return strings_.substr(e.s2Offset, e.s2Length); }
  void Clear();

 private:
  std::vector<LogEntry> entries_;
  std::u16string strings_;
  bool closed_ = false;
  LogEntry unlogged_{};
};

}  // namespace sim
