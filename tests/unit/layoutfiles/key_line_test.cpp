// Key lines: the column fill rules with zero to three accent sets and with and without the ICQ
// group, the order of press levels and the key table's limit.
#include "layoutfiles/key_line.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <memory>
#include <random>

#include "platform/sim/device.h"

namespace {

// Gives the first one, two or three accent key sets a first word, which is what turns on their
// columns in the fill cases.
std::unique_ptr<KeyLayout> LayoutWithAccents(int accentSets) {
  auto layout = std::make_unique<KeyLayout>();
  ClearLayout(*layout);
  if (accentSets >= 1) layout->accentKeys.words[0] = 0x00C0;
  if (accentSets >= 2) layout->accent2Keys.words[0] = 0x01C0;
  if (accentSets >= 3) layout->accent3Keys.words[0] = 0x02C0;
  return layout;
}

// "c0001 c0002 ..." with n codes.
std::u16string Codes(int n) {
  // The scan word 0041 comes first, then codes c0001 to c000n. The single digit keeps this valid
  // only up to n = 9, which the cases stay within.
  std::u16string text = u"0041";
  for (int i = 1; i <= n; ++i) text += u" c000" + std::u16string(1, static_cast<char16_t>(u'0' + i));
  return text;
}

using Columns = std::array<uint16_t, kColumns>;

// columns says which code of the line lands in each column. When message is set, the line must
// fail with that text instead.
struct FillCase {
  int accentSets;
  int codes;
  Columns columns;      // the code number in each column, when the line reads
  const char* message;  // otherwise
};

// Columns form two groups of four, plain then ICQ. With k accent sets a group takes k + 1 codes,
// and its last code fills its remaining columns: 1 set with 2 codes gives {1, 2, 2, 2}. With only
// k + 1 codes, the first group is repeated as the ICQ group. Any other count below 2(k + 1) fails,
// naming the first missing column, and more is "Too many". For example, 0 sets with 2 codes gives
// {1, 1, 1, 1, 2, 2, 2, 2}.
TEST(ReadKeyLine, FillsEveryColumnFromTheCodesGiven) {
  const FillCase cases[] = {
      {0, 1, {1, 1, 1, 1, 1, 1, 1, 1}, nullptr},
      {0, 2, {1, 1, 1, 1, 2, 2, 2, 2}, nullptr},
      {0, 3, {}, "Too many code definitions"},
      {0, 0, {}, "Invalid <Normal> code definition"},
      {1, 1, {}, "Invalid <Accented> code definition"},
      {1, 2, {1, 2, 2, 2, 1, 2, 2, 2}, nullptr},
      {1, 3, {}, "Invalid <ICQ Accented> code definition"},
      {1, 4, {1, 2, 2, 2, 3, 4, 4, 4}, nullptr},
      {1, 5, {}, "Too many code definitions"},
      {2, 2, {}, "Invalid <Accented2> code definition"},
      {2, 3, {1, 2, 3, 3, 1, 2, 3, 3}, nullptr},
      {2, 5, {}, "Invalid <ICQ Accented2> code definition"},
      {2, 6, {1, 2, 3, 3, 4, 5, 6, 6}, nullptr},
      {3, 3, {}, "Invalid <Accented3> code definition"},
      {3, 4, {1, 2, 3, 4, 1, 2, 3, 4}, nullptr},
      {3, 7, {}, "Invalid <ICQ Accented3> code definition"},
      {3, 8, {1, 2, 3, 4, 5, 6, 7, 8}, nullptr},
      {3, 9, {}, "Too many code definitions"},
  };
  for (const FillCase& c : cases) {
    auto layout = LayoutWithAccents(c.accentSets);
    ReaderMessage message;
    const bool ok = ReadKeyLine(*layout, 0, Codes(c.codes).c_str(), message);
    const std::string where = std::to_string(c.accentSets) + " accent sets, " + std::to_string(c.codes) + " codes";
    if (c.message != nullptr) {
      EXPECT_FALSE(ok) << where;
      EXPECT_EQ(sim::ToUtf8(message), c.message) << where;
      // A failed line adds no key.
      EXPECT_EQ(layout->keyCount, 0) << where;
      continue;
    }
    ASSERT_TRUE(ok) << where << ": " << sim::ToUtf8(message);
    ASSERT_EQ(layout->keyCount, 1);
    const KeyDef& key = layout->keys[0];
    EXPECT_EQ(key.pressLevels, 1);
    for (int column = 0; column < kColumns; ++column) {
      EXPECT_EQ(key.kinds[0][column], Char) << where;
      EXPECT_EQ(key.values[0][column], c.columns[column]) << where << ", column " << column;
    }
  }
}

// x0002 is the first code of the ICQ group, whose first column is ICQ Normal.
TEST(ReadKeyLine, NamesTheFirstBadCodeOfAnIcqGroup) {
  auto layout = LayoutWithAccents(0);
  ReaderMessage message;
  EXPECT_FALSE(ReadKeyLine(*layout, 0, u"0041 c0001 x0002", message));
  EXPECT_EQ(sim::ToUtf8(message), "Invalid <ICQ Normal> code definition");
}

// Lines for one scan word add press levels to the same key, while 0141, which differs from 0041
// only in its upper byte, makes a second key.
TEST(ReadKeyLine, AddsPressLevelsInOrderToOneDefinitionPerScanWord) {
  auto layout = LayoutWithAccents(0);
  ReaderMessage message;
  ASSERT_TRUE(ReadKeyLine(*layout, 0, u"0041 c0061", message));
  ASSERT_TRUE(ReadKeyLine(*layout, 0, u"0141 c0041", message));
  ASSERT_TRUE(ReadKeyLine(*layout, 1, u"0041 k0251 e0120", message));
  EXPECT_EQ(layout->keyCount, 2);
  EXPECT_EQ(layout->keys[0].pressLevels, 2);
  EXPECT_EQ(layout->keys[0].kinds[1][ColNormal], Keystroke);
  EXPECT_EQ(layout->keys[0].values[1][ColNormal], 0x0251);
  EXPECT_EQ(layout->keys[0].kinds[1][ColIcqAccented3], Command);
  EXPECT_EQ(layout->keys[0].values[1][ColIcqAccented3], 0x0120);
  EXPECT_EQ(layout->keys[1].scanWord, 0x0141);
  EXPECT_EQ(layout->keys[1].pressLevels, 1);

  // The level given must equal the key's level count, so a new key takes only level 0. Level 1 of
  // 0042 fails, and so does repeating level 0 or 1 of 0041. Messages number the level from 1, give
  // no number for level 0, and show the scan word in hex without leading zeros. 0100, a five-digit
  // word and an empty value are all refused as scan codes.
  struct {
    int level;
    const char16_t* value;
    const char* message;
  } faults[] = {
      {1, u"0042 c0062", "Missing Key2 42 definition"},
      {0, u"0041 c0061", "Missing Key 41 definition"},
      {1, u"0041 c0061", "Missing Key2 41 definition"},
      {3, u"0141 c0061", "Missing Key4 141 definition"},
      {0, u"0100 c0061", "Invalid scan code in Key parameter"},
      {0, u"00411 c0061", "Invalid scan code in Key parameter"},
      {0, u"", "Invalid scan code in Key parameter"},
  };
  for (const auto& f : faults) {
    EXPECT_FALSE(ReadKeyLine(*layout, f.level, f.value, message)) << f.message;
    EXPECT_EQ(sim::ToUtf8(message), f.message);
  }
  // None of the refused lines changed the table.
  EXPECT_EQ(layout->keyCount, 2);
  EXPECT_EQ(layout->keys[0].pressLevels, 2) << "a failed line leaves the definitions as they were";
}

// 0031 takes levels 0 to 5, and level 6 is refused. 199 more keys, 0x0101 to 0x01C7, then bring
// the table to 200. After that a new level of a known key still fits, but a new key is refused.
TEST(ReadKeyLine, AllowsSixLevelsAnd200Keys) {
  auto layout = LayoutWithAccents(0);
  ReaderMessage message;
  for (int level = 0; level < kMaxPressLevels; ++level) {
    ASSERT_TRUE(ReadKeyLine(*layout, level, u"0031 c0031", message)) << level;
  }
  EXPECT_EQ(layout->keys[0].pressLevels, 6);
  EXPECT_FALSE(ReadKeyLine(*layout, 6, u"0031 c0031", message)) << "there is no seventh level";

  for (int key = 1; key < kMaxKeys; ++key) {  // 0101 .. 01C7
    char line[16];
    std::snprintf(line, sizeof line, "%04X c0061", 0x0100 + key);
    ASSERT_TRUE(ReadKeyLine(*layout, 0, sim::FromUtf8(line).c_str(), message)) << line;
  }
  ASSERT_EQ(layout->keyCount, kMaxKeys);
  EXPECT_TRUE(ReadKeyLine(*layout, 1, u"0141 c0061", message)) << "a new level of a known key still fits";
  EXPECT_FALSE(ReadKeyLine(*layout, 0, u"0020 c0061", message));
  EXPECT_EQ(sim::ToUtf8(message), "Too many keys defined");
  EXPECT_EQ(layout->keyCount, kMaxKeys);
}

// The index answers as the search through the whole table does, whatever the words: runs of lines
// over words in many patterns (neighbours, one key code under every flag set, words 512 apart,
// random ones), with new keys, further levels, repeats, levels out of order, and more words than
// the table holds.
TEST(ReadKeyLine, FindsEveryKeyThroughTheIndexAsThroughTheTable) {
  // A fixed seed makes every run the same.
  std::mt19937 random(20240611);
  // Pools: 1 to 260; codes 0x41 to 0x50 with each of 16 values in both upper digits; words 512
  // apart; and 20 pools of 230 random words whose KeyCode is nonzero. Every pool has more than the
  // table's 200 keys.
  std::vector<std::vector<uint16_t>> pools;
  std::vector<uint16_t> pool;
  for (int i = 1; i <= 260; ++i) pool.push_back(static_cast<uint16_t>(i));
  pools.push_back(pool);
  pool.clear();
  for (int flags = 0; flags < 16; ++flags) {
    for (int code = 0x41; code < 0x51; ++code) pool.push_back(static_cast<uint16_t>(flags << 12 | flags << 8 | code));
  }
  pools.push_back(pool);
  pool.clear();
  for (int i = 0; i < 127; ++i) pool.push_back(static_cast<uint16_t>(0x0041 + 512 * i));
  for (int i = 0; i < 127; ++i) pool.push_back(static_cast<uint16_t>(0x00C1 + 512 * i));
  pools.push_back(pool);
  for (int p = 0; p < 20; ++p) {
    pool.clear();
    while (pool.size() < 230) {
      const uint16_t word = static_cast<uint16_t>(random());
      if (KeyCode(word) != 0) pool.push_back(word);
    }
    pools.push_back(pool);
  }

  // The same lines go into a layout searched through and a layout read with an index. After each
  // line both must give the same result, the same message and byte-equal layouts. Both are cleared
  // at the start of each run, so memcmp begins from equal bytes.
  auto searched = std::make_unique<KeyLayout>();
  auto indexed = std::make_unique<KeyLayout>();
  KeyIndex index;
  int refused = 0;
  for (const std::vector<uint16_t>& words : pools) {
    ClearLayout(*searched);
    ClearLayout(*indexed);
    ClearKeyIndex(index);
    // levels[w] is the next level word w lacks.
    std::vector<int> levels(words.size(), 0);
    for (int line = 0; line < 2500; ++line) {
      const size_t w = random() % words.size();
      // Mostly the level that comes next, so that keys grow to six levels and the table fills.
      const int level = random() % 4 != 0 ? levels[w] % (kMaxPressLevels + 1) : static_cast<int>(random() % 7);
      char value[32];
      std::snprintf(value, sizeof value, "%04X c%04X", words[w], line);
      const std::u16string text = sim::FromUtf8(value);
      ReaderMessage searchedMessage;
      ReaderMessage indexedMessage;
      const bool ok = ReadKeyLine(*searched, level, text.c_str(), searchedMessage);
      ASSERT_EQ(ReadKeyLine(*indexed, index, level, text.c_str(), indexedMessage), ok) << value << " level " << level;
      ASSERT_EQ(sim::ToUtf8(indexedMessage), sim::ToUtf8(searchedMessage)) << value;
      ASSERT_EQ(std::memcmp(searched.get(), indexed.get(), sizeof(KeyLayout)), 0) << value;
      // levels moves on only after a success, so the next try for that word asks for the following
      // level. For a key with all six levels, levels[w] % 7 gives 6, which is refused.
      if (ok) levels[w] = level + 1;
      if (!ok) ++refused;
    }
    EXPECT_EQ(indexed->keyCount, kMaxKeys) << "every run fills the table";
  }
  // Some lines must have failed, so that both ways of refusing a line have been compared.
  EXPECT_GT(refused, 0);
}

}  // namespace
