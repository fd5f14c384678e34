// What a tool sees of the running engine: only while an engine runs, the layout in force, presses
// it still holds, and nothing of an engine that ended or whose device is gone.
#include "engine/engine_query.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/engine_main.h"
#include "platform/sim/device.h"
#include "tests/unit/support/temp_folder.h"

namespace {

// One path serves both to install and to start the engine, so every start runs EngineMain.
constexpr char16_t kEnginePath[] = u"\\Program Files\\Tarvin\\Tarvin.exe";

// E types e, twice quickly è, so a single press waits out the multi-press window; U unloads.
constexpr char kLayout[] =
    "Layout Query Test\r\n"
    "Hint QT\r\n"
    "KeypressTimeout 0190\r\n"
    "Key 0045 c0065 c0065\r\n"
    "Key2 0045 c00E8 c00E8\r\n"
    "Key 0055 e0121 e0121\r\n";

// Switch key 0000, the given file in the first slot and the other three slots unassigned.
std::string Config(const std::string& firstSlot) {
  return "SwitchKey 0000\r\nLayout1 " + firstSlot +
         "\r\nLayout2 <Unassigned>\r\nLayout3 <Unassigned>\r\nLayout4 <Unassigned>\r\n";
}

class EngineQueryTest : public ::testing::Test {
 protected:
  // The default names the layout file written below; a derived fixture passes a name that has no
  // file.
  explicit EngineQueryTest(const std::string& firstSlot = "Query.TVL") {
    folder.Write("Program Files/Tarvin/Tarvin.cfg", Config(firstSlot));
    folder.Write("Program Files/Tarvin/Query.TVL", kLayout);
    sim::SimOptions options;
    options.hostFolder = folder.path();
    device = std::make_unique<sim::SimDevice>(options);
    // The engine is installed here, but each test starts it, so a test can look at the engine
    // before it runs.
    device->InstallProgram(kEnginePath, EngineMain);
  }

  // Looks the window up by class and title, as a separate tool would.
  plat::Window EngineWindow() const { return device->Windows().FindWindow(kEngineClass, kEngineTitle); }

  testing_support::TempFolder folder;
  std::unique_ptr<sim::SimDevice> device;
};

TEST_F(EngineQueryTest, ShowsTheEngineOnlyWhileItRuns) {
  EngineView view{};
  // Nothing has started yet, so no engine can be found.
  EXPECT_FALSE(ViewRunningEngine(view)) << "not started yet";

  const plat::Process engine = device->Start(kEnginePath);
  device->RunFor(0);
  ASSERT_TRUE(ViewRunningEngine(view));
  EXPECT_EQ(std::u16string(view.layout->name), u"Query Test");
  EXPECT_EQ(view.slot, 0);
  // The layout's KeypressTimeout 0190 is read as hexadecimal: 0x190 is 400 ms.
  EXPECT_EQ(view.layout->keypressTimeout, 400u);
  EXPECT_NE(view.window, nullptr);
  EXPECT_EQ(view.window, EngineWindow());
  EXPECT_FALSE(EngineBusy(view));

  // Scan word 0x55 runs command 0121, which unloads the engine, so it exits with kExitUnloaded.
  device->Press(0x55);
  ASSERT_TRUE(device->RunUntilExit(engine, 1000));
  EXPECT_EQ(device->Scheduler().ExitCode(engine), kExitUnloaded);
  EXPECT_FALSE(ViewRunningEngine(view)) << "the engine has ended";
}

TEST_F(EngineQueryTest, ShowsAPressTheCoreStillHolds) {
  device->Start(kEnginePath);
  device->RunFor(0);
  // One press of E is held back for up to the 400 ms timeout in case a second press follows, so
  // nothing is typed yet.
  device->Press(0x45);
  device->RunFor(0);
  EngineView view{};
  ASSERT_TRUE(ViewRunningEngine(view));
  EXPECT_TRUE(EngineBusy(view)) << "a second press may still come";
  EXPECT_EQ(device->Windows().FocusText(), u"");

  // At 600 ms the timeout has passed, so the single press is typed as e and the engine is no
  // longer busy.
  device->RunFor(600);
  ASSERT_TRUE(ViewRunningEngine(view));
  EXPECT_FALSE(EngineBusy(view));
  EXPECT_EQ(device->Windows().FocusText(), u"e");
}

TEST_F(EngineQueryTest, ASecondStartLeavesTheFirstEngineShown) {
  device->Start(kEnginePath);
  device->RunFor(0);
  const plat::Window first = EngineWindow();

  // A second start finds the running engine and exits with 0, leaving the first window in place.
  const plat::Process second = device->Start(kEnginePath);
  ASSERT_TRUE(device->RunUntilExit(second, 1000));
  EXPECT_EQ(device->Scheduler().ExitCode(second), 0) << "it hands over to the running engine";
  EngineView view{};
  ASSERT_TRUE(ViewRunningEngine(view)) << "the second start's end withdraws nothing";
  EXPECT_EQ(view.window, first);
}

TEST_F(EngineQueryTest, AnEngineWhoseDeviceIsGoneIsNoLongerShown) {
  device->Start(kEnginePath);
  device->RunFor(0);
  EngineView view{};
  ASSERT_TRUE(ViewRunningEngine(view));
  // Destroying the device takes the engine's record with it.
  device.reset();
  EXPECT_FALSE(ViewRunningEngine(view)) << "its record went with it";
}

class EngineWithoutLayoutTest : public EngineQueryTest {
 protected:
  // Missing.TVL is never written, so the engine cannot load its first slot and exits with
  // kExitStartFailed.
  EngineWithoutLayoutTest() : EngineQueryTest("Missing.TVL") {}
};

TEST_F(EngineWithoutLayoutTest, AnEngineThatCannotStartIsNotShownOnceItEnds) {
  const plat::Process engine = device->Start(kEnginePath);
  ASSERT_TRUE(device->RunUntilExit(engine, 1000));
  EXPECT_EQ(device->Scheduler().ExitCode(engine), kExitStartFailed);
  EngineView view{};
  EXPECT_FALSE(ViewRunningEngine(view));
}

}  // namespace
