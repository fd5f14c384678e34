// Where the settings dialog's controls go, and the dialog's own size and place.
#include "settings/arrangement.h"

#include <gtest/gtest.h>

#include <map>

namespace {

std::map<int, ControlPlace> ById(const Arrangement& a) {
  std::map<int, ControlPlace> m;
  for (const ControlPlace& p : a.places) m[p.id] = p;
  return m;
}

// A 240 pixel wide client area less the margins: W = 230, half 115, quarter 57, three quarters 172.
TEST(Arrangement, ElevenRowsOfHalvesAndQuarters) {
  const Arrangement a = ArrangeControls(240, 20, 1);
  const std::map<int, ControlPlace> m = ById(a);
  ASSERT_EQ(m.size(), static_cast<size_t>(kArrangedControls)) << "every control has one place";
  const ControlPlace expected[] = {
      {2000, 5, 5, 230, 20},     {2001, 5, 26, 230, 20},    {2002, 5, 47, 230, 20},   {2003, 5, 68, 230, 20},
      {1037, 5, 89, 115, 20},    {2005, 120, 89, 115, 20},  {2004, 5, 110, 230, 20},  {1036, 5, 131, 115, 20},
      {1035, 120, 131, 115, 20}, {1007, 5, 152, 115, 20},   {1030, 120, 152, 57, 20}, {1031, 178, 152, 56, 20},
      {1032, 120, 173, 57, 20},  {1033, 178, 173, 56, 20},  {1018, 5, 194, 115, 20},  {1019, 120, 194, 115, 20},
      {1024, 5, 215, 115, 20},   {1012, 121, 215, 114, 20},
  };
  for (const ControlPlace& e : expected) {
    ASSERT_TRUE(m.count(e.id)) << e.id;
    const ControlPlace& p = m.at(e.id);
    EXPECT_EQ(p.x, e.x) << e.id;
    EXPECT_EQ(p.y, e.y) << e.id;
    EXPECT_EQ(p.width, e.width) << e.id;
    EXPECT_EQ(p.height, e.height) << e.id;
  }
  EXPECT_EQ(a.bottom, 5 + 10 * 21 + 20);
}

// An odd width: the halves and quarters truncate, and the right-hand column still ends at W + 5.
TEST(Arrangement, OddWidthsTruncateAndKeepTheRightEdge) {
  const std::map<int, ControlPlace> m = ById(ArrangeControls(231, 13, 1));  // W = 221
  EXPECT_EQ(m.at(2005).x, 115);
  EXPECT_EQ(m.at(2005).width, 110);
  EXPECT_EQ(m.at(1030).width, 55);
  EXPECT_EQ(m.at(1031).x, 171);  // 3 * 221 / 4 = 165, plus 6
  EXPECT_EQ(m.at(1031).width, 54);
  EXPECT_EQ(m.at(1012).x, 221 - 110 + 6);
  EXPECT_EQ(m.at(1012).width, 109);
  EXPECT_EQ(m.at(1012).x + m.at(1012).width, 226) << "About ends where the full rows end";
}

struct GapCase {
  int screenHeight;
  int gap;
};

TEST(Arrangement, SmallScreensHaveNoGapBetweenRows) {
  const GapCase cases[] = {{240, 0}, {319, 0}, {320, 1}, {640, 1}};
  for (const GapCase& c : cases) EXPECT_EQ(RowGap(c.screenHeight), c.gap) << c.screenHeight;
  const Arrangement a = ArrangeControls(240, 18, 0);
  const std::map<int, ControlPlace> m = ById(a);
  EXPECT_EQ(m.at(2001).y, 23);
  EXPECT_EQ(m.at(1024).y, 5 + 10 * 18);
  EXPECT_EQ(a.bottom, 5 + 11 * 18);
}

struct PlaceCase {
  int screenWidth, screenHeight, windowWidth, caption, bottom;
  plat::Rect expected;
};

TEST(Arrangement, TheDialogFitsItsRowsAndIsCentredNeverOffTheScreen) {
  const PlaceCase cases[] = {
      // Height: caption 20 + rows 235 + 10.
      {240, 320, 200, 20, 235, {20, 27, 220, 292}},
      // Taller than the screen: at its top edge, not above it.
      {240, 240, 200, 20, 235, {20, 0, 220, 265}},
      // Wider than the screen: at its left edge.
      {240, 320, 300, 20, 235, {0, 27, 300, 292}},
      {640, 480, 260, 26, 229, {190, 107, 450, 372}},
  };
  for (const PlaceCase& c : cases) {
    const plat::Rect r = PlaceDialog(c.screenWidth, c.screenHeight, c.windowWidth, c.caption, c.bottom);
    EXPECT_EQ(r.left, c.expected.left) << c.screenWidth << "x" << c.screenHeight;
    EXPECT_EQ(r.top, c.expected.top) << c.screenWidth << "x" << c.screenHeight;
    EXPECT_EQ(r.right, c.expected.right) << c.screenWidth << "x" << c.screenHeight;
    EXPECT_EQ(r.bottom, c.expected.bottom) << c.screenWidth << "x" << c.screenHeight;
  }
}

}  // namespace
