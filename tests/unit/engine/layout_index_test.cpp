// The key path's index against what it stands for: every answer it gives equals the scan of the
// layout and the resolution of the ids that it replaces, on layouts built to corner it.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>

#include "engine/layout_index.h"
#include "layoutfiles/hotkey_ids.h"
#include "layoutfiles/key_roles.h"
#include "tests/unit/engine/engine_harness.h"

namespace {

void ExpectIndexMatches(const KeyLayout& layout, const MapperConfig& config, const char* what) {
  LayoutIndex index;
  BuildLayoutIndex(index, layout, config);
  EXPECT_EQ(index.internalMask, InternalModifierMask(layout)) << what;
  ScanWord untracked = 0;
  for (const ModifierRoleInfo& r : kModifierRoles) {
    if (!(layout.*r.internal)) untracked |= r.flag;
  }
  EXPECT_EQ(index.untrackedFlags, untracked) << what;
  int tracked = 0;
  for (const ModifierRoleInfo& r : kModifierRoles) tracked += layout.*r.internal ? 1 : 0;
  EXPECT_EQ(index.trackedCount, tracked) << what;
  EXPECT_EQ(index.capsLockTracked, layout.internalCapsLock != 0) << what;
  for (int slot = 0; slot < kHotKeySlots; ++slot) {
    for (ScanWord flags = 0; flags <= kFlagMask; flags += 0x100) {
      const auto id = static_cast<uint16_t>(flags | slot);
      ASSERT_EQ(index.resolved[slot], ResolveHotKeyId(layout, config, id, false)) << what << " id " << id;
      const ScanWord pressed = PressedWord(layout, config, id, false);
      const ScanWord fromIndex =
          index.pressedCode[slot] != 0 ? static_cast<ScanWord>(flags | index.pressedCode[slot]) : 0;
      ASSERT_EQ(fromIndex, pressed) << what << " id " << id;
    }
  }
  // Every word a key has, with every flag nibble and the bits above it, and words no key has.
  for (int i = 0; i < layout.keyCount; ++i) {
    for (ScanWord high = 0; high < 0x20; ++high) {
      const auto word = static_cast<ScanWord>((high << 8) | KeyCode(layout.keys[i].scanWord));
      ASSERT_EQ(IndexedKey(index, word), FindKeyIndex(layout, word)) << what << " word " << word;
    }
  }
  for (int code = 0; code < 256; ++code) {
    ASSERT_EQ(IndexedKey(index, static_cast<ScanWord>(code)), FindKeyIndex(layout, static_cast<ScanWord>(code)))
        << what;
  }
}

TEST(LayoutIndex, AnswersAsTheScansDo) {
  auto layout = std::make_unique<KeyLayout>();
  auto config = std::make_unique<MapperConfig>();
  testing_support::DefaultConfig(*config);

  std::memset(layout.get(), 0, sizeof(KeyLayout));
  ExpectIndexMatches(*layout, *config, "an empty layout");

  // A word twice (the later key wins), words beyond the four flags, every role set, the
  // indicators of a Hermes keyboard, switch keys in the configuration.
  const ScanWord words[] = {0x0041, 0x0141, 0x0041, 0x1041, 0x0F41, 0x0042, 0x0025, 0x005B, 0x0184, 0x0000};
  for (ScanWord w : words) {
    KeyDef& key = layout->keys[layout->keyCount++];
    std::memset(&key, 0, sizeof key);
    key.scanWord = w;
    key.pressLevels = 1;
  }
  layout->shiftKeys.words[0] = 0x0010;
  layout->capsLockKeys.words[1] = 0x0014;
  layout->winKeys.words[0] = 0x085B;
  layout->ctrlKeys.words[3] = 0x0211;
  layout->accentKeys.words[0] = 0x00DE;
  layout->accent2Keys.words[0] = 0x01DE;
  layout->accent3Keys.words[2] = 0x02DE;
  layout->hardware = Hermes;
  config->switchKeys[0] = 0x0120;
  config->switchKeys[1] = 0x0420;
  SetInternalFlags(*layout);
  ExpectIndexMatches(*layout, *config, "a layout built to corner the index");

  // Full tables of random words, many sharing key codes.
  std::mt19937 random(20261213);
  for (int round = 0; round < 20; ++round) {
    std::memset(layout.get(), 0, sizeof(KeyLayout));
    layout->keyCount = kMaxKeys;
    for (KeyDef& key : layout->keys) key.scanWord = static_cast<ScanWord>(random() & (round % 2 ? 0x0F07 : 0xFFFF));
    ExpectIndexMatches(*layout, *config, "a full table of random words");
  }
}

}  // namespace
