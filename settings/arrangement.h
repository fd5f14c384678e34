// Where the settings dialog's controls go: eleven rows of one height h, the width of the dialog's
// client area less a margin of 5 pixels each side, split in halves and quarters. Plain arithmetic,
// so that it can be checked without a device.
#pragma once

#include "platform/base.h"

struct ControlPlace {
  int id;
  int x, y, width, height;
};

constexpr int kArrangedControls = 18;
constexpr int kArrangedRows = 11;

struct Arrangement {
  ControlPlace places[kArrangedControls];  // row by row, left to right
  int bottom;                              // the bottom of the last row, from the client area's top
};

// Small screens get no gap between the rows, so that every row fits.
constexpr int RowGap(int screenHeight) { return screenHeight >= 320 ? 1 : 0; }

// Every control's place for a client area `clientWidth` wide and rows `rowHeight` high.
Arrangement ArrangeControls(int clientWidth, int rowHeight, int gap);

// The dialog sized to its rows and centred on the screen, never off its top or left edge. The
// width stays as it is.
plat::Rect PlaceDialog(int screenWidth, int screenHeight, int windowWidth, int captionHeight, int bottom);
