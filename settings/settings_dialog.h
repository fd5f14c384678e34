// The settings dialog "Tarvin Settings": edits the configuration, captures switch keys, sets the
// engine's start-up shortcut and loads or unloads the engine.
#pragma once

#include <cstdint>

#include "settings/settings_state.h"

// Runs the dialog modally without an owner until Save, Cancel or the close button. Only Save
// writes the configuration file.
intptr_t RunSettingsDialog(SettingsProgram& program);

// The dialog's procedure; its context is the program's record.
intptr_t SettingsDialogProc(void* context, plat::Window dialog, uint32_t message, uintptr_t wParam, intptr_t lParam);
