// The desktop installer's end-to-end cases, and the stand-ins of the programs it starts.
#pragma once

#include <cstddef>

#include "tests/e2e/driver/cases.h"

namespace e2e {

extern const Case kInstallerCases[];
extern const size_t kInstallerCaseCount;

// Started as CEAppMgr.exe or notepad.exe (a copy of the driver under that name), the driver only
// writes its command line beside itself, to NAME.command.txt, and ends; true when it was one.
bool RunAsStandIn(int* exitCode);

}  // namespace e2e
