// Listing a folder's files and replacing one file by another on the desktop.
#include "platform/win32/internal.h"

namespace win32 {

namespace {

HANDLE ToHandle(plat::FileList list) { return reinterpret_cast<HANDLE>(list); }

bool IsFile(const WIN32_FIND_DATAW& data) { return (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0; }

// Folders match patterns too; the callers list files only.
bool NextFile(HANDLE find, WIN32_FIND_DATAW* data) {
  while (::FindNextFileW(find, data)) {
    if (IsFile(*data)) return true;
  }
  return false;
}

}  // namespace

}  // namespace win32

namespace plat {

using win32::W;

// The new file takes the old one's name in one step; the write-through makes the rename itself
// reach the disk before the call returns.
bool MoveFileOver(const WChar* from, const WChar* to) {
  if (from == nullptr || to == nullptr) return false;
  return ::MoveFileExW(W(from), W(to), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

// A name that does not fit the caller's buffer is cut; the callers check lengths.
FileList OpenFileList(const WChar* pattern, WChar* name, size_t capacity) {
  if (pattern == nullptr) return nullptr;
  WIN32_FIND_DATAW data;
  HANDLE find = ::FindFirstFileW(W(pattern), &data);
  if (find == INVALID_HANDLE_VALUE) return nullptr;
  if (!win32::IsFile(data) && !win32::NextFile(find, &data)) {
    ::FindClose(find);
    return nullptr;
  }
  win32::CopyOut(name, capacity, data.cFileName);
  return reinterpret_cast<FileList>(find);
}

bool NextListedFile(FileList list, WChar* name, size_t capacity) {
  if (list == nullptr) return false;
  WIN32_FIND_DATAW data;
  if (!win32::NextFile(win32::ToHandle(list), &data)) return false;
  win32::CopyOut(name, capacity, data.cFileName);
  return true;
}

void CloseFileList(FileList list) {
  if (list != nullptr) ::FindClose(win32::ToHandle(list));
}

}  // namespace plat
