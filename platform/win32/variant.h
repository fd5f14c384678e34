// The records and calls that differ between the handheld and the desktop, under the same names:
// the handheld's tree defines TARVIN_WIN32_HANDHELD.
#pragma once

#ifdef TARVIN_WIN32_HANDHELD
#include "platform/win32/handheld/system_calls.h"
#else
#include "platform/win32/desktop/system_calls.h"
#endif
