// Conversions between UTF-16 and a Windows code page, for the device programs' text and for the
// desktop installer, which links none of the rest of the backend: plain <windows.h> types only.
#pragma once

#include "platform/win32/windows_header.h"

namespace win32 {

// `units` UTF-16 units (-1: up to and with the terminator) into the code page. Characters the code
// page lacks become its default character, never a look-alike: a text written out must read back
// as itself or visibly not at all. Without a buffer, the bytes it takes. 0 when it fails.
int WideToCodePageBytes(UINT codePage, const wchar_t* source, int units, char* buffer, int capacity);

// `bytes` bytes (-1: up to and with the terminator) of the code page into UTF-16; bytes the code
// page does not define come out as the replacement character. Without a buffer, the units it
// takes. 0 when it fails.
int CodePageToWideUnits(UINT codePage, const char* source, int bytes, wchar_t* buffer, int capacity);

}  // namespace win32
