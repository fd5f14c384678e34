// The scan code viewer's end-to-end cases.
#pragma once

#include <cstddef>

#include "tests/e2e/driver/cases.h"

namespace e2e {

extern const Case kScanCases[];
extern const size_t kScanCaseCount;

}  // namespace e2e
