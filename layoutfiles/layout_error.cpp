/*
 * Fills and formats the LayoutError record that carries a refused layout file's message.
 * SetLayoutError chooses the box kind from the fault code, stores the name and the fault, and
 * builds the fault's text once. FormatLayoutError later wraps that text with the file name and
 * line, but only for reader errors.
 */
#include "layoutfiles/layout_error.h"

#include <cstring>

#include "layoutfiles/text_cut.h"
#include "platform/wtext.h"

void ClearLayoutError(LayoutError& error) {
  std::memset(&error, 0, sizeof error);
  ClearLayoutFault(error.fault);
}

void SetLayoutError(LayoutError& error, const WChar* fileName, int lineNumber, const LayoutFaultInfo& fault) {
  const bool plain = IsPlainLayoutFault(fault.code);
  error.box = plain ? PlainErrorBox : ReaderErrorBox;
  error.lineNumber = plain ? 0 : lineNumber;
  CopyWholeCharacters(error.fileName, kLayoutErrorNameLength, fileName);
  error.fault = fault;
  FormatLayoutFault(fault, fileName, error.text, kLayoutErrorTextLength);
}

bool FormatLayoutError(const LayoutError& error, WChar* text, size_t capacity) {
  if (capacity == 0) return false;
  switch (error.box) {
    case ReaderErrorBox:
      return wtext::Format(text, capacity, u"%s(%d): %s", error.fileName, static_cast<int>(error.lineNumber),
                           error.text);
    case PlainErrorBox: return wtext::Copy(text, capacity, error.text);
    default: text[0] = 0; return true;
  }
}
