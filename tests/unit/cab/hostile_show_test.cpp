// Descriptors and _setup.xml documents made to exhaust `show`: paths of thousands of components,
// strings named thousands of times, elements nested hundreds of thousands deep. Each is answered
// in one pass, and what the report repeats stays short.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "tools/tarvin-cab/cabinet_file.h"
#include "tools/tarvin-cab/descriptor.h"
#include "tools/tarvin-cab/setup_xml.h"
#include "tools/tarvin-cab/show_command.h"

namespace {

std::vector<uint8_t> Bytes(const std::string& text) { return std::vector<uint8_t>(text.begin(), text.end()); }

// A cabinet of the descriptor and a member for each of its files.
tarvin_cab::CabinetReport Show(cecab::Descriptor d) {
  d.appName = "App";
  d.provider = "Maker";
  std::vector<cecab::CabinetMember> members{{"00Test.000", cecab::WriteDescriptor(d)}};
  for (const cecab::DescriptorFile& f : d.files) {
    char name[16];
    std::snprintf(name, sizeof name, "00Test.%03u", static_cast<unsigned>(f.id));
    members.push_back({name, Bytes("x")});
  }
  return tarvin_cab::DescribeCabinet(cecab::WriteCabinet(members));
}

bool HasProblem(const tarvin_cab::CabinetReport& report, const std::string& problem) {
  for (const std::string& p : report.problems) {
    if (p == problem) return true;
  }
  return false;
}

// 65,535 strings and sixty dirs of 32,766 components each, all naming the last string: every
// component is looked up when the descriptor is checked and again when its path is shown.
TEST(ShowHostile, AnswersPathsOfThousandsOfComponentsAtOnce) {
  cecab::Descriptor d;
  for (uint32_t id = 1; id <= UINT16_MAX; ++id) d.strings.push_back({static_cast<uint16_t>(id), "s"});
  for (uint16_t id = 1; id <= 60; ++id) d.dirs.push_back({id, std::vector<uint16_t>(32766, UINT16_MAX)});
  d.files = {{1, 1, 1, 0, "a.exe"}};
  const tarvin_cab::CabinetReport report = Show(d);

  std::string shown;
  while (shown.size() < 520) shown += shown.empty() ? "s" : "\\s";
  shown.resize(520);
  EXPECT_NE(report.text.find("\n    1 \"" + shown + "\" (cut, 65531 bytes in all)\n"), std::string::npos);
  EXPECT_NE(report.text.find("\n    1 \"a.exe\" in dir 1 (a path of 65531 bytes), flags"), std::string::npos);
  for (int id : {1, 60}) {
    EXPECT_TRUE(
        HasProblem(report, "dir " + std::to_string(id) + "'s path is 65531 bytes long (shown cut to its first 520)"));
  }
  EXPECT_EQ(report.problems.size(), 60u);
  // The 65,535 strings take 0.9 MB; sixty paths shown whole would take 3.9 MB more.
  EXPECT_LT(report.text.size(), 1000000u);
}

// One string of 4,000 bytes named a hundred times makes a path of 400 KB, which twenty files, a
// shortcut and a registry key would each repeat.
TEST(ShowHostile, ShowsALongPathCutOnceAndNeverRepeatsIt) {
  cecab::Descriptor d;
  d.strings = {{1, "%CE1%\\App"}, {2, std::string(4000, 'p')}, {3, "Go.lnk"}};
  d.dirs = {{1, std::vector<uint16_t>(100, 2)}};
  for (uint16_t id = 1; id <= 20; ++id) d.files.push_back({id, 1, id, 0, "f" + std::to_string(id)});
  d.regHives = {{1, 3, 0, std::vector<uint16_t>(100, 2)}};
  d.links = {{1, 0, 11, 1, cecab::kLinkToDir, {3}}};
  const tarvin_cab::CabinetReport report = Show(d);

  EXPECT_NE(report.text.find("\n    1 \"" + std::string(520, 'p') + "\" (cut, 400099 bytes in all)\n"),
            std::string::npos);
  EXPECT_NE(report.text.find("\n    1 \"HKLM\\" + std::string(515, 'p') + "\" (cut, 400104 bytes in all)\n"),
            std::string::npos);
  EXPECT_NE(report.text.find("\n    20 \"f20\" in dir 1 (a path of 400099 bytes), flags"), std::string::npos);
  EXPECT_NE(report.text.find("\n    1 \"Go.lnk\" in %CE11%, to dir 1 (a path of 400099 bytes)\n"), std::string::npos)
      << report.text;
  EXPECT_TRUE(HasProblem(report, "dir 1's path is 400099 bytes long (shown cut to its first 520)"));
  EXPECT_TRUE(HasProblem(report, "registry key 1's path is 400104 bytes long (shown cut to its first 520)"));
  EXPECT_LT(report.text.size(), 20000u);
}

// 200,000 characteristics nested, a parm in each, and a registry value at the bottom: whether a
// parm lies inside a Registry characteristic is known without walking the elements around it.
TEST(ShowHostile, ReadsDeeplyNestedSetupXmlAtOnce) {
  const size_t depth = 200000;
  std::string xml = "<wap-provisioningdoc>";
  for (size_t i = 0; i < depth; ++i) xml += "<characteristic type=\"k\"><parm name=\"p\"/>";
  xml +=
      "<characteristic type=\"Registry\"><characteristic type=\"HKLM\\k\"><parm name=\"v\"/><parm name=\"w\"/>"
      "</characteristic></characteristic><parm name=\"after\"/>";
  for (size_t i = 0; i < depth; ++i) xml += "</characteristic>";
  xml += "</wap-provisioningdoc>";
  const cecab::SetupXmlSummary summary = cecab::ReadSetupXml(xml);
  EXPECT_EQ(summary.registryValues, 2u);
  EXPECT_TRUE(summary.extracts.empty());
}

// A folder name as long as a device path of 260 four-byte characters is read; one byte more, and
// every Extract of the folder would copy it, so the document is refused.
TEST(ShowHostile, ReadsExtractFolderNamesUpToADevicePath) {
  auto document = [](size_t folderBytes) {
    std::string xml = "<wap-provisioningdoc><characteristic type=\"FileOperation\"><characteristic type=\"" +
                      std::string(folderBytes, 'd') + "\">";
    for (int i = 0; i < 3; ++i) {
      xml += "<characteristic type=\"f" + std::to_string(i) +
             "\"><characteristic type=\"Extract\"><parm name=\"Source\" value=\"A.001\"/></characteristic>"
             "</characteristic>";
    }
    return xml + "</characteristic></characteristic></wap-provisioningdoc>";
  };
  const cecab::SetupXmlSummary summary = cecab::ReadSetupXml(document(cecab::kMaxSetupXmlPathBytes));
  ASSERT_EQ(summary.extracts.size(), 3u);
  EXPECT_EQ(summary.extracts[2].folder, std::string(1040, 'd'));
  EXPECT_EQ(summary.extracts[2].name, "f2");
  try {
    cecab::ReadSetupXml(document(cecab::kMaxSetupXmlPathBytes + 1));
    FAIL() << "read";
  } catch (const cecab::SetupXmlError& e) {
    EXPECT_STREQ(e.what(), "the folder of an Extract is 1041 bytes long, longer than any device path");
  }
}

}  // namespace
