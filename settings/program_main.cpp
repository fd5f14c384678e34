// TarvinSettings.exe: the settings utility is the whole program.
#include "platform/platform.h"
#include "settings/settings_main.h"

int plat::ProgramMain() { return SettingsMain(); }
