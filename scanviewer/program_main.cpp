// TarvinScan.exe: the scan code viewer is the whole program.
#include "platform/platform.h"
#include "scanviewer/scan_main.h"

int plat::ProgramMain() { return ScanMain(); }
