// The simulated device: virtual time and scheduling, messages, hot keys, keyboard, files, code pages.
#include "platform/sim/device.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

#include "tests/unit/support/test_windows.h"

#include "platform/platform.h"
#include "platform/wtext.h"
#include "tests/unit/support/temp_folder.h"

using sim::LogKind;
using sim::SimDevice;
using testing_support::TempFolder;

namespace {

// Builds options that point the device's files at the temporary folder; the code page defaults to
// 1252, and the code-page tests pass others, such as 1251 or an unknown 99999, to see conversion
// change or construction fail.
sim::SimOptions Options(const TempFolder& folder, uint32_t codePage = 1252) {
  sim::SimOptions o;
  o.hostFolder = folder.path();
  o.codePage = codePage;
  return o;
}

// Returned by value, so each test holds its own device built over its own temporary folder.
SimDevice MakeDevice(const TempFolder& folder, uint32_t codePage = 1252) {
  return SimDevice(Options(folder, codePage));
}

// Returns pointers to the entries of one kind, in log order, so a test can count them or read
// their fields and texts.
std::vector<const sim::LogEntry*> Entries(const SimDevice& d, LogKind kind) {
  std::vector<const sim::LogEntry*> out;
  for (const auto& e : d.Log()) {
    if (e.kind == kind) out.push_back(&e);
  }
  return out;
}

// A program with one window that counts its timer ticks and hot keys, and quits on WM_CLOSE.
struct Counter {
  // Static, so the procedure reaches it without a context pointer; it outlives every device, so
  // tests that read it reset it first.
  static inline int ticks = 0;
  static inline std::vector<uintptr_t> hotKeys;
  // Counts each timer tick, records the hot key id that arrives in wParam, and on close posts a
  // quit with code 7; every message, close included, still goes on to the default procedure.
  static intptr_t Proc(void*, plat::Window w, uint32_t m, uintptr_t wp, intptr_t lp) {
    if (m == plat::kWmTimer) ++ticks;
    if (m == plat::kWmHotKey) hotKeys.push_back(wp);
    if (m == plat::kWmClose) plat::PostQuit(7);
    return plat::DefaultWindowProc(w, m, wp, lp);
  }
  // Registers the class, makes the window, starts timer 1 at 50 ms of virtual time and claims
  // Shift+A under id 0x0141, then pumps messages until the quit arrives.
  static int Main() {
    plat::RegisterWindowClass(u"CounterClass", Proc);
    plat::Window w = testing_support::MakeWindow(u"CounterClass", u"Counter");
    plat::StartTimer(w, 1, 50);
    plat::AddHotKey(w, 0x0141, plat::kModShift, 'A');
    plat::Message m;
    while (plat::NextMessage(&m)) plat::DeliverMessage(m);
    // Once NextMessage returns false, m holds the quit, so its wParam is the 7 given to PostQuit
    // and becomes the exit code the test expects.
    return static_cast<int>(m.wParam);
  }
};

}  // namespace

TEST(SimScheduler, TimersFireOnVirtualTimeAndQuitEndsTheProgram) {
  TempFolder folder;
  SimDevice d = MakeDevice(folder);
  Counter::ticks = 0;
  d.InstallProgram(u"\\Counter.exe", Counter::Main);
  plat::Process p = d.Start(u"\\Counter.exe");
  ASSERT_NE(p, nullptr);
  // A 50 ms timer over 1000 ms of virtual time fires at 50, 100, ..., 1000, which is 1000 / 50 =
  // 20 ticks, and the clock stops at exactly 1000.
  d.RunFor(1000);
  EXPECT_EQ(Counter::ticks, 20);
  EXPECT_EQ(d.Scheduler().Now(), 1000u);
  plat::Window w = d.Windows().FindWindow(u"CounterClass", u"Counter");
  ASSERT_NE(w, nullptr);
  // A post made from the test, outside any program, reaches Counter's window when the device next
  // runs.
  ASSERT_TRUE(plat::PostToWindow(w, plat::kWmClose, 0, 0));
  // The close leads to PostQuit(7) at once, so the program ends well inside the 100 ms allowed.
  EXPECT_TRUE(d.RunUntilExit(p, 100));
  EXPECT_EQ(d.Scheduler().ExitCode(p), 7);
  EXPECT_EQ(d.Windows().FindWindow(u"CounterClass", u"Counter"), nullptr);
  EXPECT_TRUE(d.Keyboard().HotKeys().empty()) << "an ended program's hot keys are released";
}

TEST(SimScheduler, SleepAndProcessWaitsUseVirtualTime) {
  TempFolder folder;
  SimDevice d = MakeDevice(folder);
  // Sleeper sleeps 300 ms of virtual time, so it ends at t = 300 with exit code 5.
  d.InstallProgram(u"\\Sleeper.exe", [] {
    plat::SleepFor(300);
    return 5;
  });
  uint64_t waitedUntil = 0;
  plat::WaitResult first{}, second{};
  d.InstallProgram(u"\\Waiter.exe", [&] {
    plat::Process p = plat::StartProcess(u"\\Sleeper.exe", nullptr);
    // The first wait gives up at t = 100 while the sleeper still has 200 ms left; the infinite
    // wait then returns when it exits at t = 300, the time waitedUntil records.
    first = plat::WaitForProcess(p, 100);
    second = plat::WaitForProcess(p, plat::kWaitInfinite);
    waitedUntil = SimDevice::Current().Scheduler().Now();
    int code = 0;
    plat::GetProcessExitCode(p, &code);
    return code;
  });
  plat::Process waiter = d.Start(u"\\Waiter.exe");
  ASSERT_TRUE(d.RunUntilExit(waiter, 10000));
  EXPECT_EQ(first, plat::WaitResult::TimedOut);
  EXPECT_EQ(second, plat::WaitResult::Exited);
  EXPECT_EQ(waitedUntil, 300u);
  EXPECT_EQ(d.Scheduler().ExitCode(waiter), 5);
  // A path with neither an installed program nor a file behind it gives null instead of a process.
  EXPECT_EQ(plat::StartProcess(u"\\Missing.exe", nullptr), nullptr);
}

TEST(SimScheduler, TickCountWrapsModulo32Bits) {
  TempFolder folder;
  sim::SimOptions o;
  o.hostFolder = folder.path();
  // Starts 16 ms short of the 32-bit limit: 0xFFFFFFF0 + 32 = 0x1_0000_0010, and the tick count
  // keeps only the low 32 bits, 0x10.
  o.startTick = 0xFFFFFFF0u;
  SimDevice d(o);
  uint32_t before = plat::TickCount();
  d.RunFor(32);
  EXPECT_EQ(before, 0xFFFFFFF0u);
  EXPECT_EQ(plat::TickCount(), 0x10u);
  // Subtracting in uint32_t arithmetic still gives the 32 ms that passed, so elapsed time is
  // measured correctly across the wrap.
  EXPECT_EQ(static_cast<uint32_t>(plat::TickCount() - before), 32u);
}

TEST(SimScheduler, TeardownUnwindsProgramsBlockedForever) {
  TempFolder folder;
  auto d = std::make_unique<SimDevice>(Options(folder));
  d->InstallProgram(u"\\Counter.exe", Counter::Main);
  d->Start(u"\\Counter.exe");
  // 10 ms is less than the 50 ms timer period, so Counter is still inside NextMessage waiting;
  // destroying the device has to end that wait instead of blocking on it.
  d->RunFor(10);
  d.reset();  // must return, not hang
  SUCCEED();
}

TEST(SimKeyboard, PressGoesToTheHotKeyOwnerElseToTheFocusedWindow) {
  TempFolder folder;
  SimDevice d = MakeDevice(folder);
  Counter::hotKeys.clear();
  d.InstallProgram(u"\\Counter.exe", Counter::Main);
  d.Start(u"\\Counter.exe");
  // Lets Counter register its hot key before any key is pressed.
  d.RunFor(1);
  d.Press(0x0141);  // Shift+A: registered
  d.Press(0x0041);  // A: not registered
  d.Press(0x0142);  // Shift+B
  d.Press(0x0243);  // Ctrl+C types nothing
  d.RunFor(1);
  // Only the registered pair reaches its owner as a hot key; the other presses go to the focused
  // window, where A types a lower-case a, Shift+B an upper-case B and Ctrl+C nothing.
  EXPECT_EQ(Counter::hotKeys, std::vector<uintptr_t>{0x0141});
  EXPECT_EQ(d.Windows().FocusText(), u"aB");
  // Four presses leave only three raw entries, and the first is plain A, so the press taken as a
  // hot key is not logged as raw.
  auto raw = Entries(d, LogKind::Raw);
  ASSERT_EQ(raw.size(), 3u);
  EXPECT_EQ(raw[0]->a, 0x0041u);
  // With caps lock on, an unshifted D types an upper-case D; the text shows it without another
  // RunFor.
  d.Keyboard().SetCapsLock(true);
  d.Press(0x0044);
  EXPECT_EQ(d.Windows().FocusText(), u"aBD");
}

TEST(SimKeyboard, FirstRegistrationWinsAndTakeoverRemovesOtherOwners) {
  TempFolder folder;
  SimDevice d = MakeDevice(folder);
  // Shell registers Ctrl+Q first, as id 1, from inside its own program.
  d.InstallProgram(u"\\Shell.exe", [] {
    plat::RegisterWindowClass(u"Shell", testing_support::PlainProc);
    plat::Window w = testing_support::MakeWindow(u"Shell", u"Shell");
    plat::AddHotKey(w, 1, plat::kModControl, 'Q');
    plat::Message m;
    while (plat::NextMessage(&m)) plat::DeliverMessage(m);
    return 0;
  });
  d.Start(u"\\Shell.exe");
  // Lets Shell make its window and register before the test's own window asks for the same pair.
  d.RunFor(1);
  plat::RegisterWindowClass(u"Plain", testing_support::PlainProc);
  plat::Window b = testing_support::MakeWindow(u"Plain", u"B");
  // Refused because another window already holds Ctrl+Q; the first registration of a modifier and
  // key pair wins.
  EXPECT_FALSE(plat::AddHotKey(b, 2, plat::kModControl, 'Q'));
  EXPECT_TRUE(plat::AddHotKey(b, 3, 0, 'Q')) << "other modifiers are another pair";
  // Takes the pair away from every other owner, here Shell's id 1, so b can now register it.
  plat::TakeHotKey(plat::kModControl, 'Q');
  EXPECT_TRUE(plat::AddHotKey(b, 2, plat::kModControl, 'Q'));
  // A second take leaves b's own id 2 in place, so a further id for the same pair is still
  // refused.
  plat::TakeHotKey(plat::kModControl, 'Q');
  EXPECT_FALSE(plat::AddHotKey(b, 4, plat::kModControl, 'Q')) << "the caller's own registration stays";
  // Removing by id succeeds once; the second call finds nothing left to remove.
  EXPECT_TRUE(plat::RemoveHotKey(b, 2));
  EXPECT_FALSE(plat::RemoveHotKey(b, 2));
}

TEST(SimKeyboard, InjectedTransitionsAreCaughtByHotKeysLikeRealOnes) {
  TempFolder folder;
  SimDevice d = MakeDevice(folder);
  plat::RegisterWindowClass(u"Plain", testing_support::PlainProc);
  plat::Window w = testing_support::MakeWindow(u"Plain", u"A");
  plat::AddHotKey(w, 9, plat::kModControl, 'Q');
  // The test never makes the SimEdit Document window, yet finds it, so the device supplies it;
  // bringing it to the foreground sends typed text there.
  d.Windows().SetForeground(d.Windows().FindWindow(u"SimEdit", u"Document"));
  // false presses and true releases: Ctrl down, Q down and up, Ctrl up make Ctrl+Q, which window A
  // holds as id 9.
  plat::SendKeyTransition(plat::kVkControl, false);
  plat::SendKeyTransition('Q', false);
  plat::SendKeyTransition('Q', true);
  plat::SendKeyTransition(plat::kVkControl, true);
  // Shift+Q matches no hot key, so it types Q into the edit window, followed by the character sent
  // directly.
  plat::SendKeyTransition(plat::kVkShift, false);
  plat::SendKeyTransition('Q', false);
  plat::SendKeyTransition('Q', true);
  plat::SendKeyTransition(plat::kVkShift, true);
  plat::SendCharacter(0x0424);
  plat::Message m;
  // Exactly one message waits in the test's queue: the hot key, carrying id 9 in wParam.
  ASSERT_TRUE(plat::PollMessage(&m, nullptr, true));
  EXPECT_EQ(m.message, plat::kWmHotKey);
  EXPECT_EQ(m.wParam, 9u);
  EXPECT_FALSE(plat::PollMessage(&m, nullptr, true));
  EXPECT_EQ(d.Windows().FocusText(), u"Q\u0424");
  EXPECT_EQ(Entries(d, LogKind::KeyDown).size(), 4u);
}

TEST(SimWindows, PostedMessagesKeepTheirOrderBeforePaintAndTimers) {
  TempFolder folder;
  SimDevice d = MakeDevice(folder);
  plat::RegisterWindowClass(u"Plain", testing_support::PlainProc);
  plat::Window w = testing_support::MakeWindow(u"Plain", u"A");
  // Timer 4 falls due at 50 ms, during the 60 ms run, and showing the window leaves a paint
  // pending.
  plat::StartTimer(w, 4, 50);
  plat::SetWindowShown(w, true);
  d.RunFor(60);
  plat::PostToWindow(w, 3001, 1, 0);
  plat::PostToWindow(w, 3002, 2, 0);
  std::vector<uint32_t> seen;
  plat::Message m;
  while (plat::PollMessage(&m, nullptr, true)) {
    seen.push_back(m.message);
    plat::DeliverMessage(m);
  }
  // Posted messages come out first, in the order they were posted, then the paint, then the timer,
  // even though the paint and timer were pending before the posts; the single elapsed 50 ms period
  // gives one timer message.
  EXPECT_EQ(seen, (std::vector<uint32_t>{3001, 3002, plat::kWmPaint, plat::kWmTimer}));
}

// Every message reaches the procedure with the context its window was made with, from the first
// one on; children are found by their control id and go before their parent does.
TEST(SimWindows, ContextReachesTheProcedureAndChildrenGoWithTheirParent) {
  // Collects (tag, message) pairs so the order of creation and destruction across all three
  // windows can be checked.
  struct Seen {
    std::vector<std::pair<int, uint32_t>> messages;  // (window's tag, message)
  };
  struct Tagged {
    Seen* seen;
    int tag;
  };
  TempFolder folder;
  SimDevice d = MakeDevice(folder);
  // Casts the context back to Tagged; create messages are recorded too, so the context must
  // already be set when the first message arrives.
  plat::RegisterWindowClass(u"Tagged", [](void* context, plat::Window w, uint32_t m, uintptr_t wp, intptr_t lp) {
    auto* t = static_cast<Tagged*>(context);
    if (m == plat::kWmCreate || m == plat::kWmDestroy || m == 3001) t->seen->messages.push_back({t->tag, m});
    return plat::DefaultWindowProc(w, m, wp, lp);
  });
  Seen seen;
  Tagged parentTag{&seen, 1}, firstTag{&seen, 2}, secondTag{&seen, 3};
  // The top-level parent gets tag 1; the children get tags 2 and 3 through WindowSpec.context.
  plat::Window parent = testing_support::MakeWindow(u"Tagged", u"Parent", 0, 0, 0, 0, 0, &parentTag);
  auto child = [&](int id, Tagged* tag) {
    plat::WindowSpec spec{};
    spec.className = u"Tagged";
    spec.parent = parent;
    spec.controlId = id;
    spec.context = tag;
    return plat::NewWindow(spec);
  };
  plat::Window first = child(101, &firstTag);
  plat::Window second = child(102, &secondTag);
  ASSERT_NE(first, nullptr);
  // ChildWindow finds a child of the parent by its control id; an id no child has gives null.
  EXPECT_EQ(plat::ChildWindow(parent, 102), second);
  EXPECT_EQ(plat::ChildWindow(parent, 103), nullptr);
  EXPECT_EQ(plat::FindWindowByName(u"Tagged", u""), nullptr) << "children are not top-level windows";
  EXPECT_EQ(testing_support::MakeWindow(u"Tagged", u"Odd", 1u << 30, 0, 0, 0, 0, &parentTag), nullptr)
      << "a trait no backend knows is refused";
  plat::PostToWindow(second, 3001, 0, 0);
  plat::Message m;
  while (plat::PollMessage(&m, nullptr, true)) plat::DeliverMessage(m);

  // Removing the parent destroys both children first, in the order they were made, then the
  // parent, as the expected sequence shows.
  plat::RemoveWindow(parent);
  using P = std::pair<int, uint32_t>;
  EXPECT_EQ(seen.messages, (std::vector<P>{{1, plat::kWmCreate},
                                           {2, plat::kWmCreate},
                                           {3, plat::kWmCreate},
                                           {3, 3001},
                                           {2, plat::kWmDestroy},
                                           {3, plat::kWmDestroy},
                                           {1, plat::kWmDestroy}}));
  EXPECT_EQ(plat::ChildWindow(parent, 101), nullptr);
  // Posting to the removed child fails, since its handle no longer names a window.
  EXPECT_FALSE(plat::PostToWindow(first, 3001, 0, 0)) << "the child went with its parent";
}

TEST(SimMessageBox, DefaultButtonOrScriptedAnswerIsLogged) {
  TempFolder folder;
  SimDevice d = MakeDevice(folder);
  // With no queued answer, the box returns its default button: the first, Yes, unless
  // kMbDefButton2 makes it the second, No.
  EXPECT_EQ(plat::ShowMessageBox(u"Sure?", u"Q", plat::kMbYesNo), plat::kIdYes);
  EXPECT_EQ(plat::ShowMessageBox(u"Sure?", u"Q", plat::kMbYesNo | plat::kMbDefButton2), plat::kIdNo);
  // The queued answer replaces the default for the box shown after it.
  d.QueueMessageBoxAnswer(plat::kIdCancel);
  EXPECT_EQ(plat::ShowMessageBox(u"Text", u"Title", plat::kMbOkCancel), plat::kIdCancel);
  auto boxes = Entries(d, LogKind::MessageBox);
  ASSERT_EQ(boxes.size(), 3u);
  // LogText1 holds the title and LogText2 the text, the reverse of ShowMessageBox's argument
  // order.
  EXPECT_EQ(d.LogText1(*boxes[2]), u"Title");
  EXPECT_EQ(d.LogText2(*boxes[2]), u"Text");
}

TEST(SimFiles, DevicePathsResolveWithoutRegardToCaseInsideTheFolder) {
  TempFolder folder;
  // The host folder uses forward slashes and its own case; device paths start with a backslash at
  // the root.
  folder.Write("Program Files/Tarvin/Tarvin.cfg", "abc");
  SimDevice d = MakeDevice(folder);
  uint8_t buf[16];
  size_t n = 0;
  // Each component matches regardless of case, so this differently cased path reads the same file.
  ASSERT_TRUE(plat::ReadFileBytes(u"\\program files\\TARVIN\\tarvin.CFG", buf, sizeof buf, &n));
  EXPECT_EQ(std::string(reinterpret_cast<char*>(buf), n), "abc");
  ASSERT_TRUE(plat::ReadFileBytes(u"\\Program Files\\Tarvin\\Tarvin.cfg", buf, 2, &n));
  EXPECT_EQ(n, 2u) << "reads stop at the capacity";

  // Each is refused for both reading and writing: no leading backslash, .. whether it would leave
  // the folder or stay inside it, a forward slash, a drive letter, an empty component, and the
  // empty path.
  const char16_t* hostile[] = {u"Program Files\\Tarvin\\Tarvin.cfg",
                               u"\\Program Files\\..\\..\\etc\\passwd",
                               u"\\Program Files\\Tarvin\\..\\Tarvin\\Tarvin.cfg",
                               u"\\a/b",
                               u"\\C:\\x",
                               u"\\Program Files\\\\Tarvin.cfg",
                               u""};
  for (const char16_t* path : hostile) {
    EXPECT_FALSE(plat::ReadFileBytes(path, buf, sizeof buf, &n)) << sim::ToUtf8(path);
    EXPECT_FALSE(plat::WriteFileBytes(path, buf, 1)) << sim::ToUtf8(path);
  }
}

TEST(SimFiles, WriteReplaceDeleteAndList) {
  TempFolder folder;
  folder.Write("Program Files/Tarvin/b.tvl", "x");
  folder.Write("Program Files/Tarvin/A.TVL", "x");
  folder.Write("Program Files/Tarvin/notes.txt", "x");
  SimDevice d = MakeDevice(folder);
  const uint8_t data[] = {'n', 'e', 'w'};
  // Writing a temporary file and then moving it over the target replaces the target's contents and
  // removes the source.
  ASSERT_TRUE(plat::WriteFileBytes(u"\\Program Files\\Tarvin\\Tarvin.tmp", data, 3));
  ASSERT_TRUE(plat::MoveFileOver(u"\\Program Files\\Tarvin\\Tarvin.tmp", u"\\Program Files\\Tarvin\\Tarvin.cfg"));
  EXPECT_EQ(folder.Read("Program Files/Tarvin/Tarvin.cfg"), "new");
  EXPECT_FALSE(plat::FileExists(u"\\Program Files\\Tarvin\\Tarvin.tmp"));
  // Writing into a folder that does not exist fails; the folder is not made.
  EXPECT_FALSE(plat::WriteFileBytes(u"\\No Such Folder\\x.txt", data, 3));

  plat::WChar name[260];
  std::vector<std::u16string> names;
  // OpenFileList already puts the first match in name, so the do-while keeps it before asking for
  // the next.
  plat::FileList f = plat::OpenFileList(u"\\Program Files\\Tarvin\\*.TVL", name, 260);
  ASSERT_NE(f, nullptr);
  do names.push_back(name);
  while (plat::NextListedFile(f, name, 260));
  plat::CloseFileList(f);
  // The pattern matches extensions regardless of case and skips notes.txt; names come back in
  // their stored case, A.TVL before b.tvl.
  EXPECT_EQ(names, (std::vector<std::u16string>{u"A.TVL", u"b.tvl"}));
  // No match at all gives null instead of an empty list.
  EXPECT_EQ(plat::OpenFileList(u"\\Program Files\\Tarvin\\*.xyz", name, 260), nullptr);
  EXPECT_TRUE(plat::RemoveFile(u"\\Program Files\\Tarvin\\b.tvl"));
  // The removed file is gone under any case of its name.
  EXPECT_FALSE(plat::FileExists(u"\\Program Files\\Tarvin\\B.TVL"));
}

// A read says why it found nothing: no file, or one that is there but cannot be read. A file held
// open by another program refuses every change too; one whose rights deny reading can still be
// replaced, and the new file is readable.
TEST(SimFiles, ReadsTellAMissingFileFromOneThatCannotBeRead) {
  TempFolder folder;
  folder.Write("Program Files/Tarvin/Tarvin.cfg", "old");
  folder.Write("Program Files/Tarvin/new.tmp", "new");
  // A folder named like a file, so a read finds something there that cannot be read.
  std::filesystem::create_directories(folder.path() + "/Program Files/Tarvin/Folder.cfg");
  SimDevice d = MakeDevice(folder);
  using plat::FileReadResult;
  using Access = sim::FileAccess;
  const char16_t* cfg = u"\\Program Files\\Tarvin\\tarvin.CFG";
  uint8_t buf[16];
  // Starts at 99 so the later checks show that a failed read sets it to 0.
  size_t n = 99;
  const struct {
    const char16_t* path;
    FileReadResult expected;
  } cases[] = {
      {cfg, FileReadResult::Read},
      {u"\\Program Files\\Tarvin\\None.cfg", FileReadResult::Missing},
      {u"\\No Such Folder\\Tarvin.cfg", FileReadResult::Missing},
      {u"\\Program Files\\Tarvin\\Folder.cfg", FileReadResult::Unreadable},
      {u"\\Program Files\\..\\Tarvin.cfg", FileReadResult::Unreadable},
  };
  // A missing file and a missing folder both give Missing; a folder in the file's place and a path
  // with .. give Unreadable instead.
  for (const auto& c : cases) {
    EXPECT_EQ(plat::TryReadFileBytes(c.path, buf, sizeof buf, &n), c.expected) << sim::ToUtf8(c.path);
  }

  // Both access modes make the file unreadable while FileExists still finds it; the loop ends with
  // HeldOpen in force.
  for (const Access access : {Access::ReadDenied, Access::HeldOpen}) {
    d.Files().SetFileAccess(u"\\Program Files\\Tarvin\\Tarvin.cfg", access);
    EXPECT_EQ(plat::TryReadFileBytes(cfg, buf, sizeof buf, &n), FileReadResult::Unreadable);
    EXPECT_EQ(n, 0u);
    EXPECT_FALSE(plat::ReadFileBytes(cfg, buf, sizeof buf, &n));
    EXPECT_TRUE(plat::FileExists(cfg)) << "it is still there";
  }
  const uint8_t data[] = {'x'};
  // HeldOpen was the last mode set, so writing, replacing and removing all fail and the host file
  // keeps "old".
  EXPECT_FALSE(plat::WriteFileBytes(cfg, data, 1)) << "held open";
  EXPECT_FALSE(plat::MoveFileOver(u"\\Program Files\\Tarvin\\new.tmp", cfg));
  EXPECT_FALSE(plat::RemoveFile(cfg));
  EXPECT_EQ(folder.Read("Program Files/Tarvin/Tarvin.cfg"), "old");

  // Under ReadDenied alone the move over the file succeeds, and the new contents read back.
  d.Files().SetFileAccess(cfg, Access::ReadDenied);
  ASSERT_TRUE(plat::MoveFileOver(u"\\Program Files\\Tarvin\\new.tmp", cfg)) << "its folder lets it be replaced";
  ASSERT_EQ(plat::TryReadFileBytes(cfg, buf, sizeof buf, &n), FileReadResult::Read) << "the new file is readable";
  EXPECT_EQ(std::string(reinterpret_cast<char*>(buf), n), "new");
}

TEST(SimCodePage, ConvertsThroughTheDeviceCodePage) {
  TempFolder folder;
  {
    // The inner block ends this 1251 device before the 1252 one below is made.
    SimDevice d = MakeDevice(folder, 1251);
    plat::WChar w[8];
    ASSERT_TRUE(plat::AnsiToWide("\xD4\xF4", w, 8));
    EXPECT_EQ(std::u16string(w), u"\u0424\u0444");
    char a[8];
    ASSERT_TRUE(plat::WideToAnsi(u"\u0424x\u00E9", a, 8));
    EXPECT_EQ(std::string(a), "\xD4x?") << "characters the code page lacks become the default character";
  }
  SimDevice d = MakeDevice(folder, 1252);
  plat::WChar w[4];
  // Four characters plus the terminator need five slots and only four are given, so the call fails
  // and leaves an empty string.
  EXPECT_FALSE(plat::AnsiToWide("abcd", w, 4)) << "no room for the terminator";
  EXPECT_EQ(w[0], 0);
  // Under 1252 the second byte comes back as U+FFFD while the others convert.
  ASSERT_TRUE(plat::AnsiToWide("a\x81\xE9", w, 4));
  EXPECT_EQ(std::u16string(w), u"a\uFFFD\u00E9");
  char a[4];
  // The narrow direction fails the same way: four characters and a terminator do not fit in four
  // bytes.
  EXPECT_FALSE(plat::WideToAnsi(u"abcd", a, 4));
  EXPECT_EQ(a[0], 0);
}

// Host tools convert without a device; they must get exactly what a simulated program gets.
TEST(SimCodePage, AConverterWithoutADeviceConvertsAsTheDevice) {
  TempFolder folder;
  // The inputs include empty strings and, on the wide side, a surrogate pair and a lone high
  // surrogate, so the edge cases must agree too.
  const char* bytes[] = {"", "plain", "\xD4\xF4\xC0", "a\x81\x98\xE9", "\x82\xA0\x83", "\xFF\xFE\x80"};
  const std::u16string wide[] = {u"", u"\u0424x\u00E9", u"\U0001F600", u"\xD83D", u"\u30A2\u0410"};
  for (uint32_t codePage : {1251u, 1252u, 1253u, 932u}) {
    sim::CodePageConverter converter(codePage);
    SimDevice d = MakeDevice(folder, codePage);
    for (const char* b : bytes) {
      // Capacity 1 holds only the terminator and 3 cuts most inputs short, so failures must match
      // as well as results.
      for (size_t capacity : {size_t{1}, size_t{3}, size_t{16}}) {
        plat::WChar mine[16], device[16];
        const bool ok = converter.AnsiToWide(b, mine, capacity);
        EXPECT_EQ(ok, plat::AnsiToWide(b, device, capacity)) << codePage << " " << b << " " << capacity;
        // Text is compared only when the call succeeded.
        if (ok) {
          EXPECT_EQ(std::u16string(mine), std::u16string(device)) << codePage << " " << b;
        }
      }
    }
    for (const std::u16string& w : wide) {
      for (size_t capacity : {size_t{1}, size_t{3}, size_t{16}}) {
        char mine[16], device[16];
        const bool ok = converter.WideToAnsi(w.c_str(), mine, capacity);
        EXPECT_EQ(ok, plat::WideToAnsi(w.c_str(), device, capacity)) << codePage << " " << capacity;
        if (ok) {
          EXPECT_EQ(std::string(mine), std::string(device)) << codePage;
        }
      }
    }
  }
  plat::WChar w[4];
  // A converter needs no device: built for 1252, it gives the same U+FFFD result the device gave.
  ASSERT_TRUE(sim::CodePageConverter(1252).AnsiToWide("a\x81\xE9", w, 4));
  EXPECT_EQ(std::u16string(w), u"a\uFFFD\u00E9");
}

TEST(SimCodePage, RefusesAnUnknownCodePageWithOrWithoutADevice) {
  TempFolder folder;
  EXPECT_TRUE(sim::CodePageConverter::Known(1251));
  EXPECT_FALSE(sim::CodePageConverter::Known(99999));
  try {
    // An unknown code page makes the constructor throw invalid_argument with a message naming the
    // number; reaching the next line means it did not throw.
    sim::CodePageConverter converter(99999);
    ADD_FAILURE() << "no converter for an unknown code page";
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(), "unknown code page 99999");
  }
  // The device throws from its constructor for the same code page.
  EXPECT_THROW(MakeDevice(folder, 99999), std::invalid_argument);
}
