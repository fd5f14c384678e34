// Starting a program on the handheld: the program is named apart, and the command line holds only
// its parameters, which is what the new program's entry receives. No start-up record: the
// handheld takes none.
#include "platform/win32/handheld/system_calls.h"
#include "platform/wtext.h"

namespace plat {

using win32::W;

Process StartProcess(const WChar* path, const WChar* params) {
  constexpr size_t kMaxCommandLine = 32768;
  static WChar commandLine[kMaxCommandLine];  // CreateProcessW may write into it
  if (path == nullptr || path[0] == 0) return nullptr;
  // Parameters that do not fit are refused rather than cut.
  if (!wtext::Copy(commandLine, kMaxCommandLine, params != nullptr ? params : u"")) return nullptr;
  PROCESS_INFORMATION info{};
  if (!::CreateProcessW(W(path), W(commandLine), nullptr, nullptr, FALSE, 0, nullptr, nullptr, nullptr, &info)) {
    return nullptr;
  }
  ::CloseHandle(info.hThread);
  return reinterpret_cast<Process>(info.hProcess);
}

}  // namespace plat
