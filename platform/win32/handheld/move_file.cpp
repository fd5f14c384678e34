// Replacing one file by another on the handheld, which has no MoveFileEx.
#include "platform/win32/handheld/system_calls.h"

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

}  // namespace plat
