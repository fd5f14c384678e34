// The _setup.xml reader refuses malformed documents with a message and never reads past its text.
// This binary is built with the address and undefined-behaviour sanitizers.
#include <gtest/gtest.h>

#include <string>

#include "tools/tarvin-cab/setup_xml.h"

namespace {

struct BadXml {
  const char* name;
  const char* text;
  const char* message;
};

void PrintTo(const BadXml& b, std::ostream* os) { *os << b.name; }

class SetupXmlReaderRefuses : public ::testing::TestWithParam<BadXml> {};

// Every case must throw SetupXmlError whose text contains the expected phrase; returning normally
// fails the case.
TEST_P(SetupXmlReaderRefuses, AMalformedDocument) {
  try {
    cecab::ReadSetupXml(GetParam().text);
    FAIL() << "read";
  } catch (const cecab::SetupXmlError& e) {
    EXPECT_NE(std::string(e.what()).find(GetParam().message), std::string::npos) << e.what();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SetupXmlReaderRefuses,
    ::testing::Values(
        BadXml{"Empty", "", "no wap-provisioningdoc"}, BadXml{"OtherRoot", "<doc></doc>", "root"},
        BadXml{"TwoRoots", "<wap-provisioningdoc/><wap-provisioningdoc/>", "root"},
        BadXml{"NeverClosed", "<wap-provisioningdoc><characteristic type=\"Install\">", "never closed"},
        BadXml{"TagCut", "<wap-provisioningdoc><parm name=\"a\"", "never closed"},
        BadXml{"WrongClose", "<wap-provisioningdoc><characteristic></parm></wap-provisioningdoc>", "closes nothing"},
        BadXml{"UnknownEntity", "<wap-provisioningdoc><parm name=\"&ouml;\"/></wap-provisioningdoc>", "unknown entity"},
        BadXml{"BadReference", "<wap-provisioningdoc><parm name=\"&#xD800;\"/></wap-provisioningdoc>",
               "bad character reference"},
        BadXml{"Unquoted", "<wap-provisioningdoc><parm name=a/></wap-provisioningdoc>", "no quoted value"},
        BadXml{"AttributeCut", "<wap-provisioningdoc><parm name=\"a", "never closed"},
        BadXml{"CommentCut", "<wap-provisioningdoc><!-- ", "comment is never closed"},
        BadXml{"Doctype", "<!DOCTYPE x [<!ENTITY a \"b\">]><wap-provisioningdoc/>", "declarations"},
        BadXml{"ParmWithoutName", "<wap-provisioningdoc><parm value=\"1\"/></wap-provisioningdoc>", "without a name"}),
    [](const ::testing::TestParamInfo<BadXml>& info) { return std::string(info.param.name); });

// Every cut of a well-formed document is refused or read; nothing else happens.
TEST(SetupXmlReader, SurvivesEveryCut) {
  // Covers a leading comment, CRLF between tags, a named entity and both a hex and a decimal
  // character reference; &#x41; and &#65; both give 'A'.
  const std::string full =
      "<!-- made by hand --><wap-provisioningdoc>\r\n<characteristic type=\"Install\">\r\n"
      "<parm name=\"AppName\" value=\"A &amp; B &#x41;&#65;\" />\r\n</characteristic>\r\n"
      "<characteristic type=\"FileOperation\"><characteristic type=\"%InstallDir%\">"
      "<characteristic type=\"a.exe\"><characteristic type=\"Extract\"><parm name=\"Source\" value=\"A.001\"/>"
      "</characteristic></characteristic></characteristic></characteristic></wap-provisioningdoc>";
  ASSERT_EQ(*cecab::ReadSetupXml(full).Parm("AppName"), "A & B AA");
  size_t refused = 0;
  for (size_t size = 0; size < full.size(); ++size) {
    // Each prefix gets a buffer of exactly its length, so the sanitizers report any read one byte
    // past the cut.
    const std::string cut = full.substr(0, size);  // its own buffer, exactly this long
    try {
      cecab::ReadSetupXml(std::string_view(cut.data(), cut.size()));
    } catch (const cecab::SetupXmlError&) {
      ++refused;
    }
  }
  // Sizes run from 0 to full.size() - 1, so this demands that every proper prefix is refused. The
  // root's close tag is last, so no cut closes it.
  EXPECT_EQ(refused, full.size());  // no cut leaves a document whole
}

}  // namespace
