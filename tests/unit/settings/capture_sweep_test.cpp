// The sweep over every key combination, on the simulated device's hot key table.
#include "common/capture_sweep.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/sim/device.h"
#include "tests/unit/support/temp_folder.h"
#include "tests/unit/support/test_windows.h"

namespace {

using testing_support::TempFolder;

// These are whole scan words: the high byte holds the flags and the low byte the key code, so only
// these two exact words are left out.
constexpr ScanWord kExclusions[] = {0x000D, 0x001B};

// Each test builds its own device on its own temporary folder; `takeover` decides whether the
// platform offers the call that lets a release take keys that other owners hold.
std::unique_ptr<sim::SimDevice> MakeDevice(const TempFolder& folder, bool takeover) {
  sim::SimOptions o;
  o.hostFolder = folder.path();
  o.hotKeyTakeover = takeover;
  return std::make_unique<sim::SimDevice>(o);
}

// Another program holding Shift+A, as the shell holds its button bindings.
void StartHolder(sim::SimDevice& d) {
  // The holder runs as a separate program with its own window and message loop, so its hot key has
  // a different owner from the reader's.
  d.InstallProgram(u"\\Holder.exe", [] {
    plat::RegisterWindowClass(u"Holder", testing_support::PlainProc);
    plat::Window w = testing_support::MakeWindow(u"Holder", u"Holder");
    // Shift with 'A' is the combination the sweep's word 0x0141 also names, so the holder and the
    // reader compete for it.
    plat::AddHotKey(w, 7, plat::kModShift, 'A');
    plat::Message m;
    while (plat::NextMessage(&m)) plat::DeliverMessage(m);
    return 0;
  });
  d.Start(u"\\Holder.exe");
  // A short run gives the holder time to register its key before the reader sweeps.
  d.RunFor(1);
}

// Counts the device's registered hot keys whose owner is `w`, which tells the reader's keys apart
// from the holder's.
size_t HeldBy(const sim::SimDevice& d, plat::Window w) {
  const auto keys = d.Keyboard().HotKeys();
  return static_cast<size_t>(std::count_if(keys.begin(), keys.end(), [w](const auto& h) { return h.owner == w; }));
}

TEST(CaptureSweep, RegistersEveryCombinationButTheExcludedUnderItsOwnWord) {
  TempFolder folder;
  auto d = MakeDevice(folder, true);
  plat::RegisterWindowClass(u"Reader", testing_support::PlainProc);
  plat::Window w = testing_support::MakeWindow(u"Reader", u"Reader");
  RegisterAllCombinations(w, kExclusions, 2);
  const auto keys = d->Keyboard().HotKeys();
  // On a table with no other owners, the two exclusions are the only combinations missing.
  ASSERT_EQ(keys.size(), static_cast<size_t>(kSweepCombinations - 2));
  // Key code outer, flags inner.
  EXPECT_EQ(keys.front().id, 0x0001);
  // With the key code outer, the second registration keeps key 0x01 and takes the next flag value.
  // Since the first id is 0x0001, key code 0x00 is not swept at all.
  EXPECT_EQ(keys[1].id, 0x0101);
  EXPECT_EQ(keys.back().id, 0x0FFF);
  for (const sim::HotKeyInfo& h : keys) {
    EXPECT_EQ(h.owner, w);
    // Each registration's id is the scan word itself: its low byte is the key code, and
    // HotKeyModifiers turns the word's flags into platform modifiers.
    EXPECT_EQ(h.keyCode, static_cast<uint32_t>(h.id & 0xFF));
    EXPECT_EQ(h.modifiers, HotKeyModifiers(static_cast<ScanWord>(h.id)));
    EXPECT_NE(h.id, 0x000D);
    EXPECT_NE(h.id, 0x001B);
  }
  // Excluded as whole words: Enter with Shift and Escape with all four flags are swept.
  auto has = [&](int id) { return std::any_of(keys.begin(), keys.end(), [id](const auto& h) { return h.id == id; }); };
  // 0x010D differs from the excluded 0x000D only in its flag byte, so it is still registered.
  EXPECT_TRUE(has(0x010D));
  EXPECT_TRUE(has(0x0F1B));
  const auto all = std::find_if(keys.begin(), keys.end(), [](const auto& h) { return h.id == 0x0F41; });
  ASSERT_NE(all, keys.end());
  // Flag value 0xF maps to all four modifiers, so each of the four flag bits stands for one
  // modifier.
  EXPECT_EQ(all->modifiers, plat::kModShift | plat::kModControl | plat::kModAlt | plat::kModWin);
}

TEST(CaptureSweep, ReleaseTakesKeysFromOtherOwnersWhereThePlatformCan) {
  for (bool takeover : {true, false}) {
    TempFolder folder;
    auto d = MakeDevice(folder, takeover);
    StartHolder(*d);
    plat::RegisterWindowClass(u"Reader", testing_support::PlainProc);
    plat::Window w = testing_support::MakeWindow(u"Reader", u"Reader");
    plat::Window holder = d->Windows().FindWindow(u"Holder", u"Holder");
    // OpenHotKeyTakeover reports whether the takeover call exists; each pass pairs it with
    // CloseHotKeyTakeover at its end.
    ASSERT_TRUE(plat::OpenHotKeyTakeover() == takeover);

    RegisterAllCombinations(w, nullptr, 0);
    // The holder registered Shift+A first, so the reader's sweep fails for that one word and keeps
    // every other combination.
    EXPECT_EQ(HeldBy(*d, w), static_cast<size_t>(kSweepCombinations - 1)) << "the first registration wins";
    EXPECT_EQ(HeldBy(*d, holder), 1u);

    ReleaseAllCombinations(w, nullptr, 0);
    EXPECT_EQ(HeldBy(*d, w), 0u);
    // Without the takeover call only the window's own keys go.
    EXPECT_EQ(HeldBy(*d, holder), takeover ? 0u : 1u) << (takeover ? "with" : "without") << " takeover";

    // Only once the release has taken Shift+A from the holder can a second sweep win it.
    if (takeover) {
      RegisterAllCombinations(w, nullptr, 0);
      EXPECT_EQ(HeldBy(*d, w), static_cast<size_t>(kSweepCombinations)) << "Shift+A is the reader's now";
    }
    plat::CloseHotKeyTakeover();
  }
}

TEST(CaptureSweep, ReleaseLeavesTheExcludedKeysToWhoeverHoldsThem) {
  TempFolder folder;
  auto d = MakeDevice(folder, true);
  StartHolder(*d);
  plat::Window holder = d->Windows().FindWindow(u"Holder", u"Holder");
  plat::RegisterWindowClass(u"Reader", testing_support::PlainProc);
  plat::Window w = testing_support::MakeWindow(u"Reader", u"Reader");
  constexpr ScanWord kShiftA[] = {0x0141};
  // Takeover is open here, so without the exclusion the release would take Shift+A from the
  // holder, as the test above shows.
  plat::OpenHotKeyTakeover();
  ReleaseAllCombinations(w, kShiftA, 1);
  EXPECT_EQ(HeldBy(*d, holder), 1u);
  plat::CloseHotKeyTakeover();
}

}  // namespace
