// The settings utility's end-to-end cases.
#pragma once

#include <cstddef>

#include "tests/e2e/driver/cases.h"

namespace e2e {

extern const Case kSettingsCases[];
extern const size_t kSettingsCaseCount;

}  // namespace e2e
