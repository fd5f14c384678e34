// The entry point the handheld's loader calls for a library: the library's own module, not the
// program's, owns the resources and window classes the library asks for.
#include "platform/win32/handheld/runtime.h"
#include "platform/win32/internal.h"

extern "C" BOOL TarvinLibraryEntry(HINSTANCE instance, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) {
    win32::SetInstance(instance);
    handheld::RunStaticConstructors();
  }
  return TRUE;
}
