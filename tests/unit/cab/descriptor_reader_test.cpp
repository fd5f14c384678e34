// The descriptor reader: it gives back what the writer wrote, reads the unpadded form other tools
// write, and refuses every malformed descriptor with a message instead of reading past its end.
// This binary is built with the address and undefined-behaviour sanitizers.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/unit/cab/sample_descriptor.h"
#include "tools/tarvin-cab/descriptor.h"

namespace {

using cab_test::PutU16;
using cab_test::PutU32;
using cab_test::SampleDescriptor;

TEST(DescriptorReader, ReadsBackWhatTheWriterWrote) {
  const cecab::Descriptor d = SampleDescriptor();
  const std::vector<uint8_t> bytes = cecab::WriteDescriptor(d);
  const cecab::DecodedDescriptor decoded = cecab::ReadDescriptor(bytes);
  EXPECT_EQ(decoded.content, d);
  EXPECT_EQ(decoded.header.length, bytes.size());
  EXPECT_EQ(decoded.header.word16, 1u);
  EXPECT_EQ(decoded.header.linkOffset, 251u);
}

// Bytes laid out by hand, as another tool writes them: strings unpadded (length = text + 1), the
// link name ended by a 0, sections in another order.
class Builder {
 public:
  void U16(uint16_t v) {
    bytes.push_back(static_cast<uint8_t>(v));
    bytes.push_back(static_cast<uint8_t>(v >> 8));
  }
  void U32(uint32_t v) {
    U16(static_cast<uint16_t>(v));
    U16(static_cast<uint16_t>(v >> 16));
  }
  void Text(const std::string& t) {
    bytes.insert(bytes.end(), t.begin(), t.end());
    bytes.push_back(0);
  }
  std::vector<uint8_t> bytes;
};

TEST(DescriptorReader, ReadsUnpaddedStringsAndATerminatedLinkName) {
  Builder b;
  b.bytes.resize(100);
  const size_t links = b.bytes.size();  // links first, before the strings they name
  b.U16(1), b.U16(0), b.U16(0), b.U16(0), b.U16(cecab::kLinkToDir), b.U16(4), b.U16(2), b.U16(0);
  const size_t app = b.bytes.size();
  b.Text("Viewer");
  const size_t provider = b.bytes.size();
  b.Text("Acme");
  const size_t strings = b.bytes.size();
  b.U16(1), b.U16(6), b.Text("\\Apps");
  b.U16(2), b.U16(7), b.Text("Go.lnk");
  const size_t dirs = b.bytes.size();
  b.U16(5), b.U16(4), b.U16(1), b.U16(0);
  const size_t end = b.bytes.size();
  PutU32(b.bytes, 0, cecab::kDescriptorSignature);
  PutU32(b.bytes, 8, static_cast<uint32_t>(end));
  PutU16(b.bytes, 48, 2), PutU16(b.bytes, 50, 1), PutU16(b.bytes, 58, 1);
  const uint32_t offsets[] = {static_cast<uint32_t>(strings), static_cast<uint32_t>(dirs),
                              static_cast<uint32_t>(end),     static_cast<uint32_t>(end),
                              static_cast<uint32_t>(end),     static_cast<uint32_t>(links)};
  for (int i = 0; i < 6; ++i) PutU32(b.bytes, 60 + 4 * i, offsets[i]);
  PutU16(b.bytes, 84, static_cast<uint16_t>(app)), PutU16(b.bytes, 86, 7);
  PutU16(b.bytes, 88, static_cast<uint16_t>(provider)), PutU16(b.bytes, 90, 5);
  PutU16(b.bytes, 92, static_cast<uint16_t>(strings)), PutU16(b.bytes, 94, 0);

  const cecab::Descriptor d = cecab::ReadDescriptor(b.bytes).content;
  EXPECT_EQ(d.appName, "Viewer");
  EXPECT_EQ(d.provider, "Acme");
  EXPECT_TRUE(d.unsupported.empty());
  ASSERT_EQ(d.strings.size(), 2u);
  EXPECT_EQ(d.strings[1].text, "Go.lnk");
  ASSERT_EQ(d.dirs.size(), 1u);
  EXPECT_EQ(d.dirs[0].id, 5);
  EXPECT_EQ(cecab::JoinPath(d, d.dirs[0].components), "\\Apps");
  ASSERT_EQ(d.links.size(), 1u);
  EXPECT_EQ(d.links[0].name, std::vector<uint16_t>{2});
  EXPECT_EQ(d.links[0].targetType, cecab::kLinkToDir);
}

// Offsets of fields in the sample's bytes (see the writer's test for the layout).
constexpr size_t kStrings = 125, kDirs = 181, kFiles = 197, kValues = 229, kLinks = 251;

struct Malformed {
  const char* name;
  std::function<void(std::vector<uint8_t>&)> change;
  const char* message;
};

void PrintTo(const Malformed& m, std::ostream* os) { *os << m.name; }

class DescriptorReaderRefuses : public ::testing::TestWithParam<Malformed> {};

TEST_P(DescriptorReaderRefuses, AMalformedDescriptor) {
  std::vector<uint8_t> bytes = cecab::WriteDescriptor(SampleDescriptor());
  GetParam().change(bytes);
  // Exactly as large as the data, so that the sanitizer sees any read past it.
  const std::vector<uint8_t> exact(bytes.begin(), bytes.end());
  try {
    cecab::ReadDescriptor(exact);
    FAIL() << "read";
  } catch (const cecab::DescriptorError& e) {
    EXPECT_NE(std::string(e.what()).find(GetParam().message), std::string::npos) << e.what();
  }
}

// Cuts the descriptor to `size` bytes and makes its length field agree, so that only the sections
// run past the end.
void CutTo(std::vector<uint8_t>& b, size_t size) {
  b.resize(size);
  PutU32(b, 8, static_cast<uint32_t>(size));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DescriptorReaderRefuses,
    ::testing::Values(
        Malformed{"Empty", [](std::vector<uint8_t>& b) { b.clear(); }, "too short"},
        Malformed{"HeaderCut", [](std::vector<uint8_t>& b) { b.resize(99); }, "too short"},
        Malformed{"WrongSignature", [](std::vector<uint8_t>& b) { b[0] = 'X'; }, "no MSCE signature"},
        Malformed{"LengthFieldTooLarge", [](std::vector<uint8_t>& b) { PutU32(b, 8, 266); }, "length of 266"},
        Malformed{"TrailingBytes", [](std::vector<uint8_t>& b) { b.push_back(0); }, "length of 265"},
        Malformed{"LastLinkCut", [](std::vector<uint8_t>& b) { CutTo(b, 264); }, "shortcut record 1"},
        Malformed{"AppNamePastTheEnd", [](std::vector<uint8_t>& b) { PutU16(b, 84, 264); }, "the app name"},
        Malformed{"ProviderLengthHuge", [](std::vector<uint8_t>& b) { PutU16(b, 90, 0xFFFF); }, "the provider"},
        Malformed{"StringsOffsetPastTheEnd", [](std::vector<uint8_t>& b) { PutU32(b, 60, 0xFFFFFFF0); }, "string record 1"},
        Malformed{"TooManyStrings", [](std::vector<uint8_t>& b) { PutU16(b, 48, 0xFFFF); }, "string record"},
        Malformed{"StringLengthPastTheEnd", [](std::vector<uint8_t>& b) { PutU16(b, kStrings + 2, 0xFFFF); },
                  "string record 1"},
        Malformed{"StringWithoutNul",
                  [](std::vector<uint8_t>& b) {
                    for (size_t i = kStrings + 4; i < kStrings + 16; ++i) b[i] = 'x';
                  },
                  "no terminating NUL"},
        Malformed{"DirPathOddLength", [](std::vector<uint8_t>& b) { PutU16(b, kDirs + 2, 3); }, "odd length"},
        Malformed{"DirPathWithoutItsZero", [](std::vector<uint8_t>& b) { PutU16(b, kDirs + 6, 4); }, "does not end with 0"},
        Malformed{"DirNamesNoString", [](std::vector<uint8_t>& b) { PutU16(b, kDirs + 4, 9); }, "string 9"},
        Malformed{"FileInNoDir", [](std::vector<uint8_t>& b) { PutU16(b, kFiles + 2, 7); }, "dir 7"},
        Malformed{"FileNameLengthHuge", [](std::vector<uint8_t>& b) { PutU16(b, kFiles + 10, 0xFFF0); }, "file record 1"},
        Malformed{"FilesOffsetOneByteShort", [](std::vector<uint8_t>& b) { PutU32(b, 68, 264); }, "file record 1"},
        Malformed{"ValueLengthPastTheEnd", [](std::vector<uint8_t>& b) { PutU16(b, kValues + 10, 40); },
                  "registry value record 1"},
        Malformed{"LinkToNoFile", [](std::vector<uint8_t>& b) { PutU16(b, kLinks + 6, 3); }, "file 3"},
        Malformed{"LinkNameLengthPastTheEnd", [](std::vector<uint8_t>& b) { PutU16(b, kLinks + 10, 4); },
                  "shortcut record 1"},
        Malformed{"LinkInNoDir",
                  [](std::vector<uint8_t>& b) {
                    PutU16(b, kLinks + 4, 0);  // base 0: the dir field places it
                    PutU16(b, kLinks + 2, 8);
                  },
                  "dir 8"}),
    [](const ::testing::TestParamInfo<Malformed>& info) { return std::string(info.param.name); });

// Every shorter descriptor whose length field agrees with its size cuts some record.
TEST(DescriptorReader, RefusesEveryCutOfAValidDescriptor) {
  const std::vector<uint8_t> full = cecab::WriteDescriptor(SampleDescriptor());
  for (size_t size = 0; size < full.size(); ++size) {
    std::vector<uint8_t> cut(full.begin(), full.begin() + static_cast<long>(size));
    if (size >= 12) PutU32(cut, 8, static_cast<uint32_t>(size));
    EXPECT_THROW(cecab::ReadDescriptor(cut), cecab::DescriptorError) << "cut to " << size << " bytes";
  }
}

// Any single damaged byte either still reads or is refused; never anything else.
TEST(DescriptorReader, SurvivesEveryDamagedByte) {
  const std::vector<uint8_t> full = cecab::WriteDescriptor(SampleDescriptor());
  size_t refused = 0;
  for (size_t at = 0; at < full.size(); ++at) {
    for (uint8_t value : {uint8_t{0x00}, uint8_t{0xFF}, uint8_t{0x7F}, static_cast<uint8_t>(full[at] ^ 1)}) {
      std::vector<uint8_t> damaged = full;
      damaged[at] = value;
      try {
        cecab::ReadDescriptor(damaged);
      } catch (const cecab::DescriptorError&) {
        ++refused;
      }
    }
  }
  EXPECT_GT(refused, 0u);
}

}  // namespace
