// How a layout file was saved. The device reads layouts in its ANSI code page, while editors on
// the computer save UTF-8 or UTF-16 as readily: the device then reads every non-ASCII letter as
// two or three wrong characters, or a byte-order mark as part of the first keyword.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/sim/codepage.h"

// Whether every byte of the code page is one character, as in 1250 .. 1258; false for the double
// byte code pages (932, 936, 949, 950), where UTF-8 bytes pair up differently.
bool SingleByteCodePage(sim::CodePageConverter& converter);

// The warnings for a file of these bytes read in `codePage`, each one sentence without prefix;
// none when the file is plain ASCII or text of the code page.
std::vector<std::string> EncodingWarnings(const std::string& bytes, uint32_t codePage, bool singleByte,
                                          sim::CodePageConverter& converter);
