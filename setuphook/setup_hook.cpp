#include "setuphook/setup_hook.h"

#include "common/engine_window.h"
#include "common/messages.h"
#include "platform/processes.h"
#include "platform/windowing.h"
#include "platform/wtext.h"

namespace setup_hook {

namespace {

// The folder and the program's name; false when the path would pass the buffer, so that a cut
// path never starts some other program.
bool ProgramPath(const plat::WChar* folder, const plat::WChar* program, plat::WChar* path) {
  if (folder == nullptr) return false;
  return wtext::Copy(path, kHookPathLength, folder) && wtext::Append(path, kHookPathLength, u"\\") &&
         wtext::Append(path, kHookPathLength, program);
}

// The same unload request as the settings utility's "Unload Now"; whether the engine has really
// ended by the end of the pause is not checked.
void StopEngine() {
  if (!AskEngineToUnload()) return;
  plat::SleepFor(kUnloadPauseMs);
}

}  // namespace

int Install_Init(plat::Window, bool, bool, const plat::WChar*) {
  StopEngine();
  return kInstallInitContinue;
}

// Both paths are made before anything starts: a folder too long for either starts nothing.
int Install_Exit(plat::Window, const plat::WChar* folder, uint16_t, uint16_t, uint16_t, uint16_t, uint16_t) {
  plat::WChar settings[kHookPathLength];
  plat::WChar engine[kHookPathLength];
  if (!ProgramPath(folder, kSettingsProgram, settings) || !ProgramPath(folder, kEngineProgram, engine)) {
    return kInstallExitDone;
  }
  if (plat::Process process = plat::StartProcess(settings, nullptr)) {
    plat::WaitForProcess(process, kSettingsWaitMs);
    plat::CloseProcess(process);
  }
  if (plat::Process process = plat::StartProcess(engine, nullptr)) plat::CloseProcess(process);
  return kInstallExitDone;
}

int Uninstall_Init(plat::Window, const plat::WChar*) {
  StopEngine();
  return kUninstallInitContinue;
}

int Uninstall_Exit(plat::Window) { return kUninstallExitDone; }

}  // namespace setup_hook
