// The handheld's start-up folder, whose entries are one-line files the shell reads at start, and
// its soft reset.
#include "platform/win32/handheld/system_calls.h"
#include "platform/wtext.h"

namespace win32 {

namespace {

// The shell names its start-up folder; older shells answer false even when they filled the
// buffer, so the buffer itself is what counts. Without an answer, the folder every handheld has.
bool StartUpFolder(plat::WChar* folder, size_t capacity) {
  if (capacity < MAX_PATH) return false;
  folder[0] = 0;
  ::SHGetSpecialFolderPath(nullptr, W(folder), kStartUpFolder, FALSE);
  folder[MAX_PATH - 1] = 0;
  if (folder[0] != 0) return true;
  return wtext::Copy(folder, capacity, u"\\Windows\\StartUp");
}

// The path of an entry of the start-up folder, for a plain file name only: nothing may land
// outside that folder.
bool StartUpPath(const plat::WChar* name, plat::WChar* path, size_t capacity) {
  if (!IsPlainFileName(name)) return false;
  plat::WChar folder[MAX_PATH];
  return StartUpFolder(folder, MAX_PATH) && wtext::Copy(path, capacity, folder) &&
         wtext::Append(path, capacity, u"\\") && wtext::Append(path, capacity, name);
}

}  // namespace

}  // namespace win32

namespace plat {

bool StartUpEntryExists(const WChar* name) {
  WChar path[MAX_PATH + 64];
  if (!win32::StartUpPath(name, path, sizeof path / sizeof path[0])) return false;
  const DWORD attributes = ::GetFileAttributesW(win32::W(path));
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

// The entry is the one-line file, so its limits (the ANSI code page, its length) bind.
bool StartUpEntryIsLine() { return true; }

// The entry is the one-line file itself; the target is already named inside it.
bool WriteStartUpEntry(const WChar* name, const uint8_t* line, size_t size, const WChar*) {
  WChar path[MAX_PATH + 64];
  if (line == nullptr || size == 0 || !win32::StartUpPath(name, path, sizeof path / sizeof path[0])) return false;
  return WriteFileBytes(path, line, size);
}

bool RemoveStartUpEntry(const WChar* name) {
  WChar path[MAX_PATH + 64];
  if (!win32::StartUpPath(name, path, sizeof path / sizeof path[0])) return false;
  if (::DeleteFileW(win32::W(path))) return true;
  const DWORD why = ::GetLastError();
  return why == ERROR_FILE_NOT_FOUND || why == ERROR_PATH_NOT_FOUND;
}

// The reset does not return when it works.
bool RestartDevice() {
  ::KernelIoControl(win32::kHalReboot, nullptr, 0, nullptr, 0, nullptr);
  return false;
}

}  // namespace plat
