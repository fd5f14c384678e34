// The settings utility as a program on the simulated device: what its scenarios cannot show (the
// controls' places on the screen, the edit box's limit, a configuration file that cannot be written).
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "layoutfiles/model.h"
#include "platform/sim/device.h"
#include "settings/arrangement.h"
#include "settings/settings_main.h"
#include "tests/unit/support/temp_folder.h"

namespace {

using testing_support::TempFolder;

constexpr char16_t kSettingsPath[] = u"\\Program Files\\Tarvin\\TarvinSettings.exe";

class SettingsRun {
 public:
  explicit SettingsRun(int screenHeight = 320) {
    folder_.Write("Program Files/Tarvin/One.TVL", "Layout One\r\nKey 0041 c0031\r\n");
    folder_.Write("Program Files/Tarvin/Tarvin.cfg", "Layout1 One.TVL\r\nDefaultHint Old\r\n");
    sim::SimOptions o;
    o.hostFolder = folder_.path();
    o.screenHeight = screenHeight;
    device_ = std::make_unique<sim::SimDevice>(o);
    device_->InstallProgram(kSettingsPath, SettingsMain);
    process_ = device_->Start(kSettingsPath);
    device_->RunFor(2100);  // past the splash
  }
  sim::SimDevice& device() { return *device_; }
  plat::Window Dialog() const { return device_->FindTitled(u"Tarvin Settings"); }
  std::map<int, sim::ControlInfo> Controls() const {
    std::map<int, sim::ControlInfo> m;
    for (const sim::ControlInfo& c : device_->Controls(Dialog())) m[c.id] = c;
    return m;
  }
  void Click(int id) {
    EXPECT_EQ(device_->Click(Dialog(), id), sim::UserInput::Done) << id;
    device_->RunFor(10);
  }
  bool Ended() { return device_->RunUntilExit(process_, 1000); }
  std::string Config() const { return folder_.Read("Program Files/Tarvin/Tarvin.cfg"); }

 private:
  TempFolder folder_;
  std::unique_ptr<sim::SimDevice> device_;
  plat::Process process_ = nullptr;
};

int Height(const plat::Rect& r) { return r.bottom - r.top; }

TEST(SettingsProgram, RowsFollowTheListHeightWithAGapOnlyOnTallScreens) {
  for (int screenHeight : {240, 320}) {
    SettingsRun run(screenHeight);
    ASSERT_NE(run.Dialog(), nullptr);
    const auto controls = run.Controls();
    const plat::Rect first = controls.at(2000).area;
    const int h = Height(first);
    ASSERT_GT(h, 0);
    const int gap = screenHeight >= 320 ? 1 : 0;
    EXPECT_EQ(controls.at(2001).area.top - first.top, h + gap) << screenHeight;
    EXPECT_EQ(controls.at(1024).area.top - first.top, 10 * (h + gap)) << screenHeight;
    for (const auto& [id, c] : controls) {
      if (c.type == sim::ControlType::Spinner) continue;
      EXPECT_EQ(Height(c.area), h) << "control " << id << " on a screen " << screenHeight << " high";
    }
    // The dialog sized itself to its rows and stands centred, inside the screen.
    plat::Rect frame{};
    ASSERT_TRUE(run.device().WindowArea(run.Dialog(), &frame));
    const int caption = run.device().Options().captionHeight;
    EXPECT_EQ(Height(frame), caption + 5 + 11 * h + 10 * gap + 10) << screenHeight;
    // Taller than a small screen: at its top edge rather than above it.
    const int top = Height(frame) <= screenHeight ? (screenHeight - Height(frame)) / 2 : 0;
    EXPECT_EQ(frame.top, top) << screenHeight;
    EXPECT_EQ(frame.left, (run.device().Options().screenWidth - (frame.right - frame.left)) / 2);
    run.Click(2);
    EXPECT_TRUE(run.Ended());
  }
}

TEST(SettingsProgram, TheHintBoxTakesNoMoreThanTheConfigurationHolds) {
  SettingsRun run;
  ASSERT_NE(run.Dialog(), nullptr);
  EXPECT_EQ(run.Controls().at(1035).editLimit, kConfigTextLength - 1);
  const std::u16string typed(200, u'x');
  EXPECT_EQ(run.device().EditText(run.Dialog(), 1035, typed), sim::UserInput::Done);
  run.device().RunFor(10);
  run.Click(1024);
  EXPECT_TRUE(run.Ended());
  EXPECT_NE(run.Config().find("DefaultHint " + std::string(kConfigTextLength - 1, 'x') + "\r\n"), std::string::npos)
      << run.Config();
}

TEST(SettingsProgram, ASaveThatCannotBeWrittenSaysSoAndKeepsTheDialog) {
  SettingsRun run;
  ASSERT_NE(run.Dialog(), nullptr);
  const std::string before = run.Config();
  run.device().SetFileAccess(u"\\Program Files\\Tarvin\\Tarvin.cfg", sim::SimDevice::FileAccess::HeldOpen);
  EXPECT_EQ(run.device().EditText(run.Dialog(), 1035, u"New"), sim::UserInput::Done);
  run.Click(1024);
  bool told = false;
  for (const sim::LogEntry& e : run.device().Log()) {
    if (e.kind == sim::LogKind::MessageBox &&
        run.device().LogText2(e) == u"The settings could not be saved to Tarvin.cfg.")
      told = true;
  }
  EXPECT_TRUE(told);
  ASSERT_NE(run.Dialog(), nullptr) << "the user's choices are still there";
  EXPECT_EQ(run.Controls().at(1035).text, u"New");
  run.device().SetFileAccess(u"\\Program Files\\Tarvin\\Tarvin.cfg", sim::SimDevice::FileAccess::Open);
  EXPECT_EQ(run.Config(), before);
  run.Click(1024);
  EXPECT_TRUE(run.Ended());
  EXPECT_NE(run.Config().find("DefaultHint New\r\n"), std::string::npos) << run.Config();
}

// Enter reaches the default button's command on some platforms even while the button is disabled:
// the reader still takes no Ok before a key has come.
TEST(SettingsProgram, TheReaderTakesNoOkBeforeAKey) {
  SettingsRun run;
  ASSERT_NE(run.Dialog(), nullptr);
  run.Click(1030);
  plat::Window reader = run.device().FindTitled(u"Hot Key Reader");
  ASSERT_NE(reader, nullptr);
  ASSERT_TRUE(plat::PostToWindow(reader, plat::kWmCommand, plat::kIdOk, 0));
  run.device().RunFor(10);
  EXPECT_EQ(run.device().FindTitled(u"Hot Key Reader"), reader) << "still waiting for a key";
  run.device().Press(0x0141);
  run.device().RunFor(10);
  ASSERT_TRUE(plat::PostToWindow(reader, plat::kWmCommand, plat::kIdOk, 0));
  run.device().RunFor(10);
  EXPECT_EQ(run.device().FindTitled(u"Hot Key Reader"), nullptr);
  EXPECT_EQ(run.Controls().at(1030).text, u"0141");
  run.device().QueueMessageBoxAnswer(plat::kIdNo);
  run.Click(2);
  EXPECT_TRUE(run.Ended());
}

}  // namespace
