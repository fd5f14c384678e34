// The keyboard of the simulated device.
#include "platform/sim/keyboard.h"

namespace sim {

namespace {

// Bits 8 to 11 of a scan word are Shift, Control, Alt and Win, and the low byte is the key code:
// 0x0341, for example, is Shift and Control with key 0x41.
uint32_t ModifiersOf(uint16_t scanWord) {
  uint32_t m = 0;
  if (scanWord & 0x0100) m |= plat::kModShift;
  if (scanWord & 0x0200) m |= plat::kModControl;
  if (scanWord & 0x0400) m |= plat::kModAlt;
  if (scanWord & 0x0800) m |= plat::kModWin;
  return m;
}

bool IsModifierKey(uint8_t vk) {
  return vk == plat::kVkShift || vk == plat::kVkControl || vk == plat::kVkMenu || vk == plat::kVkLWin ||
         vk == plat::kVkRWin || (vk >= plat::kVkLShift && vk <= plat::kVkRMenu);
}

}  // namespace

WChar CharOfKey(uint8_t vk, bool shift, bool capsLock) {
  // A letter is upper case when exactly one of Shift and Caps Lock is on, and adding 0x20 gives
  // its lower case, so 'Q' with both on types 'q'.
  if (vk >= 'A' && vk <= 'Z') return static_cast<WChar>((shift != capsLock) ? vk : vk + 0x20);
  // Shift picks from the digit row by index, so key '2' with Shift gives '@'.
  if (vk >= '0' && vk <= '9') return shift ? u")!@#$%^&*("[vk - '0'] : static_cast<WChar>(vk);
  switch (vk) {
    case plat::kVkSpace: return u' ';
    case plat::kVkReturn: return u'\r';
    case plat::kVkTab: return u'\t';
    case plat::kVkBack: return 0x08;
    default: return 0;
  }
}

Keyboard::Keyboard(const SimOptions& options, Scheduler& scheduler, Windows& windows, HotKeyTable& hotKeys)
    : options_(options), scheduler_(scheduler), windows_(windows), hotKeys_(hotKeys) {}

bool Keyboard::AddHotKey(plat::Window window, int id, uint32_t modifiers, uint32_t keyCode) {
  // An unknown window is refused before the table is touched.
  return windows_.Win(window) != nullptr && hotKeys_.Add(window, id, modifiers, keyCode);
}

// Takes the pair from other programs only: the caller's own registrations stay, so the first of
// its roles to register a pair keeps it.
void Keyboard::TakeHotKey(uint32_t modifiers, uint32_t keyCode) {
  const int caller = scheduler_.CurrentPid();
  // A registration is kept when the program owning its window is the caller.
  hotKeys_.RemovePairUnless(modifiers, keyCode,
                            [&](const HotKeyInfo& h) { return windows_.Win(h.owner)->owner == caller; });
}

void Keyboard::TypeIntoFocus(uint8_t keyCode, bool shift) {
  // Caps Lock only toggles; it types nothing, even when a window has focus.
  if (keyCode == plat::kVkCapital) {
    capsLock_ = !capsLock_;
    return;
  }
  WindowRec* w = windows_.Win(windows_.Foreground());
  WChar c = CharOfKey(keyCode, shift, capsLock_);
  if (w == nullptr || c == 0) return;
  if (c == 0x08) {
    if (!w->text.empty()) w->text.pop_back();
  } else {
    w->text.push_back(c);
  }
}

// Posts WM_HOTKEY to the owner of the pair, if any; returns the registration that caught the key.
const HotKeyInfo* Keyboard::CatchHotKey(uint32_t mods, uint8_t vk) {
  const HotKeyInfo* h = hotKeys_.Find(mods, vk);
  if (h != nullptr) {
    // The key code goes in bits 16 and up of lParam and the modifiers below, so key 0x41 gives
    // 0x410000 with the modifier bits added.
    windows_.Enqueue(
        {h->owner, plat::kWmHotKey, static_cast<uintptr_t>(h->id), static_cast<intptr_t>(mods | (vk << 16))});
  }
  return h;
}

void Keyboard::Press(uint16_t scanWord) {
  uint8_t vk = static_cast<uint8_t>(scanWord & 0xFF);
  // A caught key is logged with the catching program and goes no further: it never types.
  if (const HotKeyInfo* h = CatchHotKey(ModifiersOf(scanWord), vk)) {
    LogEntry& e = scheduler_.Log(LogKind::HotKey);
    e.a = scanWord;
    e.b = static_cast<uint32_t>(h->id);
    e.c = windows_.Win(h->owner)->owner;
    return;
  }
  LogEntry& e = scheduler_.Log(LogKind::Raw);
  e.a = scanWord;
  // 0x0E00 masks Control, Alt and Win, so 0x0141 types into the focused window and 0x0241 does
  // not.
  if ((scanWord & 0x0E00) == 0) TypeIntoFocus(vk, (scanWord & 0x0100) != 0);
}

void Keyboard::InjectCharacter(WChar unit) {
  LogEntry& e = scheduler_.Log(LogKind::Char);
  e.a = unit;
  WindowRec* w = windows_.Win(windows_.Foreground());
  if (w == nullptr) return;
  // Injected characters skip hot keys and Caps Lock, while 0x08 still erases.
  if (unit == 0x08) {
    if (!w->text.empty()) w->text.pop_back();
  } else {
    w->text.push_back(unit);
  }
}

// Injected transitions are seen by the hot key table like real ones: a program that synthesizes a
// key it has registered catches its own keystroke.
void Keyboard::InjectKeyTransition(uint8_t keyCode, bool up) {
  scheduler_.Log(up ? LogKind::KeyUp : LogKind::KeyDown).a = keyCode;
  if (up) {
    keyDown_[keyCode] = false;
    return;
  }
  // Modifiers come from the keys held before this one is marked down, so a Shift press is not its
  // own modifier.
  uint32_t mods = 0;
  if (keyDown_[plat::kVkShift] || keyDown_[plat::kVkLShift] || keyDown_[plat::kVkRShift]) mods |= plat::kModShift;
  if (keyDown_[plat::kVkControl] || keyDown_[plat::kVkLControl] || keyDown_[plat::kVkRControl]) {
    mods |= plat::kModControl;
  }
  if (keyDown_[plat::kVkMenu] || keyDown_[plat::kVkLMenu] || keyDown_[plat::kVkRMenu]) mods |= plat::kModAlt;
  if (keyDown_[plat::kVkLWin] || keyDown_[plat::kVkRWin]) mods |= plat::kModWin;
  keyDown_[keyCode] = true;
  // The hot key check comes before the modifier filter, so a lone modifier key can be caught too.
  if (CatchHotKey(mods, keyCode) != nullptr) return;
  if (IsModifierKey(keyCode)) return;
  if ((mods & (plat::kModControl | plat::kModAlt | plat::kModWin)) == 0) {
    TypeIntoFocus(keyCode, (mods & plat::kModShift) != 0);
  }
}

}  // namespace sim
