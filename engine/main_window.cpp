#include "engine/main_window.h"

#include "engine/hint.h"
#include "engine/hotkeys.h"
#include "engine/key_path.h"
#include "engine/switching.h"
#include "engine/tick_timer.h"
#include "engine/tray.h"
#include "layoutfiles/config_file.h"
#include "platform/windowing.h"

namespace {

// The window is also the popup hint: framed, above everything, never taking the focus from the
// window the user types in, and no program of the user's list.
constexpr uint32_t kEngineWindowTraits = plat::kWindowTopmost | plat::kWindowNeverActivated | plat::kWindowNoAnimation |
                                         plat::kWindowBorder | plat::kWindowNotListed;

// The release pass also stops the switch-key refresh, so nothing takes the keys back until a
// reload or a switch.
void ReleaseKeys(EngineState& engine) {
  RemoveTrayIcon(engine);
  ReleaseAllHotKeys(engine);
}

// The new configuration is read before the switch releases the old hot keys, so the switch keys
// released are the new ones; a caller that changes them sends MsgReleaseKeys first.
void ReloadConfig(EngineState& engine) {
  RemoveTrayIcon(engine);
  ReadConfig(*engine.config);
  RunCoreStep(engine, CoreInput{.kind = InputKind::Reload, .id = 0, .pressed = 0, .changed = false});
  IndexLayout(engine.translator, *engine.layout, *engine.config);
  engine.currentSlot = kLayoutSlots - 1;
  NextLayout(engine);
}

void RunTrayChoice(EngineState& engine, uint32_t choice) {
  switch (choice) {
    case IdAbout: ShowAbout(engine.splash); break;
    case IdUnload: plat::PostQuit(kExitUnloadedFromTray); break;
    case IdNextLayout: NextLayout(engine); break;
    case IdSettings: StartSettings(); break;
    default: break;
  }
}

}  // namespace

bool RegisterEngineClass() { return plat::RegisterWindowClass(kEngineClass, EngineWindowProc); }

plat::Window CreateEngineWindow(EngineState& engine) {
  plat::WindowSpec spec{};
  spec.className = kEngineClass;
  spec.title = kEngineTitle;
  spec.traits = kEngineWindowTraits;
  spec.context = &engine;
  engine.window = plat::NewWindow(spec);
  return engine.window;
}

void EngineTick(EngineState& engine) {
  RunCoreStep(engine, CoreInput{.kind = InputKind::Tick, .id = 0, .pressed = 0, .changed = false});
  ArmEngineTimer(engine);
}

intptr_t EngineWindowProc(void* context, plat::Window window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
  EngineState* engine = static_cast<EngineState*>(context);
  if (engine == nullptr) return plat::DefaultWindowProc(window, message, wParam, lParam);
  engine->window = window;
  switch (message) {
    case plat::kWmPaint: PaintHint(*engine, window); break;
    case plat::kWmTimer:
      if (wParam != EngineTimer) break;
      NoteTimerFired(*engine, plat::TickCount());
      EngineTick(*engine);
      return 0;
    case MsgTickDue:
      engine->tickPosted = false;
      EngineTick(*engine);
      return 0;
    case plat::kWmHotKey: {
      const ScanWord pressed =
          ScanWordOfHotKey(static_cast<uint32_t>(lParam & 0xFFFF), static_cast<uint8_t>((lParam >> 16) & 0xFF));
      RunCoreStep(*engine, CoreInput{.kind = InputKind::HotKey,
                                     .id = static_cast<uint16_t>(wParam & 0xFFFF),
                                     .pressed = pressed,
                                     .changed = false});
      ArmEngineTimer(*engine);
      return 0;
    }
    default: break;
  }
  // What follows changes countdowns the ticks count, so the ticks skipped so far are counted first.
  switch (message) {
    case MsgNextLayout:
      CatchUpTicks(engine->translator, plat::TickCount());
      NextLayout(*engine);
      CarryOutWaiting(*engine);
      ArmEngineTimer(*engine);
      return 0;
    case MsgReloadConfig:
      CatchUpTicks(engine->translator, plat::TickCount());
      ReloadConfig(*engine);
      CarryOutWaiting(*engine);
      ArmEngineTimer(*engine);
      return 0;
    case MsgReleaseKeys:
      CatchUpTicks(engine->translator, plat::TickCount());
      ReleaseKeys(*engine);
      ArmEngineTimer(*engine);
      return 0;
    case MsgTrayNotify:
      if (lParam == plat::kWmLButtonDown) {
        CatchUpTicks(engine->translator, plat::TickCount());
        RunTrayChoice(*engine, ShowTrayMenu(*engine));
        CarryOutWaiting(*engine);
        ArmEngineTimer(*engine);
      }
      break;
    default: break;
  }
  return plat::DefaultWindowProc(window, message, wParam, lParam);
}

int RunEngineLoop(EngineState& engine) {
  StartTicks(engine.translator, plat::TickCount());
  ArmEngineTimer(engine);
  plat::Message message;
  while (plat::NextMessage(&message)) {
    plat::DeliverMessage(message);
  }
  return static_cast<int>(message.wParam);
}
