// The license as the main dialog shows it: title from the first line, body joined into paragraphs.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "desktopsetup/license_text.h"

namespace {

struct ReflowCase {
  const char* name;
  const char* text;
  const char* title;
  const char* body;
};

void PrintTo(const ReflowCase& c, std::ostream* os) { *os << c.name; }

class ReflowLicenseCase : public testing::TestWithParam<ReflowCase> {};

TEST_P(ReflowLicenseCase, SplitsTitleAndBody) {
  const ReflowCase& c = GetParam();
  const LicenseText license = ReflowLicense(c.text);
  EXPECT_EQ(license.title, c.title);
  EXPECT_EQ(license.body, c.body);
}

const ReflowCase kReflowCases[] = {
    {"NoCrAtAll", "Use it freely.\nNo warranty.", "", " Use it freely.\nNo warranty."},
    {"TitleEmptyLineTwoParagraphs", "LICENSE\r\n\r\nFirst line\r\n  second line  \r\n\r\nOther paragraph", "LICENSE",
     " First line second line\r\n\r\n Other paragraph"},
    // No line before the CR to be the title: the text stays whole and its first line is empty.
    {"FirstCrAtPositionZero", "\r\nA\r\nB", "", "\r\n\r\n A B"},
    {"EachEmptyLineBreaksAgain", "T\r\nA\r\n\r\n\r\nB", "T", " A\r\n\r\n\r\n\r\n B"},
    {"TitleOnly", "LICENSE\r\n", "LICENSE", ""},
    {"BareCrLineEnds", "T\rA\rB", "T", " A B"},
    {"Empty", "", "", ""},
};

INSTANTIATE_TEST_SUITE_P(License, ReflowLicenseCase, testing::ValuesIn(kReflowCases),
                         [](const testing::TestParamInfo<ReflowCase>& info) { return std::string(info.param.name); });

}  // namespace
