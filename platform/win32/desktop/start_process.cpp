// Starting a program on the desktop: the command line names the program first, as Win32 wants.
#include "platform/win32/command_line.h"
#include "platform/win32/internal.h"

namespace plat {

using win32::W;

Process StartProcess(const WChar* path, const WChar* params) {
  constexpr size_t kMaxCommandLine = 32768;   // the longest command line Win32 accepts
  static WChar commandLine[kMaxCommandLine];  // CreateProcessW may write into it
  if (!win32::BuildCommandLine(path, params, commandLine, kMaxCommandLine)) return nullptr;

  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION info{};
  // The program is named by its path alone: no search along PATH, as on the device.
  if (!::CreateProcessW(W(path), W(commandLine), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info)) {
    return nullptr;
  }
  ::CloseHandle(info.hThread);
  return reinterpret_cast<Process>(info.hProcess);
}

}  // namespace plat
