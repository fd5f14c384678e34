// The platform interface on the simulated device: each call acts for the program that makes it.
#include "platform/platform.h"

#include <algorithm>

#include "platform/sim/device.h"
#include "platform/wtext.h"

namespace plat {

using sim::SimDevice;

namespace {
// Every call acts on the device of the running program; SimDevice::Current aborts the process when
// there is none.
SimDevice& D() { return SimDevice::Current(); }
}  // namespace

uint32_t TickCount() { return D().Scheduler().TickCount(); }
void SleepFor(uint32_t ms) { D().Scheduler().BlockSleep(ms); }

bool RegisterWindowClass(const WChar* className, WndProc proc) { return D().Windows().RegisterClass(className, proc); }
bool UnregisterWindowClass(const WChar* className) { return D().Windows().UnregisterClass(className); }

Window NewWindow(const WindowSpec& spec) { return D().Windows().CreateWindowRec(spec); }
Window ChildWindow(Window parent, int controlId) { return D().Windows().ChildWindowRec(parent, controlId); }

bool RemoveWindow(Window window) { return D().Windows().DestroyWindowRec(window); }
Window FindWindowByName(const WChar* className, const WChar* title) {
  return D().Windows().FindWindowRec(className, title);
}

bool SetWindowShown(Window window, bool shown) {
  auto* w = D().Windows().Win(window);
  if (w == nullptr) return false;
  w->visible = shown;
  // Showing marks the window for repainting, and hiding passes it to ForegroundGone; the change is
  // announced only after visible is set.
  if (w->visible) w->invalid = true;
  if (!w->visible) D().Windows().ForegroundGone(window);
  D().Windows().Announce(window, shown);
  return true;
}

// A drop-down list keeps its closed height and takes the height given as its dropped part; a
// dialog whose size changes hears of it at once (kWmSize with its client width and height).
bool PlaceWindow(Window window, int x, int y, int width, int height, bool repaint) {
  SimDevice& d = D();
  auto* w = d.Windows().Win(window);
  if (w == nullptr) return false;
  auto* rec = d.Dialogs().Of(window);
  // For a combo the given height, say 200, is kept as droppedHeight, and the window itself takes
  // kComboClosedHeight.
  if (rec != nullptr && rec->kind == sim::Dialogs::Kind::Combo) {
    rec->droppedHeight = height;
    height = sim::kComboClosedHeight;
  }
  // This is computed after the combo swap and before the fields change, so a move alone does not
  // count as a resize.
  const bool resized = w->width != width || w->height != height;
  w->x = x;
  w->y = y;
  w->width = width;
  w->height = height;
  // With repaint false, the invalid flag stays as it was.
  if (repaint) w->invalid = true;
  if (rec != nullptr && rec->kind == sim::Dialogs::Kind::Dialog && resized) {
    // Client height is the height less the caption, never below 0: with 240 by 320 and
    // captionHeight 20 it is 300, so lParam is 300 << 16 | 240, that is 0x012C00F0.
    const int clientHeight = std::max(0, height - d.Options().captionHeight);
    const auto size = static_cast<intptr_t>((static_cast<uint32_t>(clientHeight) & 0xFFFF) << 16 |
                                            (static_cast<uint32_t>(std::max(0, width)) & 0xFFFF));
    // The dialog's procedure is called at once, not through its queue.
    d.Windows().CallProc(window, kWmSize, 0, size);
  }
  return true;
}

bool WindowShown(Window window) {
  auto* w = D().Windows().Win(window);
  return w != nullptr && w->visible;
}

bool InvalidateWindow(Window window) {
  auto* w = D().Windows().Win(window);
  if (w == nullptr) return false;
  w->invalid = true;
  return true;
}

void ValidateWindow(Window window) {
  // An unknown window is ignored quietly, unlike in InvalidateWindow, which reports false.
  auto* w = D().Windows().Win(window);
  if (w != nullptr) w->invalid = false;
}

bool PostToWindow(Window window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
  return D().Windows().Post(window, message, wParam, lParam);
}

void BroadcastSettingChange(uintptr_t wParam) { D().Windows().LogBroadcast(kWmSettingChange, wParam); }
void PostQuit(int exitCode) { D().Windows().PostQuit(exitCode); }

bool NextMessage(Message* message) {
  SimDevice& d = D();
  while (!d.Windows().TakeMessage(message, nullptr, true)) d.Scheduler().BlockForMessage();
  return message->message != kWmQuit;
}

bool PollMessage(Message* message, Window window, bool remove) {
  // Unlike NextMessage, this never waits on the scheduler.
  return D().Windows().TakeMessage(message, window, remove);
}

intptr_t DeliverMessage(const Message& message) {
  return D().Windows().CallProc(message.window, message.message, message.wParam, message.lParam);
}

intptr_t DefaultWindowProc(Window window, uint32_t message, uintptr_t, intptr_t) {
  // Paint validates and close destroys the window; every other message is dropped with result 0.
  if (message == kWmPaint) ValidateWindow(window);
  if (message == kWmClose) RemoveWindow(window);
  return 0;
}

intptr_t SendToWindow(Window window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
  // This runs the procedure directly, bypassing the queue, as DeliverMessage does.
  return D().Windows().CallProc(window, message, wParam, lParam);
}

bool StartTimer(Window window, uintptr_t id, uint32_t periodMs) {
  return D().Windows().SetTimerRec(window, id, periodMs);
}
bool StopTimer(Window window, uintptr_t id) { return D().Windows().KillTimerRec(window, id); }
Window ForegroundWindow() { return D().Windows().Foreground(); }

// A window that is never activated comes to the front without taking the foreground and the
// keyboard focus from the window the user works in.
bool BringToFront(Window window) {
  auto* w = D().Windows().Win(window);
  if (w == nullptr) return false;
  // The call still succeeds for such a window.
  if ((w->traits & kWindowNeverActivated) == 0) D().Windows().SetForeground(window);
  return true;
}

bool GetWindowClassName(Window window, WChar* buffer, size_t capacity) {
  auto* w = D().Windows().Win(window);
  // Zero capacity fails before copying; otherwise the result of wtext::Copy is not checked, so
  // this returns true whatever it copied.
  if (w == nullptr || capacity == 0) return false;
  wtext::Copy(buffer, capacity, w->className.c_str());
  return true;
}

bool GetWindowTitle(Window window, WChar* buffer, size_t capacity) {
  auto* w = D().Windows().Win(window);
  if (w == nullptr || capacity == 0) return false;
  wtext::Copy(buffer, capacity, w->title.c_str());
  return true;
}

bool AddHotKey(Window window, int id, uint32_t modifiers, uint32_t keyCode) {
  return D().Keyboard().AddHotKey(window, id, modifiers, keyCode);
}
bool RemoveHotKey(Window window, int id) { return D().Keyboard().RemoveHotKey(window, id); }
// This only reports SimOptions::hotKeyTakeover; nothing is opened, and closing does nothing.
bool OpenHotKeyTakeover() { return D().Keyboard().HotKeyTakeoverAvailable(); }

void TakeHotKey(uint32_t modifiers, uint32_t keyCode) {
  // With takeover off, the call does nothing and shows no failure.
  if (D().Keyboard().HotKeyTakeoverAvailable()) D().Keyboard().TakeHotKey(modifiers, keyCode);
}

void CloseHotKeyTakeover() {}

void SendCharacter(WChar unit) { D().Keyboard().InjectCharacter(unit); }
void SendKeyTransition(uint8_t keyCode, bool up) { D().Keyboard().InjectKeyTransition(keyCode, up); }
bool IsCapsLockOn() { return D().Keyboard().CapsLock(); }

void ResetIdleTimer() { D().Shell().LogIdleReset(); }
bool SetNamedEvent(const WChar* name) { return D().Shell().SetNamedEvent(name); }

Process StartProcess(const WChar* path, const WChar* params) { return D().Scheduler().StartProc(path, params); }

WaitResult WaitForProcess(Process process, uint32_t timeoutMs) {
  // The handle is turned into a program id for the scheduler to wait on.
  return D().Scheduler().BlockForExit(sim::ProcessPid(process), timeoutMs);
}

bool GetProcessExitCode(Process process, int* exitCode) {
  // *exitCode is left untouched while the process runs.
  if (!D().Scheduler().HasExited(process)) return false;
  *exitCode = D().Scheduler().ExitCode(process);
  return true;
}

// Nothing is held for a handle, so closing it frees nothing, and its exit code stays readable.
void CloseProcess(Process) {}

bool GetProgramPath(WChar* buffer, size_t capacity) {
  // Unlike the title and class name calls, this returns what wtext::Copy reports.
  return wtext::Copy(buffer, capacity, D().Scheduler().ProgramPath().c_str());
}

bool ReadFileBytes(const WChar* path, uint8_t* buffer, size_t capacity, size_t* bytesRead) {
  // Every result other than Read, such as an access mark, becomes false; TryReadFileBytes keeps
  // the reason.
  return D().Files().ReadFile(path, buffer, capacity, bytesRead) == FileReadResult::Read;
}
FileReadResult TryReadFileBytes(const WChar* path, uint8_t* buffer, size_t capacity, size_t* bytesRead) {
  return D().Files().ReadFile(path, buffer, capacity, bytesRead);
}
bool WriteFileBytes(const WChar* path, const uint8_t* data, size_t size) {
  return D().Files().WriteFile(path, data, size);
}
bool MoveFileOver(const WChar* from, const WChar* to) { return D().Files().MoveFileOver(from, to); }
bool RemoveFile(const WChar* path) { return D().Files().RemoveFile(path); }
bool FileExists(const WChar* path) { return D().Files().FileExists(path); }

FileList OpenFileList(const WChar* pattern, WChar* name, size_t capacity) {
  return D().Files().FindFirst(pattern, name, capacity);
}
bool NextListedFile(FileList find, WChar* name, size_t capacity) { return D().Files().FindNext(find, name, capacity); }
void CloseFileList(FileList find) { D().Files().CloseFileList(find); }

bool AnsiToWide(const char* source, WChar* buffer, size_t capacity) {
  return D().CodePage().AnsiToWide(source, buffer, capacity);
}
bool WideToAnsi(const WChar* source, char* buffer, size_t capacity) {
  return D().CodePage().WideToAnsi(source, buffer, capacity);
}

int GetScreenDpiY() { return D().Options().dpiY; }

bool GetSystemFontPixels(uint32_t* pixels) {
  // Zero stands for an absent shell library, and *pixels is then left as it was.
  if (D().Options().systemFontPixels == 0) return false;
  *pixels = D().Options().systemFontPixels;
  return true;
}

// The shell's menu bar comes with the optional shell library, which a plain Windows CE device
// lacks; the device shows no menu any other way.
MenuBar ShowMenuBar(Window window, int) {
  // An unknown window gets no menu on any kind of device.
  if (D().Windows().Win(window) == nullptr) return MenuBar::None;
  return D().Options().deviceKind == sim::DeviceKind::WindowsCE ? MenuBar::None : MenuBar::Shell;
}

// The box blocks its program whoever owns it; an owner changes nothing the simulator shows.
int ShowMessageBox(const WChar* text, const WChar* title, uint32_t flags, Window) {
  return D().Shell().ShowMessageBox(text, title, flags);
}

}  // namespace plat
