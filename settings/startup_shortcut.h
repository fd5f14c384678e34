// The engine's start-up shortcut "Tarvin.lnk", which starts the engine when the device starts.
#pragma once

#include "platform/base.h"
#include "settings/startup_line.h"

extern const plat::WChar kStartUpEntryName[];  // "Tarvin.lnk"

bool StartUpShortcutExists();
// Writes the shortcut anew for this program folder. A line that cannot be made writes nothing and
// leaves any old shortcut as it was; the result says why.
StartUpLine WriteStartUpShortcut();
// A missing shortcut is no error.
bool RemoveStartUpShortcut();
