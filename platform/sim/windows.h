// The simulated device's windows: window classes, the window table, message queues, painting,
// timers and the foreground window.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/sim/hot_keys.h"
#include "platform/sim/options.h"
#include "platform/sim/scheduler.h"

namespace sim {

// The class of the dialogs the platform makes; a top-level one has a caption above its client area.
constexpr const char16_t kDialogClass[] = u"Dialog";

struct WindowRec {
  int owner;
  std::u16string className, title, text;
  plat::WndProc proc;
  void* context;        // handed to `proc` with every message
  uint32_t traits;      // plat::WindowTrait bits
  plat::Window parent;  // nullptr for a top-level window
  int controlId;
  int x, y, width, height;  // a child's position is inside its parent's client area
  bool visible, invalid, destroyed;
  bool announced;  // logged as open (top-level windows), not yet as closed
};

inline plat::Window ToWindow(size_t index) { return reinterpret_cast<plat::Window>(index + 1); }
inline size_t WindowIndex(plat::Window w) { return reinterpret_cast<uintptr_t>(w) - 1; }

class Windows {
 public:
  Windows(const SimOptions& options, Scheduler& scheduler, HotKeyTable& hotKeys);
  Windows(const Windows&) = delete;
  Windows& operator=(const Windows&) = delete;

  // What the scheduler asks of this table.
  Scheduler::WindowHooks Hooks();

  // ---- what the driver does -------------------------------------------------------------------
  // A window of another program becomes the foreground window and takes the keyboard focus.
  plat::Window ShowForeignWindow(const std::u16string& className, const std::u16string& title);
  // SetForeground(nullptr) leaves the device without a foreground window.
  void SetForeground(plat::Window window);
  plat::Window Foreground() const { return foreground_; }
  // The text typed into the foreground window.
  std::u16string FocusText() const;
  void ClearFocusText();
  // The newest top-level window with that title, dialogs included; nullptr when none.
  plat::Window FindTitled(const std::u16string& title) const;
  plat::Window FindWindow(const std::u16string& className, const std::u16string& title) const;
  std::u16string WindowClass(plat::Window window) const;
  std::u16string WindowTitle(plat::Window window) const;
  // The title a window had, also once it is gone; empty for a handle never made.
  std::u16string TitleEver(plat::Window window) const;
  // The children of a window, in the order they were made.
  std::vector<plat::Window> Children(plat::Window window) const;
  bool WindowArea(plat::Window window, plat::Rect* rect) const;

  // ---- what the platform calls reach (always on the thread holding the token) ------------------
  bool RegisterClass(const WChar* name, plat::WndProc proc);
  bool UnregisterClass(const WChar* name);
  plat::Window CreateWindowRec(const plat::WindowSpec& spec);
  plat::Window ChildWindowRec(plat::Window parent, int controlId) const;
  // A window the platform itself makes for the calling program (dialogs and their controls): no
  // class of the program's and no kWmCreate.
  plat::Window AddSystemWindow(WindowRec rec);
  // Calls the window's procedure with its context; 0 when the window is gone or not the caller's.
  intptr_t CallProc(plat::Window window, uint32_t message, uintptr_t wParam, intptr_t lParam);
  bool DestroyWindowRec(plat::Window window);
  WindowRec* Win(plat::Window window);
  const WindowRec* Win(plat::Window window) const;
  plat::Window FindWindowRec(const WChar* cls, const WChar* title) const;
  bool Post(plat::Window window, uint32_t message, uintptr_t wParam, intptr_t lParam);
  // Appends to the queue of the window's program without logging a post (the platform's own and
  // the user's messages); false when the queue is full or nobody reads it.
  bool Enqueue(const plat::Message& message);
  void PostQuit(int code);
  // `takeQuit` false leaves a quit request where it is and looks past it.
  bool TakeMessage(plat::Message* out, plat::Window filter, bool remove, bool takeQuit = true);
  // A modal box or menu: `ms` of device time pass while the calling program's windows receive
  // what its own loop would hand them, except the quit request, which waits for that loop.
  void ModalWait(uint32_t ms);
  bool SetTimerRec(plat::Window window, uintptr_t id, uint32_t period);
  bool KillTimerRec(plat::Window window, uintptr_t id);
  void LogBroadcast(uint32_t message, uintptr_t wParam);
  // Logs a top-level window as open or closed when that changes what the user sees.
  void Announce(plat::Window window, bool open);
  // The foreground window is going (hidden or destroyed): the one before it comes back.
  void ForegroundGone(plat::Window window);
  // The top-left corner of a window's client area on the screen.
  void ClientOrigin(plat::Window window, int* x, int* y) const;

 private:
  bool PaintDue(int pid) const;
  void DropWindowsOf(int pid);
  void DropWindow(plat::Window window);
  void NoteForeground(plat::Window window);
  plat::Window PreviousForeground(plat::Window leaving) const;

  const SimOptions& options_;
  Scheduler& scheduler_;
  HotKeyTable& hotKeys_;
  std::vector<WindowRec> windows_;  // handle = index + 1
  plat::Window foreground_ = nullptr;
  // Windows that were in the foreground, oldest first: when the foreground window goes, the one
  // before it that still exists comes back, as the platform activates the next window.
  std::vector<plat::Window> foregroundHistory_;
};

}  // namespace sim
