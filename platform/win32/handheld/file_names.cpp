// Listing a folder's files and replacing one file by another on the handheld, whose directory
// record is its own and which has no MoveFileEx.
#include "platform/win32/handheld/system_calls.h"

namespace win32 {

namespace {

HANDLE ToHandle(plat::FileList list) { return reinterpret_cast<HANDLE>(list); }

bool IsFile(const CeFindData& data) { return (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0; }

// Folders match patterns too; the callers list files only.
bool NextFile(HANDLE find, CeFindData* data) {
  while (::CeFindNextFile(find, data)) {
    if (IsFile(*data)) return true;
  }
  return false;
}

}  // namespace

}  // namespace win32

namespace plat {

using win32::W;

// A new name is a plain rename. Over an existing file, the object store swaps the content in one
// step that leaves both files as they were when it fails; elsewhere (a storage card) the new
// content is copied over the old, and the new file goes only once the copy is whole.
bool MoveFileOver(const WChar* from, const WChar* to) {
  if (from == nullptr || to == nullptr) return false;
  if (::MoveFileW(W(from), W(to))) return true;
  if (::DeleteAndRenameFile(W(to), W(from))) return true;
  if (!::CopyFileW(W(from), W(to), FALSE)) return false;
  ::DeleteFileW(W(from));
  return true;
}

// A name that does not fit the caller's buffer is cut; the callers check lengths.
FileList OpenFileList(const WChar* pattern, WChar* name, size_t capacity) {
  if (pattern == nullptr) return nullptr;
  win32::CeFindData data;
  HANDLE find = ::CeFindFirstFile(W(pattern), &data);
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
  win32::CeFindData data;
  if (!win32::NextFile(win32::ToHandle(list), &data)) return false;
  win32::CopyOut(name, capacity, data.cFileName);
  return true;
}

void CloseFileList(FileList list) {
  if (list != nullptr) ::FindClose(win32::ToHandle(list));
}

}  // namespace plat
