// Our own explanation of a reader's fault, from its code and details and the file's lines: which
// line a duplicated Key line repeats, which code of a Key line is missing or wrong and in which
// part, which Key line uses an Exec ID that no Exec line has. Only what the file shows for certain;
// a fault whose message says all there is gets no hint.
#pragma once

#include <string>
#include <vector>

#include "layoutfiles/layout_error.h"
#include "layoutfiles/line_reader.h"
#include "layoutfiles/model.h"

// `layout` holds what the reader read before it stopped at `error`; `text` is the file's text as
// the reader had it (zero-terminated, with the reader's trailing zero bytes), read with `decoder`.
// Each hint is one sentence without prefix.
std::vector<std::string> HintsFor(const KeyLayout& layout, const LayoutError& error, const char* text,
                                  const AnsiDecoder& decoder);
