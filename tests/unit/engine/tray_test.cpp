// The hint in the tray: the icon's two letters, its tip, its replacement, and the menu behind it.
#include <gtest/gtest.h>

#include <string>

#include "engine/tray.h"
#include "platform/sim/device.h"
#include "platform/wtext.h"
#include "tests/unit/engine/engine_harness.h"

using testing_support::AddKey;
using testing_support::C;
using testing_support::EngineHarness;

namespace {

// The paths that Start and Exit log entries are matched against in CarriesOutTheChoice.
const std::u16string kSettingsPath = u"\\Program Files\\Tarvin\\TarvinSettings.exe";
const std::u16string kEnginePath = u"\\Program Files\\Tarvin\\Tarvin.exe";

// Posting MsgNextLayout makes the engine show its hint, and the 10 ms run lets it be handled. Each
// call adds one tray icon.
void ShowFirstHint(EngineHarness& h) {
  plat::PostToWindow(h.engine().window, MsgNextLayout, 0, 0);
  h.Run(10);
}

// hintMode 1 sends the hint to the tray. The hint text is copied into defaultHint, limited by
// kConfigTextLength.
void UseTray(EngineHarness& h, const std::u16string& hint) {
  h.config().hintMode = 1;
  wtext::Copy(h.config().defaultHint, kConfigTextLength, hint.c_str());
}

int Count(const sim::SimDevice& d, sim::LogKind kind) {
  int n = 0;
  for (const auto& e : d.Log()) n += e.kind == kind;
  return n;
}

// Returns the latest log entry of the given kind, or null if there is none.
const sim::LogEntry* Last(const sim::SimDevice& d, sim::LogKind kind) {
  const sim::LogEntry* found = nullptr;
  for (const auto& e : d.Log()) {
    if (e.kind == kind) found = &e;
  }
  return found;
}

}  // namespace

// The font model: a cell of t pixels holds characters of c pixels, c + c / 5 <= t, each c * 6 / 10
// wide. The two letters must be narrower than the icon and no higher.
TEST(TrayIcon, DrawsTheFirstTwoLettersInTheLargestFontThatFits) {
  struct Case {
    int iconSize;
    std::u16string hint;
    std::u16string drawn;  // empty: no font fits
    int charHeight;
  };
  const Case cases[] = {
      {16, u"English", u"En", 13},                        // cell 16: 2 x 8 = 16 is not below 16; cell 15 fits
      {32, u"Russian", u"Ru", 26},                        // cell 32: 2 x 16 = 32; cell 31: 2 x 15
      {8, u"Ukrainian", u"Uk", 6}, {16, u"R", u"R", 14},  // one letter fits the full cell
      {2, u"English", u"", 0},                            // nothing fits: a plain coloured square
  };
  for (const Case& c : cases) {
    EngineHarness h([&](sim::SimOptions& o) { o.smallIconSize = c.iconSize; });
    UseTray(h, c.hint);
    h.Start();
    ShowFirstHint(h);
    const auto icons = h.device().Shell().TrayIcons();
    ASSERT_EQ(icons.size(), 1u) << c.iconSize;
    const sim::TrayIconInfo& icon = icons[0];
    EXPECT_TRUE(icon.iconAlive);
    EXPECT_EQ(icon.iconSize, c.iconSize);
    EXPECT_EQ(icon.tip, c.hint);
    EXPECT_EQ(icon.callbackMessage, MsgTrayNotify);
    EXPECT_EQ(icon.id, kTrayIconId);
    ASSERT_GE(icon.iconPicture.size(), 1u);
    // Every picture starts with a fill in the caption colour, so even a picture without text shows
    // a coloured square.
    EXPECT_EQ(icon.iconPicture[0].kind, sim::PaintOp::Kind::Fill);
    EXPECT_EQ(icon.iconPicture[0].color, plat::kColorActiveCaption);
    if (c.drawn.empty()) {
      EXPECT_EQ(icon.iconPicture.size(), 1u) << "no text on a " << c.iconSize << " pixel icon";
      continue;
    }
    ASSERT_EQ(icon.iconPicture.size(), 2u) << c.iconSize;
    const sim::PaintOp& text = icon.iconPicture[1];
    EXPECT_EQ(text.text, c.drawn);
    EXPECT_EQ(text.charHeight, c.charHeight) << c.iconSize;
    EXPECT_EQ(text.flags, 0x25u);
    EXPECT_EQ(text.color, plat::kColorCaptionText);
    EXPECT_TRUE(text.transparent);
    // The text rectangle starts one pixel in and extends to the icon's full width.
    EXPECT_EQ(text.rect.left, 1);
    EXPECT_EQ(text.rect.right, c.iconSize);
  }
}

// An empty hint draws no letters. The tray instead shows the program's icon resource at 16 pixels,
// with an empty tip.
TEST(TrayIcon, AnEmptyHintShowsTheProgramIcon) {
  EngineHarness h;
  UseTray(h, u"");
  h.Start();
  ShowFirstHint(h);
  const auto icons = h.device().Shell().TrayIcons();
  ASSERT_EQ(icons.size(), 1u);
  EXPECT_TRUE(icons[0].iconAlive);
  EXPECT_EQ(icons[0].iconResource, kProgramIconId);
  EXPECT_EQ(icons[0].iconSize, 16);
  EXPECT_EQ(icons[0].tip, u"");
}

TEST(TrayIcon, TheTipHoldsTheFirst63Characters) {
  std::u16string hint;
  // 70 letters, A to Z repeated, which is longer than the 63-unit limit.
  for (int i = 0; i < 70; ++i) hint.push_back(static_cast<char16_t>(u'A' + i % 26));
  EngineHarness h;
  UseTray(h, hint);
  h.Start();
  ShowFirstHint(h);
  const auto icons = h.device().Shell().TrayIcons();
  ASSERT_EQ(icons.size(), 1u);
  EXPECT_EQ(icons[0].tip, hint.substr(0, 63));
  // The same 63-unit cut is applied to the text logged when the icon is added to the tray.
  EXPECT_EQ(h.device().LogText1(*Last(h.device(), sim::LogKind::TrayAdd)), hint.substr(0, 63));
}

// The emoji would fill units 62 and 63, so a cut at 63 would split it. It is dropped whole,
// leaving 62 x. In the second harness the first two units would also split the pair, so only x is
// drawn.
TEST(TrayIcon, TipAndLettersNeverEndInHalfACharacter) {
  // 62 letters, then a character outside the basic plane, which needs two units.
  const std::u16string hint = std::u16string(62, u'x') + u"\U0001F600";
  EngineHarness h;
  UseTray(h, hint);
  h.Start();
  ShowFirstHint(h);
  const auto icons = h.device().Shell().TrayIcons();
  ASSERT_EQ(icons.size(), 1u);
  EXPECT_EQ(icons[0].tip, std::u16string(62, u'x'));

  EngineHarness pair;
  UseTray(pair, u"x\U0001F600");
  pair.Start();
  ShowFirstHint(pair);
  const auto* drawn = Last(pair.device(), sim::LogKind::TextDrawn);
  ASSERT_NE(drawn, nullptr);
  EXPECT_EQ(pair.device().LogText1(*drawn), u"x");
}

// Three hints give three adds and only two deletes, since the first hint had no icon to delete.
// One icon stays alive, and no font or drawing surface outlives the drawing. Releasing the keys
// removes the tray icon and destroys it.
TEST(TrayIcon, EachHintReplacesTheIconAndReleasingKeysRemovesIt) {
  EngineHarness h;
  UseTray(h, u"English");
  h.Start();
  ShowFirstHint(h);
  ShowFirstHint(h);
  ShowFirstHint(h);
  EXPECT_EQ(Count(h.device(), sim::LogKind::TrayAdd), 3);
  EXPECT_EQ(Count(h.device(), sim::LogKind::TrayDelete), 2) << "the first hint found no icon to delete";
  const auto icons = h.device().Shell().TrayIcons();
  ASSERT_EQ(icons.size(), 1u);
  EXPECT_TRUE(icons[0].iconAlive) << "the icon in the tray is the one kept";
  EXPECT_EQ(h.device().UiState().CountLiveObjects().icons, 1) << "replaced icons are destroyed";
  EXPECT_EQ(h.device().UiState().CountLiveObjects().fonts, 0);
  EXPECT_EQ(h.device().UiState().CountLiveObjects().surfaces, 0);

  plat::PostToWindow(h.engine().window, MsgReleaseKeys, 0, 0);
  h.Run(10);
  EXPECT_TRUE(h.device().Shell().TrayIcons().empty());
  EXPECT_EQ(h.device().UiState().CountLiveObjects().icons, 0);
  EXPECT_FALSE(h.device().Windows().Win(h.engine().window)->visible) << "tray mode never shows the popup";
}

// The Settings item appears only when the settings program exists in the harness folder. The
// file's content matters only in that it exists. The menu opens at the screen corner less the icon
// and caption, and its object is freed afterwards.
TEST(TrayMenu, OffersSettingsOnlyWhenTheProgramIsInstalled) {
  for (bool installed : {false, true}) {
    EngineHarness h;
    UseTray(h, u"English");
    if (installed) h.folder().Write("Program Files/Tarvin/TarvinSettings.exe", "MZ");
    h.Start();
    ShowFirstHint(h);
    ASSERT_TRUE(h.device().Shell().TapTrayIcon());
    h.Run(10);
    const sim::LogEntry* menu = Last(h.device(), sim::LogKind::Menu);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(h.device().LogText1(*menu),
              installed ? u"About\nNext layout\n-\nSettings\nUnload Tarvin" : u"About\nNext layout\n-\nUnload Tarvin");
    EXPECT_EQ(menu->b, 240u - 32u) << "screen width less the icon size";
    EXPECT_EQ(menu->c, 320 - 20) << "screen height less the caption";
    EXPECT_EQ(menu->a, 0u) << "nothing was chosen";
    EXPECT_EQ(h.device().UiState().CountLiveObjects().menus, 0);
  }
}

TEST(TrayMenu, CarriesOutTheChoice) {
  struct Case {
    uint32_t choice;
    bool installed;
    bool settingsStarted;
    int exitCode;  // -1: still running
    int hintsAfter;
  };
  // IdUnload exits with code 1. IdSettings starts the settings program only when it is installed.
  // IdNextLayout shows a second hint. 0 chooses nothing.
  const Case cases[] = {
      {IdUnload, true, false, 1, 1},       {IdSettings, true, true, -1, 1},
      {IdSettings, false, false, -1, 1},  // not offered, so not chosen
      {IdNextLayout, false, false, -1, 2}, {0, true, false, -1, 1},
  };
  for (const Case& c : cases) {
    EngineHarness h;
    UseTray(h, u"English");
    if (c.installed) h.folder().Write("Program Files/Tarvin/TarvinSettings.exe", "MZ");
    h.Start();
    ShowFirstHint(h);
    h.device().Shell().QueueMenuChoice(c.choice);
    h.device().Shell().TapTrayIcon();
    h.Run(100);

    bool started = false;
    int exitCode = -1;
    for (const auto& e : h.device().Log()) {
      // A start counts only if its entry has a zero b value. The exit code is read from the Exit
      // entry for the engine's path.
      if (e.kind == sim::LogKind::Start && h.device().LogText1(e) == kSettingsPath) started = e.b == 0;
      if (e.kind == sim::LogKind::Exit && h.device().LogText1(e) == kEnginePath) exitCode = static_cast<int>(e.b);
    }
    EXPECT_EQ(started, c.settingsStarted) << c.choice;
    EXPECT_EQ(exitCode, c.exitCode) << c.choice;
    EXPECT_EQ(Count(h.device(), sim::LogKind::TrayAdd), c.hintsAfter) << c.choice;
  }
}

// The engine pumps only the about window for five seconds; a key pressed meanwhile waits and is
// typed afterwards into the window the user was working in.
TEST(TrayMenu, AboutShowsTheSplashForFiveSecondsAndKeysWait) {
  // Worked timing: the menu choice opens the splash at about 10 ms. A is pressed at 1010. The
  // splash is still there at 4910, and by 5110 it has closed. The previous foreground window gets
  // focus back and receives the waiting character, and no bitmap is left alive.
  EngineHarness h;
  AddKey(h.layout(), 0x0041, {{C(u'\u0444')}});
  h.Start();
  const plat::Window document = h.device().Windows().Foreground();
  h.device().Shell().QueueMenuChoice(IdAbout);
  plat::PostToWindow(h.engine().window, MsgTrayNotify, kTrayIconId, plat::kWmLButtonDown);
  h.Run(10);
  const plat::Window splash = h.device().Windows().FindWindow(u"TarvinSplashWindow", u"");
  ASSERT_NE(splash, nullptr);
  EXPECT_EQ(h.device().Windows().Foreground(), splash);

  h.Run(1000);
  h.Press(0x0041);
  h.Run(3900);
  EXPECT_NE(h.device().Windows().FindWindow(u"TarvinSplashWindow", u""), nullptr);
  EXPECT_EQ(h.device().Windows().FocusText(), u"");
  h.Run(200);
  EXPECT_EQ(h.device().Windows().FindWindow(u"TarvinSplashWindow", u""), nullptr);
  EXPECT_EQ(h.device().Windows().Foreground(), document);
  EXPECT_EQ(h.device().Windows().FocusText(), u"\u0444");
  EXPECT_EQ(h.device().UiState().CountLiveObjects().bitmaps, 0);
}
