// The setup hook library's end-to-end cases.
#pragma once

#include <cstddef>

#include "tests/e2e/driver/cases.h"

namespace e2e {

extern const Case kSetupHookCases[];
extern const size_t kSetupHookCaseCount;

}  // namespace e2e
