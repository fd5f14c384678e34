// The viewer as a program on the simulated device: what its scenarios cannot show (where its
// window lies, with and without the shell's menu bar).
#include <gtest/gtest.h>

#include "platform/sim/device.h"
#include "scanviewer/scan_main.h"
#include "tests/unit/support/temp_folder.h"

namespace {

constexpr char16_t kScanPath[] = u"\\Program Files\\Tarvin\\TarvinScan.exe";

plat::Rect ViewerArea(sim::DeviceKind kind, int screenHeight) {
  testing_support::TempFolder folder;
  folder.Write("Program Files/Tarvin/TarvinScan.exe", "");
  sim::SimOptions o;
  o.hostFolder = folder.path();
  o.deviceKind = kind;
  o.screenHeight = screenHeight;
  sim::SimDevice device(o);
  device.InstallProgram(kScanPath, ScanMain);
  device.Start(kScanPath);
  device.RunFor(100);
  plat::Rect area{};
  EXPECT_TRUE(device.Windows().WindowArea(device.Windows().FindTitled(u"Tarvin Scan"), &area));
  return area;
}

// The window fills the screen; the shell's menu bar, where there is one, takes 26 pixels off its
// bottom, or 52 on a screen more than 330 pixels high.
TEST(ScanProgram, TheMenuBarTakesItsHeightFromTheWindow) {
  struct Case {
    sim::DeviceKind kind;
    int screenHeight;
    int windowHeight;
  };
  for (const Case& c : {Case{sim::DeviceKind::WindowsCE, 320, 320}, Case{sim::DeviceKind::PocketPC, 320, 294},
                        Case{sim::DeviceKind::Smartphone, 330, 304}, Case{sim::DeviceKind::PocketPC, 331, 279}}) {
    const plat::Rect area = ViewerArea(c.kind, c.screenHeight);
    EXPECT_EQ(area.top, 0);
    EXPECT_EQ(area.right - area.left, 240);
    EXPECT_EQ(area.bottom - area.top, c.windowHeight) << "screen " << c.screenHeight;
  }
}

}  // namespace
