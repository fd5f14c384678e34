// The entry point the handheld's loader calls for a program, with WinMain's four arguments. The
// device programs take no arguments. Returning from the primary thread's entry would not say the
// exit code, so the thread ends with it, which ends the program.
#include "platform/win32/handheld/runtime.h"
#include "platform/win32/internal.h"

extern "C" [[noreturn]] void TarvinProgramEntry(HINSTANCE instance, HINSTANCE, LPWSTR, int) {
  win32::SetInstance(instance);
  handheld::RunStaticConstructors();
  ::ExitThread(static_cast<DWORD>(plat::ProgramMain()));
}
