// Replacing one file by another on the desktop.
#include "platform/win32/internal.h"

namespace plat {

using win32::W;

// The new file takes the old one's name in one step; the write-through makes the rename itself
// reach the disk before the call returns.
bool MoveFileOver(const WChar* from, const WChar* to) {
  if (from == nullptr || to == nullptr) return false;
  return ::MoveFileExW(W(from), W(to), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

}  // namespace plat
