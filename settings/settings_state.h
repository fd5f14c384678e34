// The settings utility's records: the program's state for its whole run, and the settings dialog's
// own state inside it. One record, allocated at start and reached through the dialogs' context
// pointers, never through globals (the simulated device runs every program in one address space).
#pragma once

#include <cstdint>

#include "common/countdown.h"
#include "common/splash.h"
#include "layoutfiles/catalogue.h"
#include "layoutfiles/model.h"
#include "platform/base.h"
#include "settings/device_kind.h"
#include "settings/settings_form.h"

struct SettingsDialogState {
  plat::Window window;    // the dialog while it is open
  bool menuBar;           // the shell gave it a menu bar: it neither sizes nor centres itself
  ScanWord captured;      // the switch key reader's result
  Countdown engineWatch;  // ticks left until the next look for the engine; idle while one runs
  bool arranging;         // the arrangement's own moves come back as size changes
  SettingsForm form;      // the values as last shown or read
};

struct SettingsProgram {
  DeviceKind kind;
  bool spinnerLists;  // list boxes with spinners instead of drop-down lists
  bool menuBarWish;
  bool takeoverOpen;  // the call that takes hot keys from other programs was found
  bool resetNeeded;   // the switch key reader ran: other programs' hot keys are gone until a reset
  MapperConfig config;
  LayoutCatalogue catalogue;
  SplashWindow splash;
  SettingsDialogState dialog;
};
