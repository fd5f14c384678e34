// TarvinSetupDLL.dll: the four entry points under the plain names the cabinet installer looks up
// (TarvinSetupDLL.def lists them). Their argument lists are the setup library interface's, spelt
// in types of the same size and passing: a window handle, BOOL as int, the folder as UTF-16, the
// failure counts as 16-bit words, and the result codes as int.
#include <cstdint>

#include "setuphook/setup_hook.h"

namespace {
plat::Window Owner(void* window) { return static_cast<plat::Window>(window); }
}  // namespace

extern "C" {

int Install_Init(void* owner, int firstCall, int previouslyInstalled, const char16_t* folder) {
  return setup_hook::Install_Init(Owner(owner), firstCall != 0, previouslyInstalled != 0, folder);
}

int Install_Exit(void* owner, const char16_t* folder, uint16_t failedFolders, uint16_t failedFiles,
                 uint16_t failedRegistryKeys, uint16_t failedRegistryValues, uint16_t failedShortcuts) {
  return setup_hook::Install_Exit(Owner(owner), folder, failedFolders, failedFiles, failedRegistryKeys,
                                  failedRegistryValues, failedShortcuts);
}

int Uninstall_Init(void* owner, const char16_t* folder) { return setup_hook::Uninstall_Init(Owner(owner), folder); }

int Uninstall_Exit(void* owner) { return setup_hook::Uninstall_Exit(Owner(owner)); }

}  // extern "C"
