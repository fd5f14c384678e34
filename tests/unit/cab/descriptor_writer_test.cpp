// The descriptor's bytes, checked at the offsets the device's installer reads them from.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/unit/cab/sample_descriptor.h"
#include "tools/tarvin-cab/descriptor.h"

namespace {

using cab_test::SampleDescriptor;
using cab_test::TextAt;
using cab_test::U16At;
using cab_test::U32At;

// The sample's layout worked out by hand: header 100, app name 4, provider 8, unsupported 13, then
// strings 16 + 12 + 12 + 16, dirs 8 + 8, one file of 20, one key of 12, one value of 22, one link
// of 14.
constexpr size_t kStrings = 125, kDirs = 181, kFiles = 197, kHives = 217, kValues = 229, kLinks = 251, kEnd = 265;

TEST(DescriptorWriter, PutsTheHeaderFieldsAtTheirOffsets) {
  const std::vector<uint8_t> b = cecab::WriteDescriptor(SampleDescriptor());
  ASSERT_EQ(b.size(), kEnd);
  EXPECT_EQ(TextAt(b, 0, 4), "MSCE");
  const std::vector<uint32_t> words = {0, kEnd, 0, 1, 2577, 4, 20, 6, 999, 0, 0xE0000000};
  for (size_t i = 0; i < words.size(); ++i) EXPECT_EQ(U32At(b, 4 + 4 * i), words[i]) << "offset " << 4 + 4 * i;
  const std::vector<uint16_t> counts = {4, 2, 1, 1, 1, 1};
  for (size_t i = 0; i < counts.size(); ++i) EXPECT_EQ(U16At(b, 48 + 2 * i), counts[i]) << "offset " << 48 + 2 * i;
  const std::vector<uint32_t> sections = {kStrings, kDirs, kFiles, kHives, kValues, kLinks};
  for (size_t i = 0; i < sections.size(); ++i) EXPECT_EQ(U32At(b, 60 + 4 * i), sections[i]) << "offset " << 60 + 4 * i;
  const std::vector<uint16_t> names = {100, 4, 104, 8, 112, 13, 0, 0};
  for (size_t i = 0; i < names.size(); ++i) EXPECT_EQ(U16At(b, 84 + 2 * i), names[i]) << "offset " << 84 + 2 * i;
}

TEST(DescriptorWriter, PadsNamesToFourBytesButNotTheUnsupportedList) {
  const std::vector<uint8_t> b = cecab::WriteDescriptor(SampleDescriptor());
  EXPECT_EQ(TextAt(b, 100, 4), std::string("App\0", 4));
  EXPECT_EQ(TextAt(b, 104, 8), std::string("Maker\0\0\0", 8));
  EXPECT_EQ(TextAt(b, 112, 13), std::string("HPC\0JUPITER\0\0", 13));
  // First string record: ID 1, length 12 with its padding.
  EXPECT_EQ(U16At(b, kStrings), 1);
  EXPECT_EQ(U16At(b, kStrings + 2), 12);
  EXPECT_EQ(TextAt(b, kStrings + 4, 12), std::string("%CE1%\\App\0\0\0", 12));
}

TEST(DescriptorWriter, WritesEachRecordAsTheInstallerReadsIt) {
  const std::vector<uint8_t> b = cecab::WriteDescriptor(SampleDescriptor());
  // Dir 2: [string 2, 0].
  EXPECT_EQ(TextAt(b, kDirs + 8, 8), std::string("\x02\x00\x04\x00\x02\x00\x00\x00", 8));
  // File 1 in dir 1, its own number as source index, flags 0x40000003, padded name.
  EXPECT_EQ(TextAt(b, kFiles, 20), std::string("\x01\x00\x01\x00\x01\x00\x03\x00\x00\x40\x08\x00"
                                               "a.exe\0\0\0",
                                               20));
  // Key 1 under HKLM, path [string 4, 0].
  EXPECT_EQ(TextAt(b, kHives, 12), std::string("\x01\x00\x03\x00\x00\x00\x04\x00\x04\x00\x00\x00", 12));
  // Value 1 in key 1, DWORD: the length covers the name, its NUL and the data, unpadded.
  EXPECT_EQ(TextAt(b, kValues, 22), std::string("\x01\x00\x01\x00\x00\x00\x01\x00\x01\x00\x0a\x00"
                                                "Count\0\x01\x00\x00\x00",
                                                22));
  // Link 1: no dir, base %CE11%, file 1, type file, name [string 3] with no terminator.
  EXPECT_EQ(TextAt(b, kLinks, 14), std::string("\x01\x00\x00\x00\x0b\x00\x01\x00\x01\x00\x02\x00\x03\x00", 14));
}

TEST(DescriptorWriter, PointsEmptySectionsWhereTheyWouldStart) {
  cecab::Descriptor d = SampleDescriptor();
  d.unsupported.clear();
  d.regHives.clear();
  d.regValues.clear();
  d.links.clear();
  const std::vector<uint8_t> b = cecab::WriteDescriptor(d);
  EXPECT_EQ(U16At(b, 92), 112);  // the unsupported list: where it would be, no bytes
  EXPECT_EQ(U16At(b, 94), 0);
  EXPECT_EQ(U32At(b, 60), 112u);  // strings follow the provider directly
  EXPECT_EQ(U32At(b, 72), b.size());
  EXPECT_EQ(U32At(b, 76), b.size());
  EXPECT_EQ(U32At(b, 80), b.size());
  EXPECT_EQ(U32At(b, 8), b.size());
}

struct Refusal {
  const char* name;
  std::function<void(cecab::Descriptor&)> change;
  const char* message;
};

void PrintTo(const Refusal& r, std::ostream* os) { *os << r.name; }

class DescriptorWriterRefuses : public ::testing::TestWithParam<Refusal> {};

TEST_P(DescriptorWriterRefuses, ContentTheFormatCannotHold) {
  cecab::Descriptor d = SampleDescriptor();
  GetParam().change(d);
  try {
    cecab::WriteDescriptor(d);
    FAIL() << "written";
  } catch (const std::invalid_argument& e) {
    EXPECT_NE(std::string(e.what()).find(GetParam().message), std::string::npos) << e.what();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DescriptorWriterRefuses,
    ::testing::Values(
        Refusal{"NulInAppName", [](cecab::Descriptor& d) { d.appName = std::string("A\0B", 3); }, "NUL"},
        Refusal{"EmptyProvider", [](cecab::Descriptor& d) { d.provider.clear(); }, "provider is empty"},
        Refusal{"StringIdZero", [](cecab::Descriptor& d) { d.strings[3].id = 0; }, "string with ID 0"},
        Refusal{"DirIdTwice", [](cecab::Descriptor& d) { d.dirs[1].id = 1; }, "dir ID 1 used twice"},
        Refusal{"DirNamesNoString",
                [](cecab::Descriptor& d) {
                  d.dirs[1].components = {2, 9};
                },
                "string 9"},
        Refusal{"FileNumberOfTheSetupLibrary", [](cecab::Descriptor& d) { d.files[0].id = 999; }, "above 998"},
        Refusal{"FileInNoDir", [](cecab::Descriptor& d) { d.files[0].dirId = 7; }, "dir 7"},
        Refusal{"LinkToNoFile", [](cecab::Descriptor& d) { d.links[0].targetId = 5; }, "file 5"},
        Refusal{"LinkWithoutName", [](cecab::Descriptor& d) { d.links[0].name.clear(); }, "empty path"},
        Refusal{"ValueInNoKey", [](cecab::Descriptor& d) { d.regValues[0].hiveId = 2; }, "key 2"},
        Refusal{"StringLongerThanItsLengthField",
                [](cecab::Descriptor& d) { d.strings[3].text = std::string(70000, 'x'); }, "does not fit in 16 bits"},
        Refusal{"NamesPastTheirOffsetField", [](cecab::Descriptor& d) { d.provider = std::string(65500, 'p'); },
                "does not fit in 16 bits"}),
    [](const ::testing::TestParamInfo<Refusal>& info) { return std::string(info.param.name); });

}  // namespace
