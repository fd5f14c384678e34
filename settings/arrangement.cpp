/*
 * Computes control rectangles and the dialog's frame from plain numbers.
 */
#include "settings/arrangement.h"

#include "settings/control_ids.h"

Arrangement ArrangeControls(int clientWidth, int rowHeight, int gap) {
  // With clientWidth 230: w 220, half 110, quarter 55, threeQuarters 165.
  const int w = clientWidth - 10;
  const int half = w / 2;
  const int quarter = w / 4;
  const int threeQuarters = 3 * w / 4;
  const int h = rowHeight;
  // With h 20 and gap 1, row 4 sits at 5 + 4 × 21 = 89.
  auto rowY = [&](int row) { return 5 + row * (h + gap); };

  Arrangement a{};
  int n = 0;
  auto put = [&](int id, int row, int x, int width) { a.places[n++] = ControlPlace{id, x, rowY(row), width, h}; };
  for (int slot = 0; slot < 4; ++slot) put(kLayoutListIds[slot], slot, 5, w);
  put(kDelayLabelId, 4, 5, half);
  put(kDelayListId, 4, half + 5, half);
  put(kHintModeListId, 5, 5, w);
  put(kHintLabelId, 6, 5, half);
  put(kHintEditId, 6, half + 5, half);
  put(kSwitchLabelId, 7, 5, half);
  put(kSwitchKeyIds[0], 7, half + 5, quarter);
  // The right column starts one pixel past the left quarter (115 + 55 = 170, then 171) and ends at
  // 171 + 54 = 225 = 5 + w.
  put(kSwitchKeyIds[1], 7, threeQuarters + 6, quarter - 1);
  put(kSwitchKeyIds[2], 8, half + 5, quarter);
  put(kSwitchKeyIds[3], 8, threeQuarters + 6, quarter - 1);
  put(kRunOnStartupId, 9, 5, half);
  put(kLoadUnloadId, 9, half + 5, half);
  put(kSaveId, 10, 5, half);
  // Placing About from w - half keeps its right edge at 5 + w even for an odd w: w 221 gives x
  // 117, width 109, right edge 226.
  put(kAboutId, 10, w - half + 6, half - 1);
  a.bottom = rowY(kArrangedRows - 1) + h;
  return a;
}

plat::Rect PlaceDialog(int screenWidth, int screenHeight, int windowWidth, int captionHeight, int bottom) {
  // With caption 26 and bottom 235 on a 240 × 320 screen: height 271, x 0, y 24.
  const int height = captionHeight + bottom + 10;
  int x = (screenWidth - windowWidth) / 2;
  int y = (screenHeight - height) / 2;
  if (x < 0) x = 0;
  if (y < 0) y = 0;
  return plat::Rect{x, y, x + windowWidth, y + height};
}
