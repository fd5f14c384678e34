// The setup hook library's four entry points as the device's cabinet installer calls them, in the
// platform's terms: before the package's files change a running engine is told to unload; after
// installation the settings utility runs once, and when it has closed the engine starts. Every
// entry point answers 0, the code that lets the installer go on.
#pragma once

#include <cstdint>

#include "platform/base.h"

namespace setup_hook {

constexpr int kInstallInitContinue = 0;
constexpr int kInstallExitDone = 0;
constexpr int kUninstallInitContinue = 0;
constexpr int kUninstallExitDone = 0;

// A program's path in the installation folder: at most this many units with the terminator.
constexpr size_t kHookPathLength = 256;
// How long the settings utility is waited for before the engine starts anyway.
constexpr uint32_t kSettingsWaitMs = 300000;
// How long an engine told to unload is given to end and let go of its program file.
constexpr uint32_t kUnloadPauseMs = 1000;

// `folder` is the installation folder without a trailing backslash. The flags and failure counts
// are the installer's; none of them changes what is done.
int Install_Init(plat::Window owner, bool firstCall, bool previouslyInstalled, const plat::WChar* folder);
int Install_Exit(plat::Window owner, const plat::WChar* folder, uint16_t failedFolders, uint16_t failedFiles,
                 uint16_t failedRegistryKeys, uint16_t failedRegistryValues, uint16_t failedShortcuts);
int Uninstall_Init(plat::Window owner, const plat::WChar* folder);
int Uninstall_Exit(plat::Window owner);

}  // namespace setup_hook
