// The virtual-key codes of Windows keyboards that the programs, the simulated device and the tools
// name: the codes are the platform's, so they are written down once, here.
#pragma once

#include <cstdint>

namespace plat {

constexpr uint8_t kVkBack = 0x08;
constexpr uint8_t kVkTab = 0x09;
constexpr uint8_t kVkClear = 0x0C;
constexpr uint8_t kVkReturn = 0x0D;
constexpr uint8_t kVkShift = 0x10;
constexpr uint8_t kVkControl = 0x11;
constexpr uint8_t kVkMenu = 0x12;  // Alt
constexpr uint8_t kVkPause = 0x13;
constexpr uint8_t kVkCapital = 0x14;  // Caps Lock
constexpr uint8_t kVkEscape = 0x1B;
constexpr uint8_t kVkSpace = 0x20;
constexpr uint8_t kVkPrior = 0x21;  // Page Up
constexpr uint8_t kVkNext = 0x22;   // Page Down
constexpr uint8_t kVkEnd = 0x23;
constexpr uint8_t kVkHome = 0x24;
constexpr uint8_t kVkLeft = 0x25;
constexpr uint8_t kVkUp = 0x26;
constexpr uint8_t kVkRight = 0x27;
constexpr uint8_t kVkDown = 0x28;
constexpr uint8_t kVkSnapshot = 0x2C;  // Print Screen
constexpr uint8_t kVkInsert = 0x2D;
constexpr uint8_t kVkDelete = 0x2E;
constexpr uint8_t kVkLWin = 0x5B;
constexpr uint8_t kVkRWin = 0x5C;
constexpr uint8_t kVkApps = 0x5D;
constexpr uint8_t kVkNumpad0 = 0x60;  // to kVkNumpad0 + 9
constexpr uint8_t kVkMultiply = 0x6A;
constexpr uint8_t kVkAdd = 0x6B;
constexpr uint8_t kVkSubtract = 0x6D;
constexpr uint8_t kVkDecimal = 0x6E;
constexpr uint8_t kVkDivide = 0x6F;
constexpr uint8_t kVkF1 = 0x70;  // to kVkF24
constexpr uint8_t kVkF24 = 0x87;
constexpr uint8_t kVkNumLock = 0x90;
constexpr uint8_t kVkScroll = 0x91;
// The sided modifiers, which some keyboards report beside (or instead of) the plain ones.
constexpr uint8_t kVkLShift = 0xA0;
constexpr uint8_t kVkRShift = 0xA1;
constexpr uint8_t kVkLControl = 0xA2;
constexpr uint8_t kVkRControl = 0xA3;
constexpr uint8_t kVkLMenu = 0xA4;
constexpr uint8_t kVkRMenu = 0xA5;
// The punctuation keys of a US keyboard, by what they print there.
constexpr uint8_t kVkOem1 = 0xBA;  // ;
constexpr uint8_t kVkOemPlus = 0xBB;
constexpr uint8_t kVkOemComma = 0xBC;
constexpr uint8_t kVkOemMinus = 0xBD;
constexpr uint8_t kVkOemPeriod = 0xBE;
constexpr uint8_t kVkOem2 = 0xBF;  // /
constexpr uint8_t kVkOem3 = 0xC0;  // `
constexpr uint8_t kVkOem4 = 0xDB;  // [
constexpr uint8_t kVkOem5 = 0xDC;  // backslash
constexpr uint8_t kVkOem6 = 0xDD;  // ]
constexpr uint8_t kVkOem7 = 0xDE;  // '

}  // namespace plat
