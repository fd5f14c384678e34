// The setup hook's entry points on the simulated device, called from an installer program of the
// test's: what the installer's flags, failure counts and folder change, and what they do not.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/sim/device.h"
#include "setuphook/setup_hook.h"
#include "tests/unit/support/temp_folder.h"

namespace {

constexpr char16_t kInstaller[] = u"\\Windows\\wceload.exe";

// Runs `calls` as the installer program; returns what was started, as "TIME PATH". In \Apps the
// settings utility is a stand-in that the user closes after half a second, and the engine one that
// ends at once.
std::vector<std::string> Starts(const std::function<void()>& calls) {
  testing_support::TempFolder folder;
  sim::SimOptions o;
  o.hostFolder = folder.path();
  sim::SimDevice device(o);
  device.InstallProgram(u"\\Apps\\TarvinSettings.exe", [] {
    plat::SleepFor(500);
    return 0;
  });
  device.InstallProgram(u"\\Apps\\Tarvin.exe", [] { return 0; });
  device.InstallProgram(kInstaller, [&] {
    calls();
    return 0;
  });
  plat::Process installer = device.Start(kInstaller);
  EXPECT_TRUE(device.RunUntilExit(installer, 10000));
  std::vector<std::string> starts;
  for (const sim::LogEntry& e : device.Log()) {
    if (e.kind != sim::LogKind::Start || device.LogText1(e) == kInstaller) continue;
    starts.push_back(std::to_string(e.time) + " " + sim::ToUtf8(device.LogText1(e)));
  }
  return starts;
}

TEST(SetupHook, TheFailureCountsChangeNothing) {
  for (uint16_t count : {0, 1, 7, 65535}) {
    const auto starts = Starts(
        [count] { EXPECT_EQ(setup_hook::Install_Exit(nullptr, u"\\Apps", count, count, count, count, count), 0); });
    EXPECT_EQ(starts, (std::vector<std::string>{"0 \\Apps\\TarvinSettings.exe", "500 \\Apps\\Tarvin.exe"}))
        << "failure count " << count;
  }
}

// Without an engine the unload request is neither posted nor waited for, whatever the flags.
TEST(SetupHook, TheInstallersFlagsChangeNothing) {
  for (bool first : {false, true}) {
    for (bool before : {false, true}) {
      testing_support::TempFolder folder;
      sim::SimOptions o;
      o.hostFolder = folder.path();
      sim::SimDevice device(o);
      int result = -1;
      device.InstallProgram(kInstaller, [&] {
        result = setup_hook::Install_Init(nullptr, first, before, u"\\Apps");
        return 0;
      });
      plat::Process installer = device.Start(kInstaller);
      ASSERT_TRUE(device.RunUntilExit(installer, 10));
      EXPECT_EQ(result, 0);
      EXPECT_EQ(device.Scheduler().Now(), 0u) << "no pause without an engine";
    }
  }
}

// The settings utility's path is the longer: 236 units of folder make it exactly 255, one more
// would pass and start nothing at all, not even the engine whose path would still fit.
TEST(SetupHook, AFolderTooLongForAProgramPathStartsNothing) {
  const std::u16string fits = u"\\" + std::u16string(235, u'f');
  const std::u16string tooLong = fits + u"g";
  ASSERT_EQ((fits + u"\\TarvinSettings.exe").size(), 255u);
  EXPECT_EQ(Starts([&] { setup_hook::Install_Exit(nullptr, fits.c_str(), 0, 0, 0, 0, 0); }).size(), 2u);
  EXPECT_TRUE(Starts([&] { EXPECT_EQ(setup_hook::Install_Exit(nullptr, tooLong.c_str(), 0, 0, 0, 0, 0), 0); }).empty());
  EXPECT_TRUE(Starts([] { EXPECT_EQ(setup_hook::Install_Exit(nullptr, nullptr, 0, 0, 0, 0, 0), 0); }).empty());
}

TEST(SetupHook, RemovalEndsAtOnceWithoutAnEngine) {
  EXPECT_TRUE(Starts([] {
                EXPECT_EQ(setup_hook::Uninstall_Init(nullptr, u"\\Apps"), 0);
                EXPECT_EQ(setup_hook::Uninstall_Exit(nullptr), 0);
              }).empty());
}

}  // namespace
