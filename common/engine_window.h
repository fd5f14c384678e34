// The running engine as the other programs reach it: its main window, found by class and title,
// and the messages they post to it. Nothing is posted when no engine runs.
#pragma once

#include <cstdint>

#include "platform/base.h"

// nullptr when no engine runs.
plat::Window FindEngineWindow();
// Posts `message` with wParam 0 and lParam 0; false when no engine runs.
bool PostToEngine(uint32_t message);
// Asks the engine to end as another program's unload does (its exit code says so); false when
// no engine runs. Whether it has ended when this returns is not known.
bool AskEngineToUnload();
