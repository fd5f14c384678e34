// The settings utility's end-to-end cases.
#pragma once

#include <string>

namespace e2e {

// False when there is no settings case of that name.
bool RunSettingsCase(const std::string& name);
void ListSettingsCases();

}  // namespace e2e
