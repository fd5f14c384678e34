// The container through libgcab, the members a build assembles, and what `show` reports about
// cabinets whose parts disagree.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "tests/unit/cab/sample_descriptor.h"
#include "tools/tarvin-cab/build_command.h"
#include "tools/tarvin-cab/cabinet_file.h"
#include "tools/tarvin-cab/descriptor.h"
#include "tools/tarvin-cab/show_command.h"

namespace fs = std::filesystem;

namespace {

using cab_test::TextAt;
using cab_test::U16At;
using cab_test::U32At;

// Each character becomes one byte, with no terminator added.
std::vector<uint8_t> Bytes(const std::string& text) { return std::vector<uint8_t>(text.begin(), text.end()); }

class TempDir {
 public:
  // mkdtemp rewrites the XXXXXX in place through data(), giving each test a fresh folder of its
  // own.
  TempDir() {
    std::string pattern = (fs::temp_directory_path() / "cab-test-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp");
    path_ = pattern;
  }
  // The error_code overload keeps the destructor from throwing when removal fails.
  ~TempDir() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  const fs::path& path() const { return path_; }
  // Parent folders are made first, and the binary stream writes the bytes unchanged.
  void Write(const std::string& relative, const std::string& bytes) const {
    fs::create_directories((path_ / relative).parent_path());
    std::ofstream(path_ / relative, std::ios::binary) << bytes;
  }

 private:
  fs::path path_;
};

// 70000 + 10 + 22 bytes of content make 70032, spanning three 32 KiB data blocks; the empty member
// checks a zero-length entry.
const std::vector<cecab::CabinetMember> kMembers = {{"00Test.000", Bytes("descriptor")},
                                                    {"TEST~1.002", Bytes(std::string(70000, 'x'))},
                                                    {"00Test.001", {}},
                                                    {"_setup.xml", Bytes("<wap-provisioningdoc/>")}};

TEST(Cabinet, ReadsBackItsMembersInOrder) {
  const cecab::CabinetContents read = cecab::ReadCabinet(cecab::WriteCabinet(kMembers));
  EXPECT_EQ(read.members, kMembers);
  EXPECT_EQ(read.folderCompression, std::vector<int>{0});
}

// What makes two builds alike: one folder, no compression, a fixed set ID, every member with the
// same DOS date (1980-01-01), time (00:00:00) and attributes (archive).
TEST(Cabinet, WritesFixedHeaderAndMemberFields) {
  // Writing twice must give identical bytes, so no clock or random value reaches the output.
  const std::vector<uint8_t> b = cecab::WriteCabinet(kMembers);
  EXPECT_EQ(b, cecab::WriteCabinet(kMembers));
  ASSERT_GT(b.size(), 0x24u);
  EXPECT_EQ(TextAt(b, 0, 4), "MSCF");
  EXPECT_EQ(U32At(b, 8), b.size());
  EXPECT_EQ(U16At(b, 0x18), 0x0103);  // version 1.3
  EXPECT_EQ(U16At(b, 0x1A), 1);       // folders
  EXPECT_EQ(U16At(b, 0x1C), kMembers.size());
  EXPECT_EQ(U16At(b, 0x1E), 0);  // no flags: one cabinet, no reserve
  EXPECT_EQ(U16At(b, 0x20), 0);  // set ID
  EXPECT_EQ(U16At(b, 0x22), 0);
  EXPECT_EQ(U16At(b, 0x24 + 6), 0);  // the folder's compression: none
  // Offset 0x10 holds the first file entry; each entry is 16 fixed bytes plus its NUL-terminated
  // name, so "00Test.000" takes 16 + 11 = 27 bytes.
  size_t entry = U32At(b, 0x10);
  for (const cecab::CabinetMember& m : kMembers) {
    EXPECT_EQ(U32At(b, entry), m.bytes.size()) << m.name;
    EXPECT_EQ(U16At(b, entry + 8), 0) << m.name;  // folder 0
    // 0x0021 is the DOS date packed as year-1980 << 9 | month << 5 | day = 0 | 1 << 5 | 1.
    EXPECT_EQ(U16At(b, entry + 10), 0x0021) << m.name;
    EXPECT_EQ(U16At(b, entry + 12), 0) << m.name;
    EXPECT_EQ(U16At(b, entry + 14), 0x20) << m.name;
    EXPECT_EQ(TextAt(b, entry + 16, m.name.size() + 1), m.name + '\0');
    entry += 16 + m.name.size() + 1;
  }
}

// A data block's checksum: the data's little-endian words XORed, a short tail packed first byte
// highest, then the block's two sizes folded in the same way.
uint32_t BlockChecksum(const std::vector<uint8_t>& b, size_t data, size_t size, uint32_t sizes) {
  uint32_t sum = 0;
  size_t i = 0;
  // Whole four-byte words are read little-endian.
  for (; i + 4 <= size; i += 4) sum ^= U32At(b, data + i);
  uint32_t tail = 0;
  // Leftover bytes a, b, c pack as a << 16 | b << 8 | c.
  for (; i < size; ++i) tail = tail << 8 | b[data + i];
  return sum ^ tail ^ sizes;
}

TEST(Cabinet, StoresARealChecksumForEveryDataBlock) {
  const std::vector<uint8_t> b = cecab::WriteCabinet(kMembers);
  // The folder entry at 0x24 gives the first data block's offset, and at +4 the number of blocks.
  size_t block = U32At(b, 0x24);
  const uint16_t blocks = U16At(b, 0x24 + 4);
  size_t stored = 0;
  for (const cecab::CabinetMember& m : kMembers) stored += m.bytes.size();
  // For kMembers: (70032 + 32767) / 32768 = 3 blocks.
  EXPECT_EQ(blocks, (stored + 32767) / 32768);  // at most 32 KiB a block
  for (uint16_t n = 0; n < blocks; ++n) {
    ASSERT_LE(block + 8, b.size());
    const uint16_t size = U16At(b, block + 4);
    EXPECT_EQ(size, U16At(b, block + 6)) << "stored as it is";
    // The u32 at block + 4 is the block's two 16-bit sizes read together, folded in after the
    // data.
    const uint32_t checksum = BlockChecksum(b, block + 8, size, U32At(b, block + 4));
    // In the cabinet format a zero checksum stands for none, which would let any block through
    // unchecked.
    EXPECT_NE(checksum, 0u);
    EXPECT_EQ(U32At(b, block), checksum) << "block " << n;
    block += 8 + size;
  }
  // The blocks must end exactly at the end of the file.
  EXPECT_EQ(block, b.size());
}

TEST(Cabinet, RefusesTwoMembersOfOneName) {
  EXPECT_THROW(cecab::WriteCabinet({{"A.001", Bytes("a")}, {"A.001", Bytes("b")}}), cecab::CabinetError);
}

TEST(Cabinet, RefusesWhatIsNoCabinetOrDoesNotCheckOut) {
  const std::vector<uint8_t> good = cecab::WriteCabinet(kMembers);
  std::vector<uint8_t> damaged = good;
  // A flipped bit three bytes from the end lies in the last block's data, where only the checksum
  // can catch it.
  damaged[damaged.size() - 3] ^= 0x40;  // inside the last data block, under its checksum
  // In order: empty input, text with no signature, a header cut at 40 bytes, data cut 10 bytes
  // short, and a checksum mismatch.
  const std::vector<std::vector<uint8_t>> bad = {
      {},
      Bytes("just some text, long enough to be a header but no cabinet at all"),
      std::vector<uint8_t>(good.begin(), good.begin() + 40),
      std::vector<uint8_t>(good.begin(), good.end() - 10),
      damaged};
  for (const std::vector<uint8_t>& bytes : bad) {
    EXPECT_THROW(cecab::ReadCabinet(bytes), cecab::CabinetError) << bytes.size() << " bytes";
  }
}

// Input folders holding every file a build takes, each with its own content.
class BuildTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Each input's content names its own file, so a member's bytes show which input it came from.
    for (const char* name : {"Tarvin.exe", "TarvinSettings.exe", "TarvinScan.exe", "TarvinSetupDLL.dll"}) {
      dir.Write(std::string("programs/") + name, std::string("program ") + name);
    }
    for (const char* name : {"Simple Sample.TVL", "Russian Default.TVL", "Russian, Default Smartphone.TVL"}) {
      dir.Write(std::string("layouts/") + name, std::string("layout ") + name);
    }
    inputs = {dir.path() / "programs", dir.path() / "layouts"};
  }
  std::vector<cecab::CabinetMember> Members() const {
    return tarvin_cab::AssembleMembers(tarvin_cab::TarvinCabinetPlan(), inputs);
  }

  TempDir dir;
  tarvin_cab::BuildInputs inputs;
};

TEST_F(BuildTest, OrdersTheMembersAsTheInstallerWants) {
  const std::vector<cecab::CabinetMember> members = Members();
  std::vector<std::string> names;
  for (const cecab::CabinetMember& m : members) names.push_back(m.name);
  // Besides the order, member 1 must carry the setup library, member 2 the smartphone layout and
  // member 7 Tarvin.exe, and the descriptor must start with the MSCE signature.
  EXPECT_EQ(names,
            (std::vector<std::string>{"00Tarvin.000", "TARVIN~1.999", "RUSSIA~1.006", "RUSSIA~1.005", "SIMPLE~1.004",
                                      "TARVIN~1.003", "TARVIN~1.002", "00Tarvin.001", "_setup.xml"}));
  EXPECT_EQ(members[1].bytes, Bytes("program TarvinSetupDLL.dll"));
  EXPECT_EQ(members[2].bytes, Bytes("layout Russian, Default Smartphone.TVL"));
  EXPECT_EQ(members[7].bytes, Bytes("program Tarvin.exe"));
  EXPECT_EQ(TextAt(members[0].bytes, 0, 4), "MSCE");
}

TEST_F(BuildTest, NamesEveryMissingOrEmptyInputAtOnce) {
  // Three different faults are made: one input removed, one replaced by a folder, one emptied; all
  // three must come back in one InputError.
  fs::remove(dir.path() / "programs/TarvinScan.exe");
  fs::remove(dir.path() / "layouts/Russian Default.TVL");
  fs::create_directory(dir.path() / "layouts/Russian Default.TVL");
  dir.Write("layouts/Simple Sample.TVL", "");
  try {
    Members();
    FAIL() << "assembled";
  } catch (const tarvin_cab::InputError& e) {
    ASSERT_EQ(e.problems.size(), 3u) << e.what();
    EXPECT_EQ(e.problems[0], "missing input " + (dir.path() / "programs/TarvinScan.exe").string());
    EXPECT_EQ(e.problems[1], "input " + (dir.path() / "layouts/Simple Sample.TVL").string() + " is empty");
    EXPECT_EQ(e.problems[2], "input " + (dir.path() / "layouts/Russian Default.TVL").string() + " is not a file");
  }
}

TEST_F(BuildTest, LeavesAnEarlierCabinetAloneWhenItFails) {
  const fs::path out = dir.path() / "Tarvin.CAB";
  // The first build succeeds, so its cabinet's size is the one that must survive the failing
  // build.
  tarvin_cab::BuildCabinet(out, inputs);
  const auto before = fs::file_size(out);
  fs::remove(dir.path() / "programs/Tarvin.exe");
  EXPECT_THROW(tarvin_cab::BuildCabinet(out, inputs), tarvin_cab::InputError);
  EXPECT_EQ(fs::file_size(out), before);
  size_t entries = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir.path())) ++entries;
  // Exactly three entries means the failed build left no extra file beside the cabinet.
  EXPECT_EQ(entries, 3u);  // programs, layouts and the cabinet: no temporary left
}

TEST_F(BuildTest, ShowFindsNoProblemInABuiltCabinet) {
  const tarvin_cab::CabinetReport report = tarvin_cab::DescribeCabinet(cecab::WriteCabinet(Members()));
  EXPECT_TRUE(report.problems.empty()) << report.text;
  EXPECT_NE(report.text.find("\nchecks: ok\n"), std::string::npos) << report.text;
}

// A cabinet that reads but whose parts do not agree: `show` reports, and says what.
struct Disagreement {
  const char* name;
  std::function<void(std::vector<cecab::CabinetMember>&)> change;
  // An empty problem means the change must leave the cabinet reporting nothing.
  const char* problem;  // empty: none expected
};

// Lets gtest print a case by its name instead of the struct's raw bytes.
void PrintTo(const Disagreement& d, std::ostream* os) { *os << d.name; }

class ShowReports : public BuildTest, public ::testing::WithParamInterface<Disagreement> {};

cecab::CabinetMember& Named(std::vector<cecab::CabinetMember>& members, const std::string& name) {
  return *std::find_if(members.begin(), members.end(), [&](const cecab::CabinetMember& m) { return m.name == name; });
}

// Only the first occurrence is replaced; a failed ASSERT here returns from this helper, and the
// test goes on.
void ReplaceInXml(std::vector<cecab::CabinetMember>& members, const std::string& from, const std::string& to) {
  cecab::CabinetMember& xml = Named(members, "_setup.xml");
  std::string text(xml.bytes.begin(), xml.bytes.end());
  const size_t at = text.find(from);
  ASSERT_NE(at, std::string::npos) << from;
  text.replace(at, from.size(), to);
  xml.bytes = Bytes(text);
}

TEST_P(ShowReports, WhereTheCabinetsPartsDisagree) {
  std::vector<cecab::CabinetMember> members = Members();
  GetParam().change(members);
  const tarvin_cab::CabinetReport report = tarvin_cab::DescribeCabinet(cecab::WriteCabinet(members));
  // With no problem expected, the report must be empty and nothing else is checked.
  if (std::string(GetParam().problem).empty()) {
    EXPECT_TRUE(report.problems.empty()) << report.text;
    return;
  }
  const std::string expected = GetParam().problem;
  EXPECT_TRUE(std::any_of(report.problems.begin(), report.problems.end(), [&expected](const std::string& p) {
    return p.find(expected) != std::string::npos;
  })) << report.text;
  // The summary line must count the problems found, e.g. "checks: 1 problem\n" for one and
  // "checks: 2 problems\n" for two.
  const size_t n = report.problems.size();
  EXPECT_NE(report.text.find("checks: " + std::to_string(n) + (n == 1 ? " problem\n" : " problems\n")),
            std::string::npos)
      << report.text;
}

// The last argument names each instance after Disagreement::name.
INSTANTIATE_TEST_SUITE_P(
    Cases, ShowReports,
    ::testing::Values(
        Disagreement{"DescriptorNotFirst", [](auto& m) { std::swap(m[0], m[1]); }, "is not the first member"},
        Disagreement{"FileWithoutMember",
                     [](auto& m) {
                       // Removes the member whose file the descriptor lists as TarvinScan.exe.
                       m.erase(std::find_if(m.begin(), m.end(), [](auto& x) { return x.name == "TARVIN~1.003"; }));
                     },
                     "file 3 \"TarvinScan.exe\" has no member ending in .003"},
        Disagreement{"MemberOfNoFile",
                     [](auto& m) {
                       // Inserted before the end, so _setup.xml stays the last member.
                       m.insert(m.end() - 1, {"EXTRA.007", Bytes("x")});
                     },
                     "member EXTRA.007 is installed by no file"},
        Disagreement{"XmlCountsOtherFiles",
                     [](auto& m) { ReplaceInXml(m, "\"NumFiles\" value=\"6\"", "\"NumFiles\" value=\"5\""); },
                     "NumFiles is \"5\", the descriptor says \"6\""},
        // A device that reads only _setup.xml would install the ARM programs on any processor.
        Disagreement{"XmlWithoutProcessor",
                     [](auto& m) { ReplaceInXml(m, "<parm name=\"ProcessorType\" value=\"2577\" />\r\n", ""); },
                     "_setup.xml has no ProcessorType, the descriptor says \"2577\""},
        Disagreement{
            "XmlOtherProcessor",
            [](auto& m) { ReplaceInXml(m, "\"ProcessorType\" value=\"2577\"", "\"ProcessorType\" value=\"0\""); },
            "ProcessorType is \"0\", the descriptor says \"2577\""},
        Disagreement{"XmlOtherAppName",
                     [](auto& m) { ReplaceInXml(m, "developers Tarvin", "developers Tarvin Typist"); }, "AppName"},
        Disagreement{"XmlExtractsFromAnotherMember",
                     [](auto& m) { ReplaceInXml(m, "value=\"TARVIN~1.003\"", "value=\"TARVIN~1.004\""); },
                     "is no member"},
        Disagreement{"XmlWithoutSetupLibrary",
                     [](auto& m) { ReplaceInXml(m, "<parm name=\"SetupDLL\" value=\"1\" />\r\n", ""); },
                     "names no setup library"},
        Disagreement{"XmlMalformed", [](auto& m) { ReplaceInXml(m, "</wap-provisioningdoc>", ""); },
                     "_setup.xml does not read"},
        // Devices before the provisioning document read the descriptor alone.
        Disagreement{"NoXml", [](auto& m) { m.pop_back(); }, ""}),
    [](const ::testing::TestParamInfo<Disagreement>& info) { return std::string(info.param.name); });

TEST_F(BuildTest, ShowRefusesACabinetWithoutAValidDescriptor) {
  std::vector<cecab::CabinetMember> members = Members();
  // One byte short, the descriptor's header gives a length its bytes no longer match, and show
  // refuses with a DescriptorError instead of a report.
  members[0].bytes.resize(members[0].bytes.size() - 1);
  try {
    tarvin_cab::DescribeCabinet(cecab::WriteCabinet(members));
    FAIL() << "shown";
  } catch (const cecab::DescriptorError& e) {
    EXPECT_NE(std::string(e.what()).find("00Tarvin.000: the header gives a length of"), std::string::npos) << e.what();
  }
  // With the descriptor removed altogether, show also refuses.
  members.erase(members.begin());
  EXPECT_THROW(tarvin_cab::DescribeCabinet(cecab::WriteCabinet(members)), cecab::DescriptorError);
}

}  // namespace
