// One layout file read as the device reads it, with the bytes the reader had, so that the tool
// can look at the file again without a second read that might see other bytes.
#pragma once

#include <memory>
#include <string>

#include "layoutfiles/layout_error.h"
#include "layoutfiles/line_reader.h"
#include "layoutfiles/model.h"
#include "platform/sim/codepage.h"

struct CheckedFile {
  std::u16string name;                // the file name as the device names it
  bool read = false;                  // the reader accepted the file
  std::unique_ptr<KeyLayout> layout;  // on failure, what was read before the fault
  std::unique_ptr<LayoutError> error;
  bool opened = false;  // the bytes below are the file's
  std::string bytes;    // at most one byte past the reader's limit
};

// `hostPath`'s folder plays the program folder and its base name is the file name.
CheckedFile CheckLayoutFile(const std::string& hostPath, sim::CodePageConverter& codePage);

// The code page as the reader's decoder.
AnsiDecoder DecoderOf(sim::CodePageConverter& codePage);

// The reader's verdict as the tool has always printed it: "<file>: ok: <name>" or the text of the
// device's message box.
std::string ResultLine(const CheckedFile& file);
