// The settings utility's dialog templates as the platform takes them.
#pragma once

#include "platform/dialogs.h"

extern const plat::DialogTemplate kSettingsDialogTemplate;  // "Tarvin Settings"
extern const plat::DialogTemplate kReaderDialogTemplate;    // "Hot Key Reader"
