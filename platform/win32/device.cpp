// The device as a whole over Win32: its kind and what its paths are. The start-up folder and the
// soft reset differ between a handheld and a desktop and live beside this, one file for each.
#include "platform/win32/internal.h"
#include "platform/wtext.h"

namespace win32 {

namespace {

constexpr UINT kGetPlatformType = 257;  // SPI_GETPLATFORMTYPE, the handheld's own query

}  // namespace

bool IsPlainFileName(const plat::WChar* name) {
  if (name == nullptr || *name == 0) return false;
  for (const plat::WChar* c = name; *c != 0; ++c) {
    if (*c == u'\\' || *c == u'/' || *c == u':') return false;
  }
  return !wtext::Equal(name, u".") && !wtext::Equal(name, u"..");
}

}  // namespace win32

namespace plat {

using win32::W;

// The handheld names its kind here; a desktop refuses the query with an error of its own.
PlatformTypeAnswer QueryPlatformType(WChar* name, size_t capacity) {
  if (name == nullptr || capacity < 2) return PlatformTypeAnswer::Failed;
  name[0] = 0;
  const UINT bytes = static_cast<UINT>((capacity > 128 ? 127 : capacity - 1) * sizeof(WChar));
  if (::SystemParametersInfoW(win32::kGetPlatformType, bytes, name, 0)) {
    name[capacity - 1] = 0;
    return PlatformTypeAnswer::Named;
  }
  name[0] = 0;
  return ::GetLastError() == ERROR_ACCESS_DENIED ? PlatformTypeAnswer::AccessDenied : PlatformTypeAnswer::Failed;
}

// Without wildcards: the path names one thing, or nothing.
bool LookUpPath(const WChar* path, PathFacts* facts) {
  if (path == nullptr || facts == nullptr) return false;
  for (const WChar* c = path; *c != 0; ++c) {
    if (*c == u'*' || *c == u'?') return false;
  }
  const DWORD attributes = ::GetFileAttributesW(W(path));
  if (attributes == INVALID_FILE_ATTRIBUTES) return false;
  facts->isFolder = (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  facts->mountedVolume = (attributes & FILE_ATTRIBUTE_TEMPORARY) != 0;
  return true;
}

}  // namespace plat
