// The settings utility as a program on the simulated device: what its scenarios cannot show (the
// controls' places on the screen, the edit box's limit, a configuration file that cannot be written).
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "layoutfiles/model.h"
#include "platform/sim/device.h"
#include "settings/arrangement.h"
#include "settings/settings_main.h"
#include "tests/unit/support/temp_folder.h"

namespace {

using testing_support::TempFolder;

constexpr char16_t kSettingsPath[] = u"\\Program Files\\Tarvin\\TarvinSettings.exe";

// The device's files and what happens on it before the utility starts.
struct RunSetup {
  std::function<void(const TempFolder&)> files = [](const TempFolder& folder) {
    folder.Write("Program Files/Tarvin/One.TVL", "Layout One\r\nHint 1\r\nKey 0041 c0031\r\n");
    folder.Write("Program Files/Tarvin/Tarvin.cfg", "Layout1 One.TVL\r\nDefaultHint Old\r\n");
  };
  std::function<void(sim::SimDevice&)> beforeStart = [](sim::SimDevice&) {};
  int screenHeight = 320;
  uint32_t codePage = 1252;
};

class SettingsRun {
 public:
  explicit SettingsRun(int screenHeight = 320) : SettingsRun(WithScreen(screenHeight)) {}
  explicit SettingsRun(const RunSetup& setup) {
    setup.files(folder_);
    sim::SimOptions o;
    o.hostFolder = folder_.path();
    o.screenHeight = setup.screenHeight;
    o.codePage = setup.codePage;
    device_ = std::make_unique<sim::SimDevice>(o);
    device_->InstallProgram(kSettingsPath, SettingsMain);
    setup.beforeStart(*device_);
    process_ = device_->Start(kSettingsPath);
    device_->RunFor(2100);  // past the splash
  }
  static RunSetup WithScreen(int screenHeight) {
    RunSetup setup;
    setup.screenHeight = screenHeight;
    return setup;
  }
  sim::SimDevice& device() { return *device_; }
  plat::Window Dialog() const { return device_->Windows().FindTitled(u"Tarvin Settings"); }
  std::map<int, sim::ControlInfo> Controls() const {
    std::map<int, sim::ControlInfo> m;
    for (const sim::ControlInfo& c : device_->Dialogs().Controls(Dialog())) m[c.id] = c;
    return m;
  }
  void Click(int id) {
    EXPECT_EQ(device_->Dialogs().Click(Dialog(), id), sim::UserInput::Done) << id;
    device_->RunFor(10);
  }
  void Choose(int id, uint32_t data) {
    EXPECT_EQ(device_->Dialogs().Choose(Dialog(), id, data), sim::UserInput::Done) << id;
    device_->RunFor(10);
  }
  // The item data of a list's selected entry, -1 for none.
  int64_t SelectedData(int id) const {
    const sim::ControlInfo c = Controls().at(id);
    if (c.selected < 0 || static_cast<size_t>(c.selected) >= c.entries.size()) return -1;
    return c.entries[static_cast<size_t>(c.selected)].data;
  }
  // The hint as the next run of the utility reads it from the file and shows it.
  std::u16string HintReadBack() {
    plat::Process again = device_->Start(kSettingsPath);
    device_->RunFor(2100);
    const std::u16string hint = Controls().at(1035).text;
    Click(2);
    EXPECT_TRUE(device_->RunUntilExit(again, 1000));
    return hint;
  }
  bool Ended() { return device_->RunUntilExit(process_, 1000); }
  std::string Config() const { return folder_.Read("Program Files/Tarvin/Tarvin.cfg"); }
  // The message boxes shown so far, as "TITLE: TEXT".
  std::vector<std::string> Boxes() const {
    std::vector<std::string> boxes;
    for (const sim::LogEntry& e : device_->Log()) {
      if (e.kind == sim::LogKind::MessageBox) {
        boxes.push_back(sim::ToUtf8(device_->LogText1(e)) + ": " + sim::ToUtf8(device_->LogText2(e)));
      }
    }
    return boxes;
  }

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
    ASSERT_TRUE(run.device().Windows().WindowArea(run.Dialog(), &frame));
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
  EXPECT_EQ(run.device().Dialogs().EditText(run.Dialog(), 1035, typed), sim::UserInput::Done);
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
  run.device().Files().SetFileAccess(u"\\Program Files\\Tarvin\\Tarvin.cfg", sim::FileAccess::HeldOpen);
  EXPECT_EQ(run.device().Dialogs().EditText(run.Dialog(), 1035, u"New"), sim::UserInput::Done);
  run.Click(1024);
  EXPECT_EQ(run.Boxes(), std::vector<std::string>{"Error: The settings could not be saved to Tarvin.cfg."});
  ASSERT_NE(run.Dialog(), nullptr) << "the user's choices are still there";
  EXPECT_EQ(run.Controls().at(1035).text, u"New");
  run.device().Files().SetFileAccess(u"\\Program Files\\Tarvin\\Tarvin.cfg", sim::FileAccess::Open);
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
  plat::Window reader = run.device().Windows().FindTitled(u"Hot Key Reader");
  ASSERT_NE(reader, nullptr);
  ASSERT_TRUE(plat::PostToWindow(reader, plat::kWmCommand, plat::kIdOk, 0));
  run.device().RunFor(10);
  EXPECT_EQ(run.device().Windows().FindTitled(u"Hot Key Reader"), reader) << "still waiting for a key";
  run.device().Press(0x0141);
  run.device().RunFor(10);
  ASSERT_TRUE(plat::PostToWindow(reader, plat::kWmCommand, plat::kIdOk, 0));
  run.device().RunFor(10);
  EXPECT_EQ(run.device().Windows().FindTitled(u"Hot Key Reader"), nullptr);
  EXPECT_EQ(run.Controls().at(1030).text, u"0141");
  run.device().QueueMessageBoxAnswer(plat::kIdNo);
  run.Click(2);
  EXPECT_TRUE(run.Ended());
}

// A folder of more layouts than the lists once held: a slot naming one of the last comes back from
// a Save untouched, and a faulty file among them still shows its message.
TEST(SettingsProgram, ASlotNamingAnyListedLayoutComesBackAsItWas) {
  RunSetup setup;
  setup.files = [](const TempFolder& folder) {
    for (int i = 0; i < 40; ++i) {
      const std::string n = (i < 10 ? "0" : "") + std::to_string(i);
      folder.Write("Program Files/Tarvin/F" + n + ".TVL", "Layout Layout " + n + "\r\nHint H\r\n");
    }
    folder.Write("Program Files/Tarvin/F39 Bad.TVL", "Layout Bad\r\n\r\n");
    folder.Write("Program Files/Tarvin/Tarvin.cfg", "Layout1 F01.TVL\r\nLayout2 F35.TVL\r\nLayout3 F39.TVL\r\n");
  };
  SettingsRun run(setup);
  ASSERT_NE(run.Dialog(), nullptr);
  EXPECT_EQ(run.Boxes(), std::vector<std::string>{"Error reading layout: F39 Bad.TVL(3): No valid layout hint text was "
                                                  "found!"});
  EXPECT_EQ(run.SelectedData(2001), 36) << "F35.TVL, the 36th layout";
  EXPECT_EQ(run.SelectedData(2002), 40) << "F39.TVL, the 40th layout";
  run.Click(1024);
  EXPECT_TRUE(run.Ended());
  const std::string saved = run.Config();
  EXPECT_NE(saved.find("\r\nLayout1 F01.TVL\r\nLayout2 F35.TVL\r\nLayout3 F39.TVL\r\n"), std::string::npos) << saved;
}

// A Tarvin.cfg that is there but cannot be read still holds the user's settings. The utility says
// so before it shows the defaults; the safe answer ends it with the file untouched, the other
// opens the settings with the defaults, which Save then writes where it can.
TEST(SettingsProgram, AnUnreadableConfigurationIsReplacedOnlyWhenTheUserSaysSo) {
  using Access = sim::FileAccess;
  const std::string kAsked =
      "Error: Tarvin.cfg could not be read: access to it is denied, or another program holds it open.\r\nThe "
      "settings would show the defaults instead of yours, and Save would replace your settings with what they "
      "show.\r\nOpen the settings anyway?";
  const std::string kUsers = "Layout1 One.TVL\r\nDefaultHint Old\r\n";
  const struct {
    Access access;
    int answer;  // 0: none, the box's default
    bool opens;
    const char* savedHint;  // what Tarvin.cfg holds after Save, nullptr: the user's file stays
  } cases[] = {
      {Access::ReadDenied, 0, false, nullptr},
      {Access::HeldOpen, 0, false, nullptr},
      {Access::ReadDenied, plat::kIdNo, false, nullptr},
      {Access::ReadDenied, plat::kIdYes, true, "DefaultHint English\r\n"},
      {Access::HeldOpen, plat::kIdYes, true, nullptr},  // Save cannot write it either, and says so
  };
  for (const auto& c : cases) {
    const std::string what =
        std::string(c.access == Access::HeldOpen ? "held open" : "denied") + ", answer " + std::to_string(c.answer);
    RunSetup setup;
    setup.beforeStart = [&c](sim::SimDevice& device) {
      device.Files().SetFileAccess(u"\\Program Files\\Tarvin\\Tarvin.cfg", c.access);
      if (c.answer != 0) device.QueueMessageBoxAnswer(c.answer);
    };
    SettingsRun run(setup);
    ASSERT_FALSE(run.Boxes().empty()) << what;
    EXPECT_EQ(run.Boxes()[0], kAsked) << what;
    if (!c.opens) {
      EXPECT_TRUE(run.Ended()) << what;
      EXPECT_EQ(run.Boxes().size(), 1u) << what;
      run.device().Files().SetFileAccess(u"\\Program Files\\Tarvin\\Tarvin.cfg", Access::Open);
      EXPECT_EQ(run.Config(), kUsers) << what;
      continue;
    }
    ASSERT_NE(run.Dialog(), nullptr) << what;
    EXPECT_EQ(run.Controls().at(1035).text, u"English") << what << ": the defaults are shown";
    run.Click(1024);
    if (c.savedHint != nullptr) {
      EXPECT_TRUE(run.Ended()) << what;
      EXPECT_NE(run.Config().find(c.savedHint), std::string::npos) << what << run.Config();
    } else {
      EXPECT_EQ(run.Boxes().back(), "Error: The settings could not be saved to Tarvin.cfg.") << what;
      run.Click(2);
      EXPECT_TRUE(run.Ended()) << what;
      run.device().Files().SetFileAccess(u"\\Program Files\\Tarvin\\Tarvin.cfg", Access::Open);
      EXPECT_EQ(run.Config(), kUsers) << what;
    }
  }
}

// The file has no escape: a hint that would not come back as typed is not saved. The user is told
// why, and the dialog stays open with the text as typed.
TEST(SettingsProgram, AHintThatWouldNotComeBackAsTypedIsRefusedWithTheReason) {
  const std::u16string kana126(126, u'\u3042');
  const struct {
    uint32_t codePage;
    std::u16string typed;
    std::string told;  // empty: saved, and read back as typed
  } cases[] = {
      {1252, u"Ru;En",
       "Tarvin.cfg cannot store the character \";\" (U+003B) of the default hint. Change the hint and "
       "save again."},
      {1252, u"\u0420\u0443\u0441",
       "Tarvin.cfg cannot store the character \"\u0420\" (U+0420) of the default "
       "hint. Change the hint and save again."},
      {1252, u"Two\r\nLines",
       "Tarvin.cfg cannot store the character U+000D of the default hint. Change the hint "
       "and save again."},
      {1252, u"\U0001F600",
       "Tarvin.cfg cannot store the character \"\U0001F600\" (U+1F600) of the default hint. "
       "Change the hint and save again."},
      {1252, u" Ru",
       "Tarvin.cfg drops the blanks at the start and end of the default hint. Remove them and save "
       "again."},
      {1252, u"Ru ",
       "Tarvin.cfg drops the blanks at the start and end of the default hint. Remove them and save "
       "again."},
      {932, kana126,
       "the default hint is too long for Tarvin.cfg, which would keep only its first 119 characters. "
       "Shorten the hint and save again."},
      {1252, u"Mid  Blanks, Caf\u00E9 #1", ""},
      {932, std::u16string(119, u'\u3042'), ""},
      {1251, u"\u0420\u0443\u0441", ""},
      {1252, u"", ""},
  };
  for (const auto& c : cases) {
    const std::string typed = sim::ToUtf8(c.typed);
    RunSetup setup;
    setup.codePage = c.codePage;
    SettingsRun run(setup);
    ASSERT_NE(run.Dialog(), nullptr) << typed;
    const std::string before = run.Config();
    run.Choose(2005, 300);
    EXPECT_EQ(run.device().Dialogs().EditText(run.Dialog(), 1035, c.typed), sim::UserInput::Done) << typed;
    run.device().RunFor(10);
    run.Click(1024);
    if (c.told.empty()) {
      EXPECT_TRUE(run.Ended()) << typed;
      EXPECT_TRUE(run.Boxes().empty()) << typed;
      EXPECT_NE(run.Config().find("KeypressTimeOut 012C"), std::string::npos) << typed;
      EXPECT_EQ(run.HintReadBack(), c.typed) << typed;
      continue;
    }
    EXPECT_EQ(run.Boxes(), std::vector<std::string>{"Error: The settings were not saved: " + c.told}) << typed;
    ASSERT_NE(run.Dialog(), nullptr) << typed << ": the dialog stays open";
    EXPECT_EQ(run.Controls().at(1035).text, c.typed) << typed;
    EXPECT_EQ(run.Config(), before) << typed;
    run.Click(2);
    EXPECT_TRUE(run.Ended()) << typed;
  }
}

}  // namespace
