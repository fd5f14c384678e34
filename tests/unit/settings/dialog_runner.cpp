/*
 * Runs test code inside a real dialog on the simulated device. RunInDialog installs a program
 * whose only work is to run an empty dialog; Proc calls the test's `inside` function when the
 * dialog's init message arrives. The driver then hands the dialog's controls to `look` and clicks
 * Cancel, which Proc answers by closing the dialog and so ending the program. The shared Run
 * record carries `inside` into that program and reports back whether the init message ran.
 */
#include "tests/unit/settings/dialog_runner.h"

#include <gtest/gtest.h>

#include "platform/dialogs.h"

namespace testing_support {

namespace {

// `opened` is set only after `inside` returns, so a true value means the whole of the test's code
// ran.
struct Run {
  std::function<void(plat::Window)> inside;
  bool opened = false;
};

intptr_t Proc(void* context, plat::Window dialog, uint32_t message, uintptr_t wParam, intptr_t) {
  Run* run = static_cast<Run*>(context);
  if (message == plat::kWmInitDialog) {
    run->inside(dialog);
    run->opened = true;
    return 1;
  }
  if (message == plat::kWmCommand && plat::CommandId(wParam) == plat::kIdCancel) {
    plat::CloseDialog(dialog, 0);
    return 1;
  }
  return 0;
}

// The template has no controls of its own, so every control `look` sees was made by `inside`; its
// title "Lists" is what the driver searches for.
const plat::DialogTemplate kEmpty = {900, "Lists", 0, 8, "System", 0, 0, 100, 60, nullptr, 0};

}  // namespace

void RunInDialog(sim::SimDevice& device, const std::function<void(plat::Window dialog)>& inside,
                 const std::function<void(const std::vector<sim::ControlInfo>&)>& look) {
  // Shared ownership lets the installed program's lambda keep the record alive for as long as that
  // program may run.
  auto run = std::make_shared<Run>();
  run->inside = inside;
  device.InstallProgram(u"\\Lists.exe",
                        [run] { return static_cast<int>(plat::RunDialog(kEmpty, nullptr, Proc, run.get())); });
  plat::Process p = device.Start(u"\\Lists.exe");
  ASSERT_NE(p, nullptr);
  device.RunFor(10);
  ASSERT_TRUE(run->opened);
  plat::Window dialog = device.Windows().FindTitled(u"Lists");
  ASSERT_NE(dialog, nullptr);
  look(device.Dialogs().Controls(dialog));
  // Cancel reaches Proc as a command, which closes the dialog and so ends RunDialog and the
  // program; RunUntilExit waits for that exit.
  device.Dialogs().Click(dialog, plat::kIdCancel);
  EXPECT_TRUE(device.RunUntilExit(p, 1000));
}

}  // namespace testing_support
