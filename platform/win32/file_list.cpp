// Listing a folder's files, with the system's own directory record (variant.h): the handheld's
// puts the name 4 bytes earlier than the desktop's.
#include "platform/win32/variant.h"

namespace win32 {

namespace {

HANDLE ToHandle(plat::FileList list) { return reinterpret_cast<HANDLE>(list); }

bool IsFile(const FindData& data) { return (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0; }

// Folders match patterns too; the callers list files only.
bool NextFile(HANDLE find, FindData* data) {
  while (FindNext(find, data)) {
    if (IsFile(*data)) return true;
  }
  return false;
}

}  // namespace

}  // namespace win32

namespace plat {

using win32::W;

// A name that does not fit the caller's buffer is cut; the callers check lengths.
FileList OpenFileList(const WChar* pattern, WChar* name, size_t capacity) {
  if (pattern == nullptr) return nullptr;
  win32::FindData data;
  HANDLE find = win32::FindFirst(W(pattern), &data);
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
  win32::FindData data;
  if (!win32::NextFile(win32::ToHandle(list), &data)) return false;
  win32::CopyOut(name, capacity, data.cFileName);
  return true;
}

void CloseFileList(FileList list) {
  if (list != nullptr) ::FindClose(win32::ToHandle(list));
}

}  // namespace plat
