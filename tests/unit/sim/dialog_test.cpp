// Dialogs and controls of the simulated device: modal loops that keep the program's windows alive,
// choice lists with the platform's semantics, the user's clicks and typing, and the device-wide
// calls (kind, paths, start-up entries, soft reset).
#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "platform/platform.h"
#include "platform/sim/device.h"
#include "tests/unit/support/temp_folder.h"

using sim::SimDevice;
using sim::UserInput;
using testing_support::TempFolder;

namespace {

// The probe's controls, in dialog units: a default button with id 1 (Ok), a button 10, a check box
// 11, an edit box 12 and a label 13. There is no control with id 2. The layout test expects 7
// units to become 11 pixels and 40 units 60 pixels.
constexpr plat::DialogItem kProbeItems[] = {
    {1, plat::ControlKind::DefaultButton, "Ok", 7, 22, 18, 12}, {10, plat::ControlKind::Button, "Go", 27, 22, 20, 12},
    {11, plat::ControlKind::CheckBox, "Tick", 50, 22, 30, 10},  {12, plat::ControlKind::Edit, "", 7, 36, 60, 12},
    {13, plat::ControlKind::Label, "Text", 7, 7, 40, 8},
};
// Placed at 10,10 units, which the layout test finds at 15,15 pixels on the screen.
const plat::DialogTemplate kProbe = {
    900, "Probe", 0, 8, "System", 10, 10, 100, 60, kProbeItems, std::size(kProbeItems)};

// The bare dialog holds one centred label and no button at all, so without the shell a click on Ok
// finds no control.
constexpr plat::DialogItem kBareItems[] = {{20, plat::ControlKind::LabelCentered, "Bare", 4, 4, 40, 10}};
// Its flag centres it: the shell test expects these 60 by 30 units as 90 by 45 pixels in the
// middle of the screen.
const plat::DialogTemplate kBare = {901, "Bare",     plat::kDialogCentered, 8, "System", 0, 0, 60,
                                    30,  kBareItems, std::size(kBareItems)};

// A program that runs one dialog; the test puts its behaviour into the hooks.
struct DialogProgram {
  // The template that Run hands to RunDialog; the nested-dialog test gives the inner program the
  // bare one.
  const plat::DialogTemplate* dialogTemplate = &kProbe;
  // The owner for RunDialog, set to the outer dialog just before a nested Run.
  plat::Window owner = nullptr;
  std::function<void(DialogProgram&, plat::Window)> onInit;
  std::function<void(DialogProgram&, plat::Window, int, uint32_t)> onCommand;
  // Null until the dialog is initialised.
  plat::Window window = nullptr;
  // These three record in order of arrival, so tests compare whole sequences.
  std::vector<std::pair<int, uint32_t>> commands;    // (id, notification)
  std::vector<std::pair<uint64_t, uint32_t>> ticks;  // (device time, kWmTimer or kWmHotKey)
  std::vector<intptr_t> sizes;                       // lParam of every kWmSize
  bool contextSeen = true;
  // Stays -99 until RunDialog returns, so a test can tell a dialog that never ended.
  intptr_t result = -99;

  // context is the DialogProgram that Run hands to RunDialog. Each handled message is recorded
  // before its hook runs, and the procedure returns 1 for those and 0 for any other message.
  static intptr_t Proc(void* context, plat::Window w, uint32_t m, uintptr_t wp, intptr_t lp) {
    auto* self = static_cast<DialogProgram*>(context);
    switch (m) {
      case plat::kWmInitDialog:
        self->window = w;
        if (self->onInit) self->onInit(*self, w);
        return 1;
      case plat::kWmCommand:
        self->commands.push_back({plat::CommandId(wp), plat::CommandNotification(wp)});
        if (self->onCommand) self->onCommand(*self, w, plat::CommandId(wp), plat::CommandNotification(wp));
        return 1;
      case plat::kWmTimer:
      // The time is read from the current device's scheduler at delivery, which lets tests check
      // when each timer tick or hot key arrived.
      case plat::kWmHotKey: self->ticks.push_back({SimDevice::Current().Scheduler().Now(), m}); return 1;
      case plat::kWmSize: self->sizes.push_back(lp); return 1;
      default: return 0;
    }
  }
  // Blocks until the procedure calls CloseDialog, and keeps the value given there.
  intptr_t Run() {
    result = plat::RunDialog(*dialogTemplate, owner, Proc, this);
    return result;
  }
  // The dialog, then the program's own loop, whose quit code becomes the exit code.
  int Main() {
    // Once the dialog has ended, NextMessage returns false after a quit, and m then carries
    // PostQuit's code: the timer test posts 3 during the dialog and reads 3 as the exit code.
    Run();
    plat::Message m;
    while (plat::NextMessage(&m)) plat::DeliverMessage(m);
    return static_cast<int>(m.wParam);
  }
};

// Closes on Cancel with 2, on Ok with 1.
void CloseOnOkCancel(DialogProgram&, plat::Window w, int id, uint32_t) {
  // The dialog's result is the command id itself, so Ok ends RunDialog with 1 and Cancel with 2.
  if (id == plat::kIdOk || id == plat::kIdCancel) plat::CloseDialog(w, id);
}

// Each device gets its test's host folder, and is plain Windows CE unless a kind is given.
sim::SimOptions Options(const TempFolder& folder, sim::DeviceKind kind = sim::DeviceKind::WindowsCE) {
  sim::SimOptions o;
  o.hostFolder = folder.path();
  o.deviceKind = kind;
  return o;
}

// The pointer points into controls, so it is good only while that vector lives; nullptr when no
// control has the id.
const sim::ControlInfo* Control(const std::vector<sim::ControlInfo>& controls, int id) {
  for (const auto& c : controls) {
    if (c.id == id) return &c;
  }
  return nullptr;
}

std::vector<std::pair<uintptr_t, std::u16string>> Entries(const sim::ControlInfo& c) {
  std::vector<std::pair<uintptr_t, std::u16string>> out;
  for (const auto& e : c.entries) out.push_back({e.data, e.text});
  return out;
}

}  // namespace

TEST(SimDialog, ASortedComboSortsWithoutCaseAndKeepsItemDataWithItsEntry) {
  TempFolder folder;
  SimDevice d(Options(folder));
  DialogProgram program;
  std::vector<int> positions;
  intptr_t pastEnd = 0, beforeStart = 0;
  int noneSelected = 0, afterInsert = 0, afterBadSelect = 0;
  bool badSelect = true;
  plat::Rect comboArea{}, listArea{};
  program.onInit = [&](DialogProgram&, plat::Window w) {
    plat::Window combo = plat::NewChoiceList(w, 2000, plat::ChoiceListStyle::SortedDropDown, 5, 5, 10, 165);
    const char16_t* texts[] = {u"beta", u"Alpha", u"<Default layout>", u"alpha", u"Gamma", u"2 Digits"};
    uintptr_t data = 1;
    for (const char16_t* text : texts) {
      // AddChoice returns the position at the time of adding: beta 0, Alpha 0 ahead of it,
      // "<Default layout>" 0 ahead of both, alpha 2 right after its equal Alpha, Gamma 4, and "2
      // Digits" 1 after the punctuation.
      const int at = plat::AddChoice(combo, text);
      positions.push_back(at);
      // Data 1 to 6 follows the order of texts and stays with its entry as later entries push it
      // along.
      plat::SetChoiceData(combo, at, data++);
    }
    // Index 6 is one past the six entries and -1 is before the first: both must answer -1.
    pastEnd = plat::ChoiceData(combo, 6);
    beforeStart = plat::ChoiceData(combo, -1);
    noneSelected = plat::SelectedChoice(combo);
    // The list is now <Default layout>, 2 Digits, Alpha, alpha, beta, Gamma, so index 3 is alpha,
    // data 4.
    plat::SelectChoice(combo, 3);  // "alpha"
    // Aardvark lands at 2, ahead of alpha, which moves to 4 while staying selected.
    plat::SetChoiceData(combo, plat::AddChoice(combo, u"Aardvark"), 7);
    afterInsert = plat::SelectedChoice(combo);
    // An unsorted list keeps the order of adding, as the expected zulu before Alpha shows.
    plat::Window list = plat::NewChoiceList(w, 2001, plat::ChoiceListStyle::PlainList, 5, 5, 75, 29);
    plat::SetChoiceData(list, plat::AddChoice(list, u"zulu"), 10);
    plat::SetChoiceData(list, plat::AddChoice(list, u"Alpha"), 11);
    // Index 2 with two entries is out of range: false, and nothing is selected.
    badSelect = plat::SelectChoice(list, 2);
    afterBadSelect = plat::SelectedChoice(list);
    plat::GetWindowArea(combo, &comboArea);
    plat::GetWindowArea(list, &listArea);
  };
  program.onCommand = CloseOnOkCancel;
  d.InstallProgram(u"\\P.exe", [&] { return program.Main(); });
  d.Start(u"\\P.exe");
  d.RunFor(10);

  // Punctuation before digits before letters, case ignored; equal texts in the order of adding.
  EXPECT_EQ(positions, (std::vector<int>{0, 0, 0, 2, 4, 1}));
  EXPECT_EQ(pastEnd, -1);
  EXPECT_EQ(beforeStart, -1);
  EXPECT_EQ(noneSelected, -1);
  EXPECT_EQ(afterInsert, 4) << "the selected entry stays selected when one is added before it";
  EXPECT_FALSE(badSelect);
  EXPECT_EQ(afterBadSelect, -1);
  const plat::Window dialog = d.Windows().FindTitled(u"Probe");
  ASSERT_NE(dialog, nullptr);
  const auto controls = d.Dialogs().Controls(dialog);
  const sim::ControlInfo* combo = Control(controls, 2000);
  ASSERT_NE(combo, nullptr);
  EXPECT_EQ(combo->type, sim::ControlType::Combo);
  using E = std::vector<std::pair<uintptr_t, std::u16string>>;
  // Each entry's data still matches its text after the sorting and the late insert, e.g. data 3 on
  // "<Default layout>", the third added.
  EXPECT_EQ(Entries(*combo), (E{{3, u"<Default layout>"},
                                {6, u"2 Digits"},
                                {7, u"Aardvark"},
                                {2, u"Alpha"},
                                {4, u"alpha"},
                                {1, u"beta"},
                                {5, u"Gamma"}}));
  EXPECT_EQ(combo->entries[static_cast<size_t>(combo->selected)].data, 4u);
  const sim::ControlInfo* list = Control(controls, 2001);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(Entries(*list), (E{{10, u"zulu"}, {11, u"Alpha"}}));
  // The dialog sits at 15,15 with a 20-pixel caption: its client area starts at 15,35.
  EXPECT_EQ(comboArea.top, 40);
  // The top of 40 is the client top 35 plus the 5 the list was made at; the window is 20 high
  // although 165 was given.
  EXPECT_EQ(comboArea.bottom - comboArea.top, 20) << "a drop-down list's window is its closed height";
  EXPECT_EQ(listArea.bottom - listArea.top, 29) << "a list box is as tall as it was made";
  const sim::ControlInfo* label = Control(controls, 13);
  ASSERT_NE(label, nullptr);
  // 7 units of the template become 11 pixels from the client corner.
  EXPECT_EQ(label->area.left, 15 + 11);
  EXPECT_EQ(label->area.top, 35 + 11);
  EXPECT_EQ(label->area.right - label->area.left, 60);  // 40 units
}

TEST(SimDialog, ChoosingByItemDataSelectsThatEntryAndTellsTheDialog) {
  TempFolder folder;
  SimDevice d(Options(folder));
  DialogProgram program;
  int selectedWhenTold = -2;
  program.onInit = [&](DialogProgram&, plat::Window w) {
    plat::Window combo = plat::NewChoiceList(w, 2000, plat::ChoiceListStyle::SortedDropDown, 5, 5, 10, 165);
    // Data 100, 101 and 102 go to c, b and a, so once sorted as a, b, c the data 100 sits at index
    // 2.
    for (uintptr_t k = 0; k < 3; ++k) {
      const char16_t* texts[] = {u"c", u"b", u"a"};
      plat::SetChoiceData(combo, plat::AddChoice(combo, texts[k]), 100 + k);
    }
  };
  program.onCommand = [&](DialogProgram&, plat::Window w, int id, uint32_t note) {
    // Read inside the notification, so the test sees whether the selection had already changed
    // when the dialog heard of it.
    if (id == 2000 && note == plat::kNotifySelChange) selectedWhenTold = plat::SelectedChoice(plat::ChildWindow(w, id));
  };
  d.InstallProgram(u"\\P.exe", [&] { return program.Main(); });
  d.Start(u"\\P.exe");
  d.RunFor(10);
  const plat::Window dialog = d.Windows().FindTitled(u"Probe");
  // Unknown data, a control that is not a list, and an unknown id are each refused with their own
  // answer; none of them sends a command, as checked below.
  EXPECT_EQ(d.Dialogs().Choose(dialog, 2000, 77), UserInput::NoEntry);
  EXPECT_EQ(d.Dialogs().Choose(dialog, 10, 100), UserInput::WrongKind);
  EXPECT_EQ(d.Dialogs().Choose(dialog, 2999, 100), UserInput::NoControl);
  d.RunFor(10);
  EXPECT_TRUE(program.commands.empty());
  EXPECT_EQ(d.Dialogs().Choose(dialog, 2000, 100), UserInput::Done);  // "c", the last entry
  d.RunFor(10);
  EXPECT_EQ(selectedWhenTold, 2);
  EXPECT_EQ(program.commands, (std::vector<std::pair<int, uint32_t>>{{2000, plat::kNotifySelChange}}));
}

TEST(SimDialog, ClicksReachOnlyEnabledControlsAndTheCloseButtonEndsTheDialog) {
  TempFolder folder;
  SimDevice d(Options(folder));
  DialogProgram program;
  bool checkedWhenTold = false;
  intptr_t contextAtInit = 0;
  program.onInit = [&](DialogProgram& self, plat::Window w) {
    contextAtInit = reinterpret_cast<intptr_t>(&self);
    // Button 10 is disabled from the start, so its click below is refused.
    plat::EnableControl(plat::ChildWindow(w, 10), false);
  };
  program.onCommand = [&](DialogProgram&, plat::Window w, int id, uint32_t) {
    if (id == 11) checkedWhenTold = plat::BoxChecked(plat::ChildWindow(w, 11));
    // 7 rather than the id, so a result of 7 proves the close button's command reached this
    // handler.
    if (id == plat::kIdCancel) plat::CloseDialog(w, 7);
  };
  d.InstallProgram(u"\\P.exe", [&] { return program.Main(); });
  plat::Process p = d.Start(u"\\P.exe");
  d.RunFor(10);
  // The context given to RunDialog arrives unchanged at the init hook.
  EXPECT_EQ(contextAtInit, reinterpret_cast<intptr_t>(&program));
  const plat::Window dialog = d.Windows().FindTitled(u"Probe");
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(d.Dialogs().Click(dialog, 10), UserInput::Disabled);
  EXPECT_EQ(d.Dialogs().Click(dialog, 99), UserInput::NoControl);
  // A label takes no clicks: WrongKind.
  EXPECT_EQ(d.Dialogs().Click(dialog, 13), UserInput::WrongKind);
  d.RunFor(10);
  EXPECT_TRUE(program.commands.empty()) << "a disabled button takes no click";

  // This click ticks box 11 and the next one clears it; checkedWhenTold follows both.
  EXPECT_EQ(d.Dialogs().Click(dialog, 11), UserInput::Done);
  d.RunFor(10);
  EXPECT_TRUE(checkedWhenTold) << "a check box ticks before the dialog hears of the click";
  EXPECT_TRUE(Control(d.Dialogs().Controls(dialog), 11)->checked);
  EXPECT_EQ(d.Dialogs().Click(dialog, 11), UserInput::Done);
  d.RunFor(10);
  EXPECT_FALSE(checkedWhenTold);

  // No control 2: the platform's close button.
  EXPECT_EQ(d.Dialogs().Click(dialog, plat::kIdCancel), UserInput::Done);
  d.RunFor(10);
  EXPECT_EQ(program.result, 7);
  EXPECT_EQ(d.Windows().FindTitled(u"Probe"), nullptr) << "the dialog and its controls are gone";
  EXPECT_EQ(d.Dialogs().Click(dialog, 11), UserInput::NoWindow);
  // Main's own message loop keeps the process alive after the dialog has closed.
  EXPECT_FALSE(d.Scheduler().HasExited(p)) << "the program went on to its own loop";
}

TEST(SimDialog, TheUsersTypingStopsAtTheEditLimitButTheProgramsTextDoesNot) {
  TempFolder folder;
  SimDevice d(Options(folder));
  DialogProgram program;
  plat::WChar told[64] = {};
  program.onInit = [&](DialogProgram&, plat::Window w) {
    plat::Window edit = plat::ChildWindow(w, 12);
    // The limit of 5 holds for typing only: the longer text set next stays whole.
    plat::LimitEditText(edit, 5);
    plat::SetWindowTitle(edit, u"longer than five");
  };
  program.onCommand = [&](DialogProgram&, plat::Window w, int id, uint32_t note) {
    // Read in the edit-change notification, so told shows what the box holds after the typing: the
    // first five of abcdefgh.
    if (id == 12 && note == plat::kNotifyEditChange) plat::GetWindowTitle(plat::ChildWindow(w, 12), told, 64);
  };
  d.InstallProgram(u"\\P.exe", [&] { return program.Main(); });
  d.Start(u"\\P.exe");
  d.RunFor(10);
  const plat::Window dialog = d.Windows().FindTitled(u"Probe");
  EXPECT_EQ(Control(d.Dialogs().Controls(dialog), 12)->text, u"longer than five");
  EXPECT_EQ(d.Dialogs().EditText(dialog, 12, u"abcdefgh"), UserInput::Done);
  // Typing into a button is WrongKind.
  EXPECT_EQ(d.Dialogs().EditText(dialog, 10, u"x"), UserInput::WrongKind);
  d.RunFor(10);
  EXPECT_EQ(std::u16string(told), u"abcde");
}

// While the dialog is open, its timers and hot keys go on, a message box opened from its procedure
// blocks it as boxes do, and a quit request waits for the program's own loop.
TEST(SimDialog, TimersHotKeysAndMessageBoxesGoOnInsideADialog) {
  TempFolder folder;
  SimDevice d(Options(folder));
  DialogProgram program;
  int box = 0;
  uint64_t boxClosedAt = 0;
  program.onInit = [](DialogProgram&, plat::Window w) {
    // Timer 1 fires every 100 ms of device time; hot key 5 is Shift with 'A'.
    plat::StartTimer(w, 1, 100);
    plat::AddHotKey(w, 5, plat::kModShift, 'A');
  };
  program.onCommand = [&](DialogProgram&, plat::Window w, int id, uint32_t) {
    if (id == 10) {
      box = plat::ShowMessageBox(u"Sure?", u"Box", plat::kMbOkCancel);
      boxClosedAt = SimDevice::Current().Scheduler().Now();
    }
    if (id == 11) plat::PostQuit(3);
    if (id == plat::kIdCancel) plat::CloseDialog(w, 0);
  };
  d.InstallProgram(u"\\P.exe", [&] { return program.Main(); });
  plat::Process p = d.Start(u"\\P.exe");
  d.RunFor(250);
  // The press at 250 arrives as the hot key entry at 250 in the expected ticks.
  d.Press(0x0141);
  const plat::Window dialog = d.Windows().FindTitled(u"Probe");
  EXPECT_EQ(d.Keyboard().HotKeyCount(dialog), 1u);
  // The queued Cancel answers the next box 200 ms after it opens: opened by the click at 250,
  // closed at 450.
  d.QueueMessageBoxAnswer(plat::kIdCancel, 200);
  EXPECT_EQ(d.Dialogs().Click(dialog, 10), UserInput::Done);
  d.RunFor(300);
  EXPECT_EQ(box, plat::kIdCancel);
  EXPECT_EQ(boxClosedAt, 450u);
  using Ticks = std::vector<std::pair<uint64_t, uint32_t>>;
  // Timer ticks go on at 300 and 400 while the box blocks the procedure, and at 500 after it;
  // RunFor(300) from 250 stops at 550.
  EXPECT_EQ(program.ticks, (Ticks{{100, plat::kWmTimer},
                                  {200, plat::kWmTimer},
                                  {250, plat::kWmHotKey},
                                  {300, plat::kWmTimer},
                                  {400, plat::kWmTimer},
                                  {500, plat::kWmTimer}}));

  // Control 11 posts quit 3; the dialog stays until Cancel, and the process then ends with 3 from
  // Main's loop.
  EXPECT_EQ(d.Dialogs().Click(dialog, 11), UserInput::Done);
  d.RunFor(10);
  EXPECT_NE(d.Windows().FindTitled(u"Probe"), nullptr) << "a quit request does not end a dialog";
  EXPECT_EQ(d.Dialogs().Click(dialog, plat::kIdCancel), UserInput::Done);
  ASSERT_TRUE(d.RunUntilExit(p, 100));
  EXPECT_EQ(d.Scheduler().ExitCode(p), 3);
  EXPECT_EQ(d.Keyboard().HotKeyCount(dialog), 0u) << "the hot keys went with the dialog";
}

TEST(SimDialog, ADialogOpenedFromADialogBlocksItsOwnerUntilItEnds) {
  TempFolder folder;
  SimDevice d(Options(folder));
  DialogProgram outer, inner;
  inner.dialogTemplate = &kBare;
  inner.onCommand = [](DialogProgram&, plat::Window w, int id, uint32_t) {
    if (id == plat::kIdCancel) plat::CloseDialog(w, 42);
  };
  intptr_t innerResult = 0;
  outer.onCommand = [&](DialogProgram&, plat::Window w, int id, uint32_t) {
    if (id == 10) {
      inner.owner = w;
      // Runs inside the outer command handler, which does not go on until the inner dialog closes
      // with 42.
      innerResult = inner.Run();
    }
    // Called for every id; 10 and 11 leave the outer dialog open.
    CloseOnOkCancel(outer, w, id, 0);
  };
  d.InstallProgram(u"\\P.exe", [&] { return outer.Main(); });
  d.Start(u"\\P.exe");
  d.RunFor(10);
  const plat::Window outerWindow = d.Windows().FindTitled(u"Probe");
  EXPECT_EQ(d.Dialogs().Click(outerWindow, 10), UserInput::Done);
  d.RunFor(10);
  const plat::Window innerWindow = d.Windows().FindTitled(u"Bare");
  ASSERT_NE(innerWindow, nullptr);
  // While the inner dialog runs, the owner's controls answer Disabled.
  EXPECT_EQ(d.Dialogs().Click(outerWindow, 11), UserInput::Disabled) << "the owner takes no input behind its dialog";
  EXPECT_EQ(d.Dialogs().Click(innerWindow, plat::kIdCancel), UserInput::Done);
  d.RunFor(10);
  EXPECT_EQ(innerResult, 42);
  EXPECT_EQ(d.Windows().FindTitled(u"Bare"), nullptr);
  // Once the inner dialog is gone, the owner takes input again.
  EXPECT_EQ(d.Dialogs().Click(outerWindow, 11), UserInput::Done);
  EXPECT_EQ(d.Dialogs().Click(outerWindow, plat::kIdOk), UserInput::Done);
  d.RunFor(10);
  EXPECT_EQ(outer.result, 1);
}

// Only a Smartphone or a Pocket PC has the shell library: the dialog then fills the screen, hears
// its new size, and gains the Done button (the command Ok) that plain Windows CE lacks.
TEST(SimDialog, TheShellFitsDialogsOnlyWhereTheDeviceKindHasIt) {
  // One case per device kind: whether FitDialogToShell fits the dialog, what QueryPlatformType
  // answers, and the name it writes, empty when it fails.
  const struct {
    sim::DeviceKind kind;
    bool fits;
    plat::PlatformTypeAnswer answer;
    const char16_t* name;
  } cases[] = {
      {sim::DeviceKind::WindowsCE, false, plat::PlatformTypeAnswer::Failed, u""},
      {sim::DeviceKind::PocketPC, true, plat::PlatformTypeAnswer::Named, u"PocketPC"},
      {sim::DeviceKind::Smartphone, true, plat::PlatformTypeAnswer::Named, u"SmartPhone"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.kind));
    TempFolder folder;
    SimDevice d(Options(folder, c.kind));
    plat::WChar name[32] = {};
    EXPECT_EQ(plat::QueryPlatformType(name, 32), c.answer);
    EXPECT_EQ(std::u16string(name), c.name);
    DialogProgram program;
    program.dialogTemplate = &kBare;
    // Starts at the opposite of the expected value, so a pass shows the init hook ran.
    bool fitted = !c.fits;
    program.onInit = [&](DialogProgram&, plat::Window w) { fitted = plat::FitDialogToShell(w); };
    program.onCommand = CloseOnOkCancel;
    d.InstallProgram(u"\\P.exe", [&] { return program.Main(); });
    d.Start(u"\\P.exe");
    d.RunFor(10);
    EXPECT_EQ(fitted, c.fits);
    const plat::Window dialog = d.Windows().FindTitled(u"Bare");
    plat::Rect area{};
    ASSERT_TRUE(d.Windows().WindowArea(dialog, &area));
    if (c.fits) {
      EXPECT_EQ(area.right - area.left, 240);
      EXPECT_EQ(area.bottom - area.top, 320);
      // The low 16 bits hold the width 240 and the high 16 bits the height 300: the 320-pixel
      // screen less the caption.
      EXPECT_EQ(program.sizes, (std::vector<intptr_t>{(300 << 16) | 240})) << "client width and height";
      EXPECT_EQ(d.Dialogs().Click(dialog, plat::kIdOk), UserInput::Done);
      d.RunFor(10);
      EXPECT_EQ(program.result, plat::kIdOk);
    } else {
      // Centred: 60 by 30 units are 90 by 45 pixels, and the caption makes it 65 high.
      EXPECT_EQ(area.left, (240 - 90) / 2);
      // (240 - 90) / 2 is 75 from the left and (320 - 65) / 2 is 127 from the top.
      EXPECT_EQ(area.top, (320 - 65) / 2);
      EXPECT_TRUE(program.sizes.empty());
      EXPECT_EQ(d.Dialogs().Click(dialog, plat::kIdOk), UserInput::NoControl) << "no Done button without the shell";
    }
  }
  TempFolder folder;
  SimDevice d(Options(folder, sim::DeviceKind::Smartphone));
  plat::WChar small[4];
  // Four units hold neither name with its terminator.
  EXPECT_EQ(plat::QueryPlatformType(small, 4), plat::PlatformTypeAnswer::Failed) << "a name that does not fit";
}

TEST(SimDevice, StartUpEntriesAreFilesOfTheStartUpFolderByteForByte) {
  TempFolder folder;
  SimDevice d(Options(folder));
  const std::string line = "28#\"\\Program Files\\Tarvin\\Tarvin.exe\"\r\n";
  EXPECT_FALSE(plat::StartUpEntryExists(u"Tarvin.lnk"));
  // The entry's file holds the given bytes unchanged under Windows/StartUp in the host folder.
  ASSERT_TRUE(plat::WriteStartUpEntry(u"Tarvin.lnk", reinterpret_cast<const uint8_t*>(line.data()), line.size(),
                                      u"\\Program Files\\Tarvin\\Tarvin.exe"));
  EXPECT_EQ(folder.Read("Windows/StartUp/Tarvin.lnk"), line);
  // Entry names are matched without regard to case.
  EXPECT_TRUE(plat::StartUpEntryExists(u"tarvin.LNK"));
  EXPECT_TRUE(plat::RemoveStartUpEntry(u"Tarvin.lnk"));
  EXPECT_FALSE(folder.Exists("Windows/StartUp/Tarvin.lnk"));
  EXPECT_TRUE(plat::RemoveStartUpEntry(u"Tarvin.lnk")) << "a missing entry is no error";
  // A name that reaches out of the start-up folder is refused, and nothing is written in Windows.
  EXPECT_FALSE(
      plat::WriteStartUpEntry(u"..\\Tarvin.lnk", reinterpret_cast<const uint8_t*>(line.data()), line.size(), nullptr));
  EXPECT_FALSE(folder.Exists("Windows/Tarvin.lnk"));
}

TEST(SimDevice, OnlyAStorageCardsFolderCarriesTheMountedVolumeMark) {
  TempFolder folder;
  folder.Write("Storage Card/Tarvin/Tarvin.exe", "");
  folder.Write("Extra/Tarvin.exe", "");
  sim::SimOptions o = Options(folder);
  o.storageCards = {u"\\Storage Card"};
  SimDevice d(o);
  // For each path: whether LookUpPath finds it and, if so, whether it is a folder and carries the
  // mounted-volume mark.
  const struct {
    const char16_t* path;
    bool found, isFolder, mounted;
  } cases[] = {
      {u"\\storage card", true, true, true},
      {u"\\Storage Card\\Tarvin", true, true, false},
      {u"\\Storage Card\\Tarvin\\Tarvin.exe", true, false, false},
      {u"\\Extra", true, true, false},
      {u"\\Missing", false, false, false},
      {u"Storage Card", false, false, false},
  };
  // The lookup ignores case, only the card's own folder carries the mark (never the folder or file
  // inside it), and a path without the leading backslash is not found.
  for (const auto& c : cases) {
    SCOPED_TRACE(sim::ToUtf8(c.path));
    plat::PathFacts facts{};
    ASSERT_EQ(plat::LookUpPath(c.path, &facts), c.found);
    if (!c.found) continue;
    EXPECT_EQ(facts.isFolder, c.isFolder);
    EXPECT_EQ(facts.mountedVolume, c.mounted);
  }
}

// The soft reset stops every program at once; the driver's calls return and nothing more happens.
TEST(SimDevice, ARestartStopsTheWholeDevice) {
  TempFolder folder;
  SimDevice d(Options(folder));
  DialogProgram program;
  bool returned = false;
  program.onCommand = [&](DialogProgram&, plat::Window, int id, uint32_t) {
    // `|| true` sets returned if RestartDevice comes back at all, whatever it answers; the test
    // expects that it never does.
    if (id == 10) returned = plat::RestartDevice() || true;
  };
  d.InstallProgram(u"\\P.exe", [&] { return program.Main(); });
  d.InstallProgram(u"\\Other.exe", [] {
    // Sleeps forever in 50 ms steps, so only the restart ends it.
    for (;;) plat::SleepFor(50);
    return 0;
  });
  plat::Process p = d.Start(u"\\P.exe");
  plat::Process other = d.Start(u"\\Other.exe");
  // The click comes at 120 and the restart holds device time there, so RunFor(1000) adds nothing.
  d.RunFor(120);
  ASSERT_EQ(d.Dialogs().Click(d.Windows().FindTitled(u"Probe"), 10), UserInput::Done);
  d.RunFor(1000);
  EXPECT_TRUE(d.Scheduler().Rebooted());
  EXPECT_FALSE(returned);
  EXPECT_TRUE(d.Scheduler().HasExited(p));
  EXPECT_TRUE(d.Scheduler().HasExited(other));
  EXPECT_EQ(d.Scheduler().Now(), 120u) << "device time stops with the device";
  ASSERT_FALSE(d.Log().empty());
  EXPECT_EQ(d.Log().back().kind, sim::LogKind::Reboot) << "nothing is logged after the restart";
  const size_t logged = d.Log().size();
  // A later run moves no time and logs nothing.
  d.RunFor(100);
  EXPECT_EQ(d.Scheduler().Now(), 120u);
  EXPECT_EQ(d.Log().size(), logged);
}

// A start the driver asks for after the restart goes nowhere: the restart stays the last entry, as
// it was logged.
TEST(SimDevice, AStartAfterARestartLeavesTheLogAlone) {
  TempFolder folder;
  SimDevice d(Options(folder));
  d.InstallProgram(u"\\Reset.exe", [] { return plat::RestartDevice() ? 1 : 0; });
  d.InstallProgram(u"\\Later.exe", [] { return 0; });
  d.Start(u"\\Reset.exe");
  d.RunFor(10);
  ASSERT_TRUE(d.Scheduler().Rebooted());
  const std::vector<sim::LogEntry> before = d.Log();
  ASSERT_EQ(before.back().kind, sim::LogKind::Reboot);
  // Started after the restart: the log must stay exactly as before, compared entry by entry on
  // kind and both fields.
  d.Start(u"\\Later.exe");
  d.RunFor(10);
  ASSERT_EQ(d.Log().size(), before.size());
  for (size_t i = 0; i < before.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(d.Log()[i].kind, before[i].kind);
    EXPECT_EQ(d.Log()[i].a, before[i].a);
    EXPECT_EQ(d.Log()[i].b, before[i].b);
  }
}
