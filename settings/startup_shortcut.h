// The engine's start-up shortcut "Tarvin.lnk", which starts the engine when the device starts.
#pragma once

#include "platform/base.h"
#include "settings/startup_line.h"

extern const plat::WChar kStartUpEntryName[];  // "Tarvin.lnk"

bool StartUpShortcutExists();
// Writes the shortcut anew for this program folder. On the device, a line that cannot be made
// writes nothing and leaves any old shortcut as it was; the result says why. A desktop's shell
// link has no such limits.
StartUpLine WriteStartUpShortcut();
// A missing shortcut is no error.
bool RemoveStartUpShortcut();
