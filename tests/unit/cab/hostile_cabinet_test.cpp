// Cabinets whose tables are made to exhaust the reader's memory or time: each is refused with a
// message before anything is unpacked, and sound cabinets up to the limits still read.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "tests/unit/cab/raw_cabinet.h"
#include "tools/tarvin-cab/cabinet_file.h"

namespace {

using cab_test::RawCabinet;
using cab_test::RawFolder;
using cab_test::RawMember;
using cab_test::StoredBlock;
using cab_test::ZerosFolder;

// Block size the cases build on: Stored() fills blocks of this size by default, and the
// zeros-folder cases below count their sizes in multiples of it.
constexpr uint32_t kBlock = 32768;

// Builds a folder of `blocks` stored blocks of `size` bytes of 'x' each, so it unpacks to blocks ×
// size bytes; Stored(2) is 65,536 and Stored(1, 100) is 100.
RawFolder Stored(size_t blocks, size_t size = kBlock) {
  RawFolder folder;
  for (size_t i = 0; i < blocks; ++i) folder.blocks.push_back(StoredBlock(std::vector<uint8_t>(size, 'x')));
  return folder;
}

// One refused cabinet: `name` labels the case through PrintTo and the suite's name generator,
// `make` builds the bytes, and `message` must appear somewhere in the error text.
struct Hostile {
  const char* name;
  std::function<std::vector<uint8_t>()> make;
  std::string message;
};

void PrintTo(const Hostile& h, std::ostream* os) { *os << h.name; }

class ReadCabinetRefuses : public ::testing::TestWithParam<Hostile> {};

// Returning from ReadCabinet fails the case; any CabinetError passes only if its what() contains
// the case's message.
TEST_P(ReadCabinetRefuses, AHostileCabinet) {
  const std::vector<uint8_t> bytes = GetParam().make();
  try {
    cecab::ReadCabinet(bytes);
    FAIL() << "read";
  } catch (const cecab::CabinetError& e) {
    EXPECT_NE(std::string(e.what()).find(GetParam().message), std::string::npos) << e.what();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReadCabinetRefuses,
    ::testing::Values(
        // Each member held on its own: thousands of them over one block are gigabytes.
        Hostile{"MembersOverTheSameBytes",
                [] {
                  // Members read as name, size, offset in the folder, folder index: A and C both
                  // cover bytes 0 to 65,535 of folder 0, and B sits on the last ten of them.
                  return RawCabinet(
                      {Stored(2)},
                      {{"A.001", 2 * kBlock, 0, 0}, {"B.002", 10, 2 * kBlock - 10, 0}, {"C.003", 2 * kBlock, 0, 0}});
                },
                "member 1 \"A.001\" and member 3 \"C.003\" lie over the same bytes of folder 0"},
        Hostile{"MembersOverlapByOneByte",
                [] {
                  // A covers bytes 0–99 and B starts at 99, so only byte 99 is shared.
                  return RawCabinet({Stored(1)}, {{"A.001", 100, 0, 0}, {"B.002", 100, 99, 0}});
                },
                "lie over the same bytes"},
        Hostile{"MemberPastTheLimit",
                [] {
                  // 2,049 blocks leave room for 67,108,865 bytes, so only the per-member limit of
                  // 64 MiB can refuse it.
                  return RawCabinet({ZerosFolder(2049)}, {{"BIG.001", (64u << 20) + 1, 0, 0}});
                },
                "member 1 \"BIG.001\" is 67108865 bytes, more than the 67108864 a member may be"},
        // Members each under the limit, three folders together past it.
        Hostile{"FoldersTogetherPastTheLimit",
                [] {
                  // 1,366 × 32,768 = 44,761,088 bytes per member, under 64 MiB; three come to
                  // 134,283,264, past the 134,217,728 total.
                  const uint32_t size = 1366 * kBlock;
                  return RawCabinet({ZerosFolder(1366), ZerosFolder(1366), ZerosFolder(1366)},
                                    {{"A.001", size, 0, 0}, {"B.002", size, 0, 1}, {"C.003", size, 0, 2}});
                },
                "its members take unpacking 134283264 bytes, more than the 134217728 a cabinet may"},
        // One byte, but everything before it must be unpacked to reach it.
        Hostile{"MemberBeyondTheLimit",
                [] {
                  // The member starts at byte 134,217,728, so reaching it costs that offset plus
                  // its one byte, 134,217,729.
                  return RawCabinet({ZerosFolder(4097)}, {{"END.001", 1, 4096 * kBlock, 0}});
                },
                "its members take unpacking 134217729 bytes"},
        Hostile{"MemberPastItsFolder",
                [] {
                  return RawCabinet({Stored(1, 100)}, {{"A.001", 101, 0, 0}});
                },
                "member 1 \"A.001\" ends at byte 101 of folder 0, whose data unpacks to 100"},
        Hostile{"FoldersShareBlocks",
                [] {
                  // Pointing sharesBlocksOf at folder 0 puts this folder over the first one's
                  // blocks instead of its own.
                  RawFolder again = Stored(1, 100);
                  again.sharesBlocksOf = 0;
                  return RawCabinet({Stored(1, 100), again}, {{"A.001", 100, 0, 0}, {"B.002", 100, 0, 1}});
                },
                "folders 0 and 1 share data blocks"},
        // Five hundred folders over one run of 200 one-byte blocks: the walk stops long before
        // the 100,000 block headers they name.
        Hostile{"ManyFoldersOverOneBlockRun",
                [] {
                  // 500 folders × 200 blocks would be 100,000 block headers; each member is the
                  // one byte of block 200, so a reader that walked every folder's run would read
                  // them all.
                  std::vector<RawFolder> folders{Stored(200, 1)};
                  std::vector<RawMember> members{{"M0.001", 1, 199, 0}};
                  for (uint16_t i = 1; i < 500; ++i) {
                    RawFolder again = Stored(200, 1);
                    again.sharesBlocksOf = 0;
                    folders.push_back(again);
                    members.push_back({"M" + std::to_string(i) + ".001", 1, 199, i});
                  }
                  return RawCabinet(folders, members);
                },
                "the folders' data blocks lie over each other"},
        Hostile{"BlockLargerThanABlock",
                [] {
                  // A single stored block of 40,000 bytes, more than the 32,768 of a full block.
                  RawFolder folder;
                  folder.blocks.push_back(StoredBlock(std::vector<uint8_t>(40000, 'x')));
                  return RawCabinet({folder}, {{"A.001", 40000, 0, 0}});
                },
                "block 1 of folder 0 unpacks to 40000 bytes, more than a block holds"},
        Hostile{"NameWithControls",
                [] {
                  // The name holds an escape, a quote and 100 'n's: the message expects the escape
                  // and quote as \x1B and \x22 and the first 64 characters then "...", and the
                  // 11-byte member in a 10-byte folder is what gets it refused.
                  return RawCabinet({Stored(1, 10)}, {{"A\x1b[2J\"long" + std::string(100, 'n'), 11, 0, 0}});
                },
                "member 1 \"A\\x1B[2J\\x22long" + std::string(54, 'n') + "...\" ends at byte 11"}),
    [](const ::testing::TestParamInfo<Hostile>& info) { return std::string(info.param.name); });

// Folders of both kinds, members back to back, empty members anywhere: an empty one is never
// unpacked, so even one inside another's bytes costs nothing.
TEST(ReadCabinet, ReadsSoundHandMadeCabinets) {
  RawFolder stored;
  // Bytes i × 7 (mod 256), split into a full block and a 5-byte one, so B (6 bytes from 32,767)
  // crosses the block boundary and ends exactly at the data's end.
  std::vector<uint8_t> data(kBlock + 5);
  for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i * 7);
  stored.blocks = {StoredBlock(std::vector<uint8_t>(data.begin(), data.begin() + kBlock)),
                   StoredBlock(std::vector<uint8_t>(data.begin() + kBlock, data.end()))};
  // EMPTY.002 lies inside A and EMPTY.005 sits at the very end of folder 1; both must read as
  // empty without counting as overlap or overrun.
  const std::vector<uint8_t> bytes = RawCabinet({stored, ZerosFolder(2)}, {{"A.001", kBlock - 1, 0, 0},
                                                                           {"EMPTY.002", 0, 100, 0},
                                                                           {"B.003", 6, kBlock - 1, 0},
                                                                           {"Z.004", kBlock + 1, 10, 1},
                                                                           {"EMPTY.005", 0, 2 * kBlock, 1}});
  const cecab::CabinetContents read = cecab::ReadCabinet(bytes);
  ASSERT_EQ(read.members.size(), 5u);
  // The stored folder reads as compression 0 and the zeros folder as 1.
  EXPECT_EQ(read.folderCompression, (std::vector<int>{0, 1}));
  EXPECT_EQ(read.members[0].bytes, std::vector<uint8_t>(data.begin(), data.begin() + kBlock - 1));
  EXPECT_TRUE(read.members[1].bytes.empty());
  EXPECT_EQ(read.members[2].bytes, std::vector<uint8_t>(data.begin() + kBlock - 1, data.end()));
  EXPECT_EQ(read.members[3].bytes, std::vector<uint8_t>(kBlock + 1, 0));
  EXPECT_TRUE(read.members[4].bytes.empty());
}

// Right at the limits: one member of the largest size, and members that come to the largest total.
TEST(ReadCabinet, ReadsCabinetsAtTheLimits) {
  // 64 MiB is exactly 2,048 blocks; two such members reach kMaxUnpackedBytes exactly, the total
  // that is still allowed.
  const uint32_t largest = 64u << 20;
  const cecab::CabinetContents one = cecab::ReadCabinet(RawCabinet({ZerosFolder(2048)}, {{"BIG.001", largest, 0, 0}}));
  ASSERT_EQ(one.members.size(), 1u);
  EXPECT_EQ(one.members[0].bytes.size(), largest);
  EXPECT_EQ(one.members[0].bytes.back(), 0);
  const cecab::CabinetContents two = cecab::ReadCabinet(
      RawCabinet({ZerosFolder(2048), ZerosFolder(2048)}, {{"A.001", largest, 0, 0}, {"B.002", largest, 0, 1}}));
  ASSERT_EQ(two.members.size(), 2u);
  EXPECT_EQ(two.members[0].bytes.size() + two.members[1].bytes.size(), cecab::kMaxUnpackedBytes);
}

}  // namespace
