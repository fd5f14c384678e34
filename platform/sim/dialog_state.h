// What the simulated device keeps of dialogs and their controls (dialogs.cpp, controls.cpp).
//
// Geometry model, fixed so that runs are repeatable: one dialog unit is 6/4 of a pixel across and
// 12/8 of a pixel down (the dialog font is 6 pixels wide on average and 12 high), rounded to the
// nearest pixel. A dialog's frame is its caption alone (SystemMetric CaptionHeight above the client
// area, no side borders), so its client width is its window width. A drop-down list's window is
// kComboClosedHeight high whatever height it is given; the height given is its dropped part.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/dialogs.h"
#include "platform/sim/device.h"

namespace sim {

constexpr int kComboClosedHeight = 20;
constexpr const char16_t kDialogClass[] = u"Dialog";

inline int DialogUnitsToPixelsX(int units) { return (units * 6 + (units >= 0 ? 2 : -2)) / 4; }
inline int DialogUnitsToPixelsY(int units) { return (units * 12 + (units >= 0 ? 4 : -4)) / 8; }

// One RunDialog in progress, on the stack of the program that runs it.
struct DialogRun {
  plat::DialogProc proc;
  void* context;
  bool ended;
  intptr_t result;
};

struct SimDevice::Dialogs {
  enum class Kind : uint8_t { None, Dialog, Static, Button, CheckBox, Edit, Combo, List, Spinner };
  struct Record {
    Kind kind = Kind::None;
    bool enabled = true;
    bool checked = false;
    size_t editLimit = 0;  // 0: none
    std::vector<ChoiceEntry> entries;
    int selected = -1;
    int dropWidth = 0;
    int droppedHeight = 0;
    plat::Window buddy = nullptr;
    // dialogs
    DialogRun* run = nullptr;  // nullptr once the dialog has ended
    bool fitted = false;       // FitDialogToShell made it full screen with the Done button
    int ownedModal = 0;        // dialogs open with this window as owner: it takes no input meanwhile
  };
  // index = window index; grown as windows with records are made
  std::vector<Record> records;

  Record* Of(const SimDevice& device, plat::Window window);
  const Record* Of(const SimDevice& device, plat::Window window) const;
  Record& Make(plat::Window window);
};

// A control window of `parent` that the platform makes, with a record of `kind`; x and y inside the
// parent's client area.
plat::Window NewControlWindow(plat::Window parent, int id, SimDevice::Dialogs::Kind kind, const plat::WChar* text,
                              int x, int y, int width, int height);

}  // namespace sim
