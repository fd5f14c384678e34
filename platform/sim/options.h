// How a simulated handheld is set up: what kind it is, its folders, its screen and its shell.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace sim {

// What kind of handheld the device is: its answer to the platform-type query, and whether the
// optional shell library (full-screen dialogs with a Done button) is there.
enum class DeviceKind { WindowsCE, PocketPC, Smartphone };

struct SimOptions {
  std::string hostFolder;  // the device's root folder on the host
  DeviceKind deviceKind = DeviceKind::WindowsCE;
  // First-level folders ("\\Storage Card") that carry the mounted-volume mark; they must exist.
  std::vector<std::u16string> storageCards;
  uint32_t codePage = 1252;
  uint32_t startTick = 0;      // GetTickCount at virtual time 0 (to test the 2^32 wrap)
  bool hotKeyTakeover = true;  // whether the take-from-any-owner call exists
  std::u16string driverPath = u"\\Program Files\\Tarvin\\Driver.exe";
  int dpiY = 131;
  uint32_t systemFontPixels = 0;  // 0: the optional shell library is absent
  // The screen and the shell's metrics (drawing.cpp describes the font model text is measured with).
  int screenWidth = 240;
  int screenHeight = 320;
  int smallIconSize = 16;  // the side of tray icons (SM_CXSMICON)
  int iconSize = 32;       // SM_CXICON
  int captionHeight = 20;  // SM_CYCAPTION
};

}  // namespace sim
