// The handheld's module and system libraries. The entry point records the module before anything
// asks for it. The loader would look for a library beside the program before the system folder,
// so a system library is named by its full path in \Windows, where the system's own live.
#include <cstring>

#include "platform/win32/handheld/system_calls.h"
#include "platform/wtext.h"

namespace win32 {

// Static initialisation runs after the entry has recorded the module; nothing asks before.
HINSTANCE LinkedModule() { return nullptr; }

HMODULE LoadSystemLibrary(const wchar_t* name) {
  constexpr size_t kCapacity = 64;
  plat::WChar path[kCapacity];
  if (name == nullptr || !wtext::Copy(path, kCapacity, u"\\Windows\\") ||
      !wtext::Append(path, kCapacity, reinterpret_cast<const plat::WChar*>(name))) {
    return nullptr;
  }
  return ::LoadLibraryW(W(path));
}

// The handheld looks functions up by wide name only; our names are ASCII.
void* LookUpProc(HMODULE library, const char* name) {
  constexpr size_t kCapacity = 64;
  wchar_t wide[kCapacity];
  if (library == nullptr || name == nullptr || std::strlen(name) >= kCapacity) return nullptr;
  size_t i = 0;
  for (; name[i] != 0; ++i) wide[i] = static_cast<unsigned char>(name[i]);
  wide[i] = 0;
  return reinterpret_cast<void*>(::GetProcAddressW(library, wide));
}

}  // namespace win32
