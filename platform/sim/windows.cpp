// Windows, window classes, message queues, painting and timers of the simulated device.
#include "platform/sim/windows.h"

#include <algorithm>

namespace sim {

namespace {
// Room reserved in the text of a window shown by ShowForeignWindow, which collects what is typed
// into it while it has the focus.
constexpr size_t kTextReserve = 1 << 16;
// The most windows foregroundHistory_ remembers; once it is full, NoteForeground drops the oldest
// entry before adding a new one.
constexpr size_t kForegroundHistory = 64;
}  // namespace

Windows::Windows(const SimOptions& options, Scheduler& scheduler, HotKeyTable& hotKeys)
    : options_(options), scheduler_(scheduler), hotKeys_(hotKeys) {
  // Win hands out pointers into windows_, and any push_back that reallocates invalidates them; the
  // reservation makes that rarer but does not prevent it.
  windows_.reserve(256);
  foregroundHistory_.reserve(kForegroundHistory);
}

// Captureless lambdas convert to plain function pointers, so the scheduler gets this table as an
// opaque pointer: one entry asks whether a program has a paint due, the other drops every window
// of a program.
Scheduler::WindowHooks Windows::Hooks() {
  return {this, [](const void* w, int pid) { return static_cast<const Windows*>(w)->PaintDue(pid); },
          [](void* w, int pid) { static_cast<Windows*>(w)->DropWindowsOf(pid); }};
}

// Class names are kept per calling program, so two programs may each register the same name; only
// a second registration in the same program is refused.
bool Windows::RegisterClass(const WChar* name, plat::WndProc proc) {
  Proc& self = *CurrentProc();
  for (auto& c : self.classes) {
    if (c.first == name) return false;
  }
  self.classes.emplace_back(name, proc);
  return true;
}

bool Windows::UnregisterClass(const WChar* name) {
  Proc& self = *CurrentProc();
  // True only when a class was removed. Windows already made keep the procedure copied into their
  // record.
  return std::erase_if(self.classes, [&](const auto& c) { return c.first == name; }) > 0;
}

// Handles are index + 1, so nullptr would wrap to the largest index; the explicit nullptr test
// covers it. Destroyed records stay in the table, so handles are never reused, but Win refuses
// them.
WindowRec* Windows::Win(plat::Window window) {
  size_t i = WindowIndex(window);
  if (window == nullptr || i >= windows_.size() || windows_[i].destroyed) return nullptr;
  return &windows_[i];
}

const WindowRec* Windows::Win(plat::Window window) const {
  size_t i = WindowIndex(window);
  if (window == nullptr || i >= windows_.size() || windows_[i].destroyed) return nullptr;
  return &windows_[i];
}

plat::Window Windows::CreateWindowRec(const plat::WindowSpec& spec) {
  Proc& self = *CurrentProc();
  // A trait no backend knows is a mistake of the caller's, refused as the device refuses it.
  if (spec.className == nullptr || (spec.traits & ~plat::kAllWindowTraits) != 0) return nullptr;
  plat::WndProc proc = nullptr;
  for (auto& c : self.classes) {
    if (c.first == spec.className) proc = c.second;
  }
  if (proc == nullptr) return nullptr;
  // A child lives inside a window of its own program.
  if (spec.parent != nullptr) {
    const WindowRec* parent = Win(spec.parent);
    if (parent == nullptr || parent->owner != self.pid) return nullptr;
  }
  const bool visible = (spec.traits & plat::kWindowVisible) != 0;
  // Value-initialised, so destroyed and announced start false.
  WindowRec rec{};
  rec.owner = self.pid;
  rec.className = spec.className;
  rec.title = spec.title != nullptr ? spec.title : u"";
  rec.proc = proc;
  rec.context = spec.context;
  rec.traits = spec.traits;
  rec.parent = spec.parent;
  rec.controlId = spec.controlId;
  rec.x = spec.x;
  rec.y = spec.y;
  rec.width = spec.width;
  rec.height = spec.height;
  // A main window at the default place fills the screen, as the handheld shows one.
  if (spec.parent == nullptr && (spec.traits & plat::kWindowAppFrame) != 0) {
    if (rec.x == plat::kDefaultPlace) rec.x = 0;
    if (rec.y == plat::kDefaultPlace) rec.y = 0;
    if (rec.width == plat::kDefaultPlace) rec.width = options_.screenWidth;
    if (rec.height == plat::kDefaultPlace) rec.height = options_.screenHeight;
  }
  rec.visible = visible;
  // A visible window starts invalid, so its first kWmPaint is due as soon as its program reads
  // messages.
  rec.invalid = visible;
  windows_.push_back(std::move(rec));
  // The first window ever made, at index 0, gets handle 1.
  plat::Window handle = ToWindow(windows_.size() - 1);
  if (proc(spec.context, handle, plat::kWmCreate, 0, 0) == -1) {
    // The procedure may have made windows during kWmCreate, which can reallocate windows_, so the
    // record is looked up again here rather than through a reference held across the call. The
    // refused record stays in the table, marked destroyed.
    windows_[WindowIndex(handle)].destroyed = true;
    return nullptr;
  }
  // A window refused by kWmCreate returns before this point, so it is never logged as open.
  if (visible) Announce(handle, true);
  return handle;
}

// The owner is forced to the calling program. announced is reset so that Announce logs a visible
// window. invalid is kept as the caller set it.
plat::Window Windows::AddSystemWindow(WindowRec rec) {
  rec.owner = scheduler_.CurrentPid();
  rec.announced = false;
  rec.destroyed = false;
  windows_.push_back(std::move(rec));
  plat::Window handle = ToWindow(windows_.size() - 1);
  if (windows_.back().visible) Announce(handle, true);
  return handle;
}

// Only what the user can see changes: a top-level window appearing, and the same window going.
void Windows::Announce(plat::Window window, bool open) {
  // Only top-level windows are logged. The announced flag lets each window log at most one open
  // followed by one close, whatever the order of calls.
  WindowRec* w = Win(window);
  if (w == nullptr || w->parent != nullptr || w->announced == open) return;
  w->announced = open;
  LogEntry& e = scheduler_.Log(open ? LogKind::WindowOpen : LogKind::WindowClosed, w->title);
  e.pid = w->owner;
  e.a = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(window));
}

std::u16string Windows::TitleEver(plat::Window window) const {
  const size_t i = WindowIndex(window);
  return window != nullptr && i < windows_.size() ? windows_[i].title : u"";
}

// Walks from the window up through its parents, adding each offset; only a top-level dialog adds
// its caption. For example, a child at (5,5) in a top-level dialog at (10,20) gives (15, 25 +
// captionHeight).
void Windows::ClientOrigin(plat::Window window, int* x, int* y) const {
  *x = 0;
  *y = 0;
  for (const WindowRec* w = Win(window); w != nullptr; w = Win(w->parent)) {
    *x += w->x;
    *y += w->y;
    if (w->className == kDialogClass && w->parent == nullptr) *y += options_.captionHeight;
  }
}

// The whole window in screen coordinates: a child is offset from its parent's client origin. Right
// and bottom are x + width and y + height, so a window 100 wide at x 15 ends at 115.
bool Windows::WindowArea(plat::Window window, plat::Rect* rect) const {
  const WindowRec* w = Win(window);
  if (w == nullptr || rect == nullptr) return false;
  int x = 0, y = 0;
  if (w->parent != nullptr) ClientOrigin(w->parent, &x, &y);
  x += w->x;
  y += w->y;
  *rect = {x, y, x + w->width, y + w->height};
  return true;
}

// Searches in creation order, so the oldest live child with that id wins.
plat::Window Windows::ChildWindowRec(plat::Window parent, int controlId) const {
  if (Win(parent) == nullptr) return nullptr;
  for (size_t i = 0; i < windows_.size(); ++i) {
    const WindowRec& w = windows_[i];
    if (!w.destroyed && w.parent == parent && w.controlId == controlId) return ToWindow(i);
  }
  return nullptr;
}

intptr_t Windows::CallProc(plat::Window window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
  const WindowRec* w = Win(window);
  // Runs a procedure only on its own program's turn. A foreign window has no procedure and always
  // answers 0.
  if (w == nullptr || w->proc == nullptr || w->owner != scheduler_.CurrentPid()) return 0;
  return w->proc(w->context, window, message, wParam, lParam);
}

// Children go first, as the platform destroys them before their parent.
bool Windows::DestroyWindowRec(plat::Window window) {
  WindowRec* w = Win(window);
  if (w == nullptr || w->owner != scheduler_.CurrentPid()) return false;
  for (size_t i = 0; i < windows_.size(); ++i) {
    if (!windows_[i].destroyed && windows_[i].parent == window) DestroyWindowRec(ToWindow(i));
  }
  CallProc(window, plat::kWmDestroy, 0, 0);
  // The procedure may already have destroyed the window during kWmDestroy, and DropWindow
  // dereferences the record without checking it, so it must not run twice.
  if (Win(window) != nullptr) DropWindow(window);
  return true;
}

// No kWmDestroy is sent: the records are only marked gone, with their timers and hot keys.
void Windows::DropWindowsOf(int pid) {
  for (size_t i = 0; i < windows_.size(); ++i) {
    if (windows_[i].owner == pid && !windows_[i].destroyed) DropWindow(ToWindow(i));
  }
}

// A window going away, destroyed or with its program: its hot keys and timers go with it, and the
// window before it comes back to the front.
void Windows::DropWindow(plat::Window window) {
  // Announce has to run first, because once the record is marked destroyed Win refuses it and the
  // close would never be logged.
  Announce(window, false);
  WindowRec* w = Win(window);
  w->destroyed = true;
  w->visible = false;
  hotKeys_.RemoveOwnedBy(window);
  std::erase_if(scheduler_.ProcAt(w->owner).timers, [&](const Timer& t) { return t.window == window; });
  // This runs after visible is cleared, so PreviousForeground, which skips hidden windows, cannot
  // pick this window again.
  ForegroundGone(window);
}

// Top-level windows only, oldest first. A null cls or title matches any value.
plat::Window Windows::FindWindowRec(const WChar* cls, const WChar* title) const {
  for (size_t i = 0; i < windows_.size(); ++i) {
    const WindowRec& w = windows_[i];
    if (w.destroyed || w.parent != nullptr) continue;
    if (cls != nullptr && w.className != cls) continue;
    if (title != nullptr && w.title != title) continue;
    return ToWindow(i);
  }
  return nullptr;
}

plat::Window Windows::FindWindow(const std::u16string& className, const std::u16string& title) const {
  // Both pointers are non-null here, so neither acts as a wildcard; an empty title matches only an
  // empty title.
  return FindWindowRec(className.c_str(), title.c_str());
}

std::u16string Windows::WindowClass(plat::Window window) const {
  const WindowRec* w = Win(window);
  return w != nullptr ? w->className : u"";
}

std::u16string Windows::WindowTitle(plat::Window window) const {
  const WindowRec* w = Win(window);
  return w != nullptr ? w->title : u"";
}

bool Windows::Post(plat::Window window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
  WindowRec* w = Win(window);
  if (w == nullptr) return false;
  if (w->owner != scheduler_.CurrentPid()) {
    LogEntry& e = scheduler_.Log(LogKind::Post, w->className);
    e.a = message;
    e.b = static_cast<uint32_t>(wParam);
    e.c = lParam;
  }
  const Proc& owner = scheduler_.ProcAt(w->owner);
  // A message for a program that cannot read it is dropped but still reported as posted; only a
  // full queue makes Post return false.
  if (!owner.hasThread || owner.state == Proc::State::Exited) return true;  // nobody reads that queue
  return Enqueue({window, message, wParam, lParam});
}

// Appends to the queue of the window's program; false when the queue is full or nobody reads it.
bool Windows::Enqueue(const plat::Message& message) {
  // The window must be live, because the result of Win is dereferenced. The queue is a ring: with
  // 8 slots, head 6 and count 3, the new message goes to slot (6+3)%8 = 1.
  Proc& owner = scheduler_.ProcAt(Win(message.window)->owner);
  if (!owner.hasThread || owner.state == Proc::State::Exited || owner.queueCount == owner.queue.size()) return false;
  owner.queue[(owner.queueHead + owner.queueCount) % owner.queue.size()] = message;
  ++owner.queueCount;
  return true;
}

void Windows::PostQuit(int code) {
  Proc& self = *CurrentProc();
  // The quit request is a flag, not a queued message, so a second PostQuit only replaces the code.
  self.quitPosted = true;
  self.quitCode = code;
}

void Windows::LogBroadcast(uint32_t message, uintptr_t wParam) {
  LogEntry& e = scheduler_.Log(LogKind::Broadcast);
  e.a = message;
  e.b = static_cast<uint32_t>(wParam);
}

bool Windows::PaintDue(int pid) const {
  for (const WindowRec& w : windows_) {
    if (w.owner == pid && !w.destroyed && w.visible && w.invalid) return true;
  }
  return false;
}

// The platform's order: posted messages, then the quit request, then painting, then timers.
bool Windows::TakeMessage(plat::Message* out, plat::Window filter, bool remove, bool takeQuit) {
  Proc& self = *CurrentProc();
  const size_t cap = self.queue.size();
  // Taking an entry from the middle shifts every entry before it one slot toward the back and then
  // advances the head, so the order is kept. For example, taking k=2 of three entries leaves old 0
  // and old 1, in that order, from head+1.
  for (size_t k = 0; k < self.queueCount; ++k) {
    plat::Message& m = self.queue[(self.queueHead + k) % cap];
    if (filter != nullptr && m.window != filter) continue;
    *out = m;
    if (remove) {
      Wakes& wakes = scheduler_.WakesOf(self.pid);
      ++(m.message == plat::kWmHotKey ? wakes.hotKeys : wakes.posted);
      for (size_t j = k; j > 0; --j) {
        self.queue[(self.queueHead + j) % cap] = self.queue[(self.queueHead + j - 1) % cap];
      }
      self.queueHead = (self.queueHead + 1) % cap;
      --self.queueCount;
    }
    return true;
  }
  // The quit request is only taken without a window filter and when takeQuit allows it.
  if (filter == nullptr && takeQuit && self.quitPosted) {
    *out = {nullptr, plat::kWmQuit, static_cast<uintptr_t>(self.quitCode), 0};
    if (remove) self.quitPosted = false;
    return true;
  }
  for (size_t i = 0; i < windows_.size(); ++i) {
    const WindowRec& w = windows_[i];
    plat::Window handle = ToWindow(i);
    if (w.owner != self.pid || w.destroyed || !w.visible || !w.invalid) continue;
    if (filter != nullptr && handle != filter) continue;
    *out = {handle, plat::kWmPaint, 0, 0};
    return true;
  }
  Timer* due = nullptr;
  for (Timer& t : self.timers) {
    // The earliest due timer wins; on a tie, the one earliest in the list wins.
    if (t.due > scheduler_.Now() || (filter != nullptr && t.window != filter)) continue;
    if (due == nullptr || t.due < due->due) due = &t;
  }
  if (due != nullptr) {
    *out = {due->window, plat::kWmTimer, due->id, 0};
    if (remove) {
      ++scheduler_.WakesOf(self.pid).timers;
      due->due += due->period;
      // A program that fell behind gets one tick, not a burst: with period 100, due 100 and now
      // 350, due becomes 200, which is still past, so it becomes 450.
      if (due->due <= scheduler_.Now()) due->due = scheduler_.Now() + due->period;
    }
    return true;
  }
  return false;
}

bool Windows::SetTimerRec(plat::Window window, uintptr_t id, uint32_t period) {
  WindowRec* w = Win(window);
  if (w == nullptr || w->owner != scheduler_.CurrentPid()) return false;
  // With a period of 0, a timer would stay due at the same instant and TakeMessage would hand it
  // out without end.
  if (period == 0) period = 1;
  auto& timers = scheduler_.ProcAt(w->owner).timers;
  for (Timer& t : timers) {
    // Setting an existing id again restarts it from now with the new period.
    if (t.window == window && t.id == id) {
      t.period = period;
      t.due = scheduler_.Now() + period;
      return true;
    }
  }
  timers.push_back({window, id, period, scheduler_.Now() + period});
  return true;
}

bool Windows::KillTimerRec(plat::Window window, uintptr_t id) {
  WindowRec* w = Win(window);
  if (w == nullptr) return false;
  return std::erase_if(scheduler_.ProcAt(w->owner).timers,
                       [&](const Timer& t) { return t.window == window && t.id == id; }) > 0;
}

// The owner comes from the scheduler and there is no procedure, so CallProc answers 0. invalid
// stays false, so this window never asks to be painted.
plat::Window Windows::ShowForeignWindow(const std::u16string& className, const std::u16string& title) {
  WindowRec rec{};
  rec.owner = scheduler_.ForeignOwner();
  rec.className = className;
  rec.title = title;
  rec.traits = plat::kWindowVisible;
  rec.width = 240;
  rec.height = 320;
  rec.visible = true;
  rec.text.reserve(kTextReserve);
  windows_.push_back(std::move(rec));
  plat::Window handle = ToWindow(windows_.size() - 1);
  foreground_ = handle;
  NoteForeground(handle);
  return handle;
}

void Windows::SetForeground(plat::Window window) {
  // Handles that are unknown or gone are ignored. nullptr clears the foreground and is not
  // recorded in the history.
  if (window != nullptr && Win(window) == nullptr) return;
  foreground_ = window;
  NoteForeground(window);
}

std::u16string Windows::FocusText() const {
  const WindowRec* w = Win(foreground_);
  return w != nullptr ? w->text : u"";
}

void Windows::ClearFocusText() {
  WindowRec* w = Win(foreground_);
  if (w != nullptr) w->text.clear();
}

// The box closes at the deadline even when a message is due at that very instant: that message is
// left for the program's own loop, so a box answered at once never delivers anything.
void Windows::ModalWait(uint32_t ms) {
  const uint64_t until = scheduler_.Now() + ms;
  plat::Message m;
  while (scheduler_.Now() < until) {
    if (TakeMessage(&m, nullptr, true, false)) {
      CallProc(m.window, m.message, m.wParam, m.lParam);
      continue;
    }
    scheduler_.BlockForModal(until);
  }
}

plat::Window Windows::FindTitled(const std::u16string& title) const {
  // Walks backwards, so the newest top-level window with that title wins.
  for (size_t i = windows_.size(); i-- > 0;) {
    const WindowRec& w = windows_[i];
    if (!w.destroyed && w.parent == nullptr && w.title == title) return ToWindow(i);
  }
  return nullptr;
}

std::vector<plat::Window> Windows::Children(plat::Window window) const {
  std::vector<plat::Window> out;
  if (Win(window) == nullptr) return out;
  for (size_t i = 0; i < windows_.size(); ++i) {
    if (!windows_[i].destroyed && windows_[i].parent == window) out.push_back(ToWindow(i));
  }
  return out;
}

void Windows::NoteForeground(plat::Window window) {
  if (window == nullptr) return;
  // Removing the window first keeps it in the history only once, as its newest entry.
  std::erase(foregroundHistory_, window);
  if (foregroundHistory_.size() == kForegroundHistory) foregroundHistory_.erase(foregroundHistory_.begin());
  foregroundHistory_.push_back(window);
}

plat::Window Windows::PreviousForeground(plat::Window leaving) const {
  // Newest first, skipping the window that is leaving and any that is gone or hidden; nullptr when
  // none is left.
  for (auto it = foregroundHistory_.rbegin(); it != foregroundHistory_.rend(); ++it) {
    if (*it == leaving) continue;
    const WindowRec* w = Win(*it);
    if (w != nullptr && w->visible) return *it;
  }
  return nullptr;
}

void Windows::ForegroundGone(plat::Window window) {
  if (foreground_ == window) foreground_ = PreviousForeground(window);
}

}  // namespace sim
