// What a driver sees of the simulated device's screen: paints, tray icons, dialog controls, and
// what became of something the user did.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace sim {

// ---- what drawing left behind (drawing.cpp, shell.cpp) -------------------------------------------
struct PaintOp {
  enum class Kind { Fill, Text, Frame, Bitmap } kind;
  plat::Rect rect;       // Fill, Frame, Text: the rectangle given; Bitmap: where the picture landed
  int color;             // Fill: the system colour; Text: the text colour (plat::kColorDefault)
  uint32_t flags;        // Text: the layout flags
  bool transparent;      // Text: drawn without a background
  int charHeight;        // Text: the font's character height in pixels
  int weight;            // Text: the font's weight
  std::u16string text;   // Text: as given
  std::u16string lines;  // Text: as laid out, the lines joined with '\n'
  plat::Rect bounds;     // Text: where the text landed, before clipping to `rect`
  int resourceId;        // Bitmap
};

struct TrayIconInfo {
  plat::Window window;
  uint32_t id;
  uint32_t callbackMessage;
  std::u16string tip;
  bool iconAlive;    // false when the icon handed to the tray was destroyed since
  int iconResource;  // the resource the icon was loaded from; 0 when it was drawn
  int iconSize;
  std::vector<PaintOp> iconPicture;  // what was drawn on a drawn icon
};

// A control of a dialog as the user sees it (dialogs.cpp).
enum class ControlType { Static, Button, CheckBox, Edit, Combo, List, Spinner };
struct ChoiceEntry {
  std::u16string text;
  uintptr_t data;
};
struct ControlInfo {
  plat::Window window;
  int id;
  ControlType type;
  std::u16string text;
  bool enabled;
  bool checked;
  size_t editLimit;                  // 0: none
  std::vector<ChoiceEntry> entries;  // in the order the list shows them
  int selected;                      // -1: none
  int dropWidth;                     // a drop-down list's dropped width as set; 0 when never set
  plat::Window buddy;                // a spinner's list
  plat::Rect area;                   // on the screen
};

// What became of something the user did to a window (user_input.cpp).
enum class UserInput {
  Done,
  NoWindow,     // no window with that title
  NoControl,    // the window has no control with that id
  Disabled,     // the control (or the window, behind a dialog it owns) takes no input
  WrongKind,    // the control is not of the kind the action needs
  NoEntry,      // the choice list has no entry with that item data
  NotListening  // the window's program has ended or reads no messages
};

// Objects the programs created and have not freed.
struct LiveObjects {
  int fonts, surfaces, icons, bitmaps, menus;
};

}  // namespace sim
