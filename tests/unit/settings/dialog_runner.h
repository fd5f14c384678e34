// Runs a piece of a test inside an open dialog on a simulated device, as a program of its own,
// so that what needs a dialog (choice lists, spinners) can be tried on the device's real controls.
#pragma once

#include <functional>
#include <memory>

#include "platform/sim/device.h"
#include "tests/unit/support/temp_folder.h"

namespace testing_support {

// `inside` runs when the dialog opens; the dialog closes when it returns. `look` then runs on the
// driver's side while the dialog is still there, with the controls as the user sees them.
void RunInDialog(sim::SimDevice& device, const std::function<void(plat::Window dialog)>& inside,
                 const std::function<void(const std::vector<sim::ControlInfo>&)>& look);

}  // namespace testing_support
