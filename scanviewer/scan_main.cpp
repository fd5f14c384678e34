/*
 * Runs the scan code viewer as one program. ScanMain makes a single window whose procedure reaches
 * a ScanProgram through its context pointer. Hot keys and ticks of a 50 ms timer feed the ScanLog,
 * and each logged press marks the window for repainting. Paint rebuilds the whole text from the
 * log every time. The run ends when kWmDestroy posts the quit message, after which the
 * combinations are released and the engine is told to reload its configuration.
 */
#include "scanviewer/scan_main.h"

#include "common/capture_sweep.h"
#include "common/engine_window.h"
#include "common/messages.h"
#include "common/splash.h"
#include "platform/dialogs.h"
#include "platform/drawing.h"
#include "platform/input.h"
#include "platform/shell.h"
#include "platform/windowing.h"
#include "scanviewer/scan_log.h"
#include "scanviewer/scan_text.h"

namespace {

// The id only tells this timer's kWmTimer apart from any other timer.
constexpr uintptr_t kTickTimer = 1234;
constexpr uint32_t kTickMs = 50;
constexpr int kMenuId = 103;
constexpr int kIdExit = 1;
constexpr int kIdAbout = 40007;
// The shell's menu bar along the bottom of the screen, taller on a taller screen.
constexpr int kMenuBarHeight = 26;
constexpr int kTallMenuBarHeight = 52;
constexpr int kTallScreen = 330;

// Lives on ScanMain's stack for the whole message loop, so the window procedure can use it through
// the context pointer until the loop ends.
struct ScanProgram {
  plat::Window window;
  ScanLog log;
  bool takeoverOpen;
};

// The shell's menu bar takes room from the bottom of the window; a menu inside the window's own
// frame takes none of its size.
void MakeMenuBar(plat::Window window) {
  if (plat::ShowMenuBar(window, kMenuId) != plat::MenuBar::Shell) return;
  // A screen 480 high is over 330 and gets a bar of 52; one 320 high gets 26.
  const int bar = plat::SystemMetric(plat::Metric::ScreenHeight) > kTallScreen ? kTallMenuBarHeight : kMenuBarHeight;
  plat::Rect area{};
  if (!plat::GetWindowArea(window, &area)) return;
  // Only the height changes: a window area 294 high under a bar of 26 becomes 268 high.
  plat::PlaceWindow(window, area.left, area.top, area.right - area.left, area.bottom - area.top - bar, true);
}

// The text is formatted again from the log on every paint, so nothing but the log has to be kept
// current.
void Paint(const ScanProgram& p, plat::Window window) {
  plat::WChar text[kScanTextLength];
  FormatScanText(p.log, text, kScanTextLength);
  plat::Surface surface = plat::StartPaint(window);
  plat::Rect client{};
  plat::GetClientArea(window, &client);
  plat::PaintText(surface, nullptr, text, client, plat::kDtWordBreak, plat::kColorDefault, false);
  plat::FinishPaint(window, surface);
}

intptr_t Command(plat::Window window, uintptr_t wParam, intptr_t lParam) {
  switch (plat::CommandId(wParam)) {
    case kIdExit:
      // This procedure leaves kWmActivate to DefaultWindowProc, which sees the window losing the
      // foreground before the close is asked for.
      plat::SendToWindow(window, plat::kWmActivate, plat::kWaInactive, reinterpret_cast<intptr_t>(window));
      plat::SendToWindow(window, plat::kWmClose, 0, 0);
      return 0;
    case kIdAbout: plat::ShowMessageBox(kProductText, u"About", plat::kMbOk, window); return 0;
    default: break;
  }
  return plat::DefaultWindowProc(window, plat::kWmCommand, wParam, lParam);
}

intptr_t ScanWindowProc(void* context, plat::Window window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
  auto* p = static_cast<ScanProgram*>(context);
  // Without a context there is no log to work with, so every message gets default handling.
  if (p == nullptr) return plat::DefaultWindowProc(window, message, wParam, lParam);
  switch (message) {
    case plat::kWmCreate: MakeMenuBar(window); return 0;
    case plat::kWmHotKey:
      // Only the low 16 bits of wParam make up the ScanWord.
      if (ScanHotKey(p->log, static_cast<ScanWord>(wParam & 0xFFFF))) plat::InvalidateWindow(window);
      return 0;
    case plat::kWmTimer:
      // A modifier press waits through two ticks, about 100 ms, and is then logged by ScanTick.
      if (wParam == kTickTimer && ScanTick(p->log)) plat::InvalidateWindow(window);
      return 0;
    case plat::kWmPaint: Paint(*p, window); return 0;
    case plat::kWmCommand: return Command(window, wParam, lParam);
    // The quit message posted with 0 ends NextMessage's loop, and 0 becomes the program's exit
    // code.
    case plat::kWmDestroy: plat::PostQuit(0); return 0;
    default: return plat::DefaultWindowProc(window, message, wParam, lParam);
  }
}

// The takeover call is given back however the run ends, a simulated device torn down under it
// included.
struct TakeoverGuard {
  ScanProgram& p;
  // takeoverOpen starts false because p is value-initialised, so an early exit closes nothing.
  ~TakeoverGuard() {
    if (p.takeoverOpen) plat::CloseHotKeyTakeover();
  }
};

}  // namespace

int ScanMain() {
  ScanProgram p{};
  ClearScanLog(p.log);
  // Keys reach the viewer unchanged; the engine takes them back when the viewer ends.
  PostToEngine(MsgReleaseKeys);
  // A second start brings the running viewer forward and exits, after the release request has
  // already been posted.
  if (plat::Window running = plat::FindWindowByName(kScanClass, kScanTitle)) {
    plat::BringToFront(running);
    return 0;
  }

  plat::RegisterWindowClass(kScanClass, ScanWindowProc);
  plat::WindowSpec spec{};
  spec.className = kScanClass;
  spec.title = kScanTitle;
  spec.traits = plat::kWindowVisible | plat::kWindowAppFrame;
  spec.x = spec.y = spec.width = spec.height = plat::kDefaultPlace;
  spec.context = &p;
  p.window = plat::NewWindow(spec);
  // Nothing has been registered or started yet, so returning here needs no undoing.
  if (p.window == nullptr) return 0;
  plat::SetWindowShown(p.window, true);

  // The guard is declared after p, so it is destroyed before p and can still read takeoverOpen.
  const TakeoverGuard guard{p};
  p.takeoverOpen = plat::OpenHotKeyTakeover();
  // Any earlier registration is released before every combination is registered to this window,
  // whose procedure logs each kWmHotKey.
  ReleaseAllCombinations(p.window, nullptr, 0);
  RegisterAllCombinations(p.window, nullptr, 0);
  plat::StartTimer(p.window, kTickTimer, kTickMs);

  plat::Message message{};
  while (plat::NextMessage(&message)) plat::DeliverMessage(message);

  ReleaseAllCombinations(p.window, nullptr, 0);
  PostToEngine(MsgReloadConfig);
  plat::UnregisterWindowClass(kScanClass);
  // NextMessage returned false, so message holds the quit message and its wParam is the exit code.
  return static_cast<int>(message.wParam);
}
