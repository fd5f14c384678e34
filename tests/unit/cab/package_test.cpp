// The Tarvin cabinet's declaration, its member names, and _setup.xml written from it.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "tools/tarvin-cab/member_name.h"
#include "tools/tarvin-cab/package.h"
#include "tools/tarvin-cab/setup_xml.h"
#include "tools/tarvin-cab/tarvin_package.h"

namespace {

// One case checked in both directions: MemberName must turn source and number into member, and
// MemberNumber must read number back out of member.
struct Naming {
  const char* source;
  uint16_t number;
  const char* member;
};

// Lets gtest name a failing case by its source file instead of dumping the struct's bytes.
void PrintTo(const Naming& n, std::ostream* os) { *os << n.source; }

class MemberNames : public ::testing::TestWithParam<Naming> {};

TEST_P(MemberNames, AreShortNamesWithTheFileNumberAsExtension) {
  EXPECT_EQ(cecab::MemberName(GetParam().source, GetParam().number), GetParam().member);
  EXPECT_EQ(cecab::MemberNumber(GetParam().member), GetParam().number);
}

// The cases show the rule. A short base name has its extension dropped and is left-padded with '0'
// to eight characters, so "Tarvin" becomes "00Tarvin". A longer name, or one with spaces or extra
// dots, is upper-cased to at most six characters plus "~1". For example "a b.txt" loses its space
// and becomes "0000AB~1". The extension is always the number in three digits.
INSTANTIATE_TEST_SUITE_P(Cases, MemberNames,
                         ::testing::Values(Naming{"Tarvin", 0, "00Tarvin.000"}, Naming{"Tarvin.exe", 1, "00Tarvin.001"},
                                           Naming{"basic.htp", 12, "000basic.012"},
                                           Naming{"Project1.exe", 4, "Project1.004"},
                                           Naming{"TarvinSetupDLL.dll", 999, "TARVIN~1.999"},
                                           Naming{"Simple Sample.TVL", 4, "SIMPLE~1.004"},
                                           Naming{"Russian, Default Smartphone.TVL", 6, "RUSSIA~1.006"},
                                           Naming{"a b.txt", 7, "0000AB~1.007"}, Naming{"x.y.z", 8, "0000XY~1.008"}));

// Three digits hold at most 999, so 1000 has no member name and must throw rather than wrap or
// widen.
TEST(MemberNames, RefuseANumberOfFourDigits) { EXPECT_THROW(cecab::MemberName("a.exe", 1000), std::invalid_argument); }

TEST(MemberNames, HaveNoNumberWithoutThreeDigits) {
  // Each of these lacks an extension of exactly three decimal digits: none at all, one digit, four
  // digits, a hex digit, or no dot. So each reads as -1.
  for (const char* name : {"_setup.xml", "A.1", "A.0001", "A.0x1", "A"})
    EXPECT_EQ(cecab::MemberNumber(name), -1) << name;
}

TEST(TarvinCabinet, DeclaresItsFilesFoldersAndShortcuts) {
  const tarvin_cab::CabinetPlan plan = tarvin_cab::TarvinCabinetPlan();
  const cecab::Descriptor d = cecab::DescribePackage(plan.package);
  EXPECT_EQ(d.appName, "Tarvin");
  EXPECT_EQ(d.provider, "Tarvin Typist developers");
  EXPECT_EQ(d.processor, 2577u);  // ARM
  EXPECT_EQ(d.minOs, (cecab::OsVersion{3, 0}));
  EXPECT_EQ(d.maxOs, (cecab::OsVersion{10000, 0}));
  EXPECT_EQ(d.minBuild, 0u);
  // 0xE0000000 is 3758096384 unsigned. The setup XML test expects it as -536870912, its value read
  // as signed 32-bit.
  EXPECT_EQ(d.maxBuild, 0xE0000000u);
  EXPECT_TRUE(d.unsupported.empty());
  EXPECT_TRUE(d.regHives.empty());
  EXPECT_TRUE(d.regValues.empty());

  // The installer's convention: string 1 is the install folder, and dir [1] stands for it.
  ASSERT_FALSE(d.strings.empty());
  EXPECT_EQ(d.strings[0], (cecab::DescriptorString{1, "%CE1%\\Tarvin"}));
  ASSERT_EQ(d.dirs.size(), 3u);
  // A dir lists string ids as its path components. Dir 1 is just string 1, and JoinPath resolves
  // the ids back to text.
  EXPECT_EQ(d.dirs[0], (cecab::DescriptorDir{1, {1}}));
  // Dirs 2 and 3 are the two shortcut folders; their numbers 11 and 4 reappear below as the links'
  // base values.
  EXPECT_EQ(cecab::JoinPath(d, d.dirs[1].components), "%CE11%");
  EXPECT_EQ(cecab::JoinPath(d, d.dirs[2].components), "%CE4%");

  const char* names[] = {"Tarvin.exe",        "TarvinSettings.exe",  "TarvinScan.exe",
                         "Simple Sample.TVL", "Russian Default.TVL", "Russian, Default Smartphone.TVL"};
  ASSERT_EQ(d.files.size(), 6u);
  for (uint16_t i = 0; i < 6; ++i) {
    const cecab::DescriptorFile& f = d.files[i];
    // For file i the first and third numbers are both i+1, the dir is 1 (the install folder), and
    // all six share one flag word.
    EXPECT_EQ(f, (cecab::DescriptorFile{static_cast<uint16_t>(i + 1), 1, static_cast<uint16_t>(i + 1), 0x40000003,
                                        names[i]}));
    // Ties descriptor file i to the cabinet member whose three-digit extension is i+1.
    EXPECT_EQ(cecab::MemberNumber(plan.package.files[i].member), i + 1);
  }

  ASSERT_EQ(d.links.size(), 2u);
  // A link must name a single string that resolves to its .lnk name, sit under a %CEn% base with
  // dirId 0, and point by file id at an installed file.
  auto expectLink = [&d](const cecab::DescriptorLink& link, const char* name, uint16_t base, const char* target) {
    EXPECT_EQ(cecab::JoinPath(d, link.name), name);
    EXPECT_EQ(link.name.size(), 1u);
    EXPECT_EQ(link.base, base);
    EXPECT_EQ(link.dirId, 0);
    EXPECT_EQ(link.targetType, cecab::kLinkToFile);
    ASSERT_NE(cecab::FindFile(d, link.targetId), nullptr);
    EXPECT_EQ(cecab::FindFile(d, link.targetId)->name, target);
  };
  expectLink(d.links[0], "Tarvin Settings.lnk", 11, "TarvinSettings.exe");
  expectLink(d.links[1], "Tarvin.lnk", 4, "Tarvin.exe");

  // Member 0 is the descriptor and 999 the setup library, leaving numbers 1 to 6 free for the six
  // installed files.
  EXPECT_EQ(plan.descriptorMember, "00Tarvin.000");
  EXPECT_EQ(plan.package.setupLibraryMember, "TARVIN~1.999");
  ASSERT_FALSE(plan.sources.empty());
  EXPECT_EQ(plan.sources[0].fileName, "TarvinSetupDLL.dll");
}

// The whole document: every byte of it is read by the device's configuration manager.
TEST(TarvinCabinet, WritesItsSetupXml) {
  std::string expected =
      "<wap-provisioningdoc>\n"
      "<characteristic type=\"Install\">\n"
      "<parm name=\"InstallPhase\" value=\"install\" />\n"
      "<parm name=\"SetupDLL\" value=\"1\" />\n"
      "<parm name=\"ProcessorType\" value=\"2577\" />\n"
      "<parm name=\"OSVersionMin\" value=\"3.0\" />\n"
      "<parm name=\"OSVersionMax\" value=\"10000.0\" />\n"
      "<parm name=\"BuildNumberMin\" value=\"0\" />\n"
      "<parm name=\"BuildNumberMax\" value=\"-536870912\" />\n"
      "<parm name=\"AppName\" value=\"Tarvin Typist developers Tarvin\" />\n"
      "<parm name=\"InstallDir\" value=\"%CE1%\\Tarvin\" translation=\"install\" />\n"
      "<parm name=\"NumDirs\" value=\"3\" />\n"
      "<parm name=\"NumFiles\" value=\"6\" />\n"
      "<parm name=\"NumRegKeys\" value=\"0\" />\n"
      "<parm name=\"NumRegVals\" value=\"0\" />\n"
      "<parm name=\"NumShortcuts\" value=\"2\" />\n"
      "</characteristic>\n"
      "<characteristic type=\"FileOperation\">\n"
      "<characteristic type=\"%InstallDir%\" translation=\"install\">\n"
      "<characteristic type=\"MakeDir\" />\n";
  // Long names share the "~1" short form, as in "TARVIN~1.002" and "TARVIN~1.003". The members
  // stay distinct only through their numbered extensions.
  const std::pair<const char*, const char*> files[] = {
      {"Tarvin.exe", "00Tarvin.001"},          {"TarvinSettings.exe", "TARVIN~1.002"},
      {"TarvinScan.exe", "TARVIN~1.003"},      {"Simple Sample.TVL", "SIMPLE~1.004"},
      {"Russian Default.TVL", "RUSSIA~1.005"}, {"Russian, Default Smartphone.TVL", "RUSSIA~1.006"}};
  // Every file gets the same Extract block with the same three flag parms. It sits under
  // %InstallDir% because all six files are declared in dir 1.
  for (const auto& [name, member] : files) {
    expected += std::string("<characteristic type=\"") + name + "\" translation=\"install\">\n" +
                "<characteristic type=\"Extract\">\n" + "<parm name=\"Source\" value=\"" + member + "\" />\n" +
                "<parm name=\"NoDateCheck\" />\n<parm name=\"WarnIfSkip\" />\n<parm name=\"NoSkip\" />\n" +
                "</characteristic>\n</characteristic>\n";
  }
  // Each shortcut folder gets its own characteristic with MakeDir. Its Source is written relative
  // to %InstallDir%. The Registry section stays empty because the package declares no keys or
  // values.
  expected +=
      "</characteristic>\n"
      "<characteristic type=\"%CE11%\" translation=\"install\">\n"
      "<characteristic type=\"MakeDir\" />\n"
      "<characteristic type=\"Tarvin Settings.lnk\" translation=\"install\">\n"
      "<characteristic type=\"Shortcut\">\n"
      "<parm name=\"Source\" value=\"%InstallDir%\\TarvinSettings.exe\" translation=\"install\" />\n"
      "</characteristic>\n"
      "</characteristic>\n"
      "</characteristic>\n"
      "<characteristic type=\"%CE4%\" translation=\"install\">\n"
      "<characteristic type=\"MakeDir\" />\n"
      "<characteristic type=\"Tarvin.lnk\" translation=\"install\">\n"
      "<characteristic type=\"Shortcut\">\n"
      "<parm name=\"Source\" value=\"%InstallDir%\\Tarvin.exe\" translation=\"install\" />\n"
      "</characteristic>\n"
      "</characteristic>\n"
      "</characteristic>\n"
      "</characteristic>\n"
      "<characteristic type=\"Registry\">\n"
      "</characteristic>\n"
      "</wap-provisioningdoc>\n";
  // The writer ends every line with CRLF, and the comparison is byte for byte, so each '\n' of the
  // expected text is widened here.
  std::string crlf;
  for (char c : expected) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  EXPECT_EQ(cecab::WriteSetupXml(tarvin_cab::TarvinCabinetPlan().package), crlf);
}

// Base package for the round-trip test and every refusal case. The first name holds all four
// characters XML must escape, and each file carries different flags.
cecab::Package SmallPackage() {
  cecab::Package p;
  p.appName = "Viewer";
  p.provider = "Acme";
  p.installDir = "%CE1%\\Viewer";
  p.minOs = {4, 20};
  p.maxOs = {6, 99};
  p.files = {{"Read <me> & \"this\".txt", "READ_M~1.001", cecab::kFileNoOverwrite},
             {"Viewer.exe", "00Viewer.002", cecab::kFileShared | cecab::kFileSelfRegister}};
  p.shortcuts = {{"Viewer.lnk", 11, "Viewer.exe"}};
  return p;
}

TEST(SetupXml, EscapesNamesAndReadsBackAsDeclared) {
  const std::string xml = cecab::WriteSetupXml(SmallPackage());
  EXPECT_NE(xml.find("type=\"Read &lt;me&gt; &amp; &quot;this&quot;.txt\""), std::string::npos) << xml;
  // SmallPackage sets no setupLibraryMember, so the writer must leave out the SetupDLL parm
  // entirely.
  EXPECT_EQ(xml.find("SetupDLL"), std::string::npos);  // no setup library declared

  // Parm returns a pointer, null when the parm is absent, so the first lookup is asserted before
  // later ones are dereferenced.
  const cecab::SetupXmlSummary summary = cecab::ReadSetupXml(xml);
  ASSERT_NE(summary.Parm("AppName"), nullptr);
  EXPECT_EQ(*summary.Parm("AppName"), "Acme Viewer");
  EXPECT_EQ(*summary.Parm("OSVersionMin"), "4.20");
  // Two dirs: the install folder and the %CE11% folder of the one shortcut.
  EXPECT_EQ(*summary.Parm("NumDirs"), "2");
  ASSERT_EQ(summary.extracts.size(), 2u);
  EXPECT_EQ(summary.extracts[0].name, "Read <me> & \"this\".txt");
  EXPECT_EQ(summary.extracts[0].folder, "%InstallDir%");
  EXPECT_EQ(summary.extracts[0].flags, std::vector<std::string>{"NoOverwrite"});
  EXPECT_EQ(summary.extracts[1].source, "00Viewer.002");
  // Declared as Shared | SelfRegister but expected as SelfRegister, Shared, so this pins the order
  // the XML lists flags in, not the order they were combined.
  EXPECT_EQ(summary.extracts[1].flags, (std::vector<std::string>{"SelfRegister", "Shared"}));
  ASSERT_EQ(summary.shortcuts.size(), 1u);
  EXPECT_EQ(summary.shortcuts[0].folder, "%CE11%");
  EXPECT_EQ(summary.shortcuts[0].target, "%InstallDir%\\Viewer.exe");
}

// A refusal case: change mutates a copy of SmallPackage, and message is a substring the thrown
// error must contain.
struct BadPackage {
  const char* name;
  std::function<void(cecab::Package&)> change;
  const char* message;
};

void PrintTo(const BadPackage& b, std::ostream* os) { *os << b.name; }

class PackageRefuses : public ::testing::TestWithParam<BadPackage> {};

TEST_P(PackageRefuses, WhatTheTwoFormsCannotCarryAlike) {
  cecab::Package p = SmallPackage();
  GetParam().change(p);
  // Both forms must refuse the same package with the same message. ADD_FAILURE rather than FAIL
  // lets the second writer still run when the first wrongly succeeds.
  for (const auto& write : {std::function<void()>([&p] { cecab::DescribePackage(p); }),
                            std::function<void()>([&p] { cecab::WriteSetupXml(p); })}) {
    try {
      write();
      ADD_FAILURE() << "written";
    } catch (const std::invalid_argument& e) {
      EXPECT_NE(std::string(e.what()).find(GetParam().message), std::string::npos) << e.what();
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PackageRefuses,
    ::testing::Values(
        BadPackage{"FullNameOver70", [](cecab::Package& p) { p.provider = std::string(64, 'p'); }, "exceed 70"},
        BadPackage{"NonAsciiName", [](cecab::Package& p) { p.files[0].name = "R\xC3\xA9sum\xC3\xA9.txt"; },
                   "not printable ASCII"},
        BadPackage{"ControlInName", [](cecab::Package& p) { p.appName = "Vi\newer"; }, "not printable ASCII"},
        BadPackage{"EmptyInstallDir", [](cecab::Package& p) { p.installDir.clear(); }, "install folder is empty"},
        BadPackage{"FlagWithoutXmlName", [](cecab::Package& p) { p.files[0].flags |= 0x4; }, "no name for"},
        BadPackage{"ShortcutToNothing", [](cecab::Package& p) { p.shortcuts[0].target = "Other.exe"; },
                   "not installed"},
        BadPackage{"ShortcutWithoutFolder", [](cecab::Package& p) { p.shortcuts[0].ceFolder = 0; }, "no %CEn%"}),
    [](const ::testing::TestParamInfo<BadPackage>& info) { return std::string(info.param.name); });

}  // namespace
