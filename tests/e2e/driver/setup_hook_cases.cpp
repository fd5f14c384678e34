// The setup hook library's end-to-end case: the driver plays the cabinet installer. It loads the
// real TarvinSetupDLL.dll from the device folder, looks its four entry points up by name and calls
// them as the installer does, over the real engine and settings utility.
#include "tests/e2e/driver/setup_hook_cases.h"

#include <functional>
#include <iterator>
#include <string>

#include "settings/control_ids.h"
#include "tests/e2e/driver/desk.h"
#include "tests/e2e/driver/settings_program.h"

namespace e2e {

namespace {

// The setup library interface.
using InstallInitProc = int(WINAPI*)(HWND owner, BOOL firstCall, BOOL previouslyInstalled, LPCWSTR folder);
using InstallExitProc = int(WINAPI*)(HWND owner, LPCWSTR folder, WORD failedFolders, WORD failedFiles,
                                     WORD failedRegistryKeys, WORD failedRegistryValues, WORD failedShortcuts);
using UninstallInitProc = int(WINAPI*)(HWND owner, LPCWSTR folder);
using UninstallExitProc = int(WINAPI*)(HWND owner);

struct Hook {
  InstallInitProc installInit;
  InstallExitProc installExit;
  UninstallInitProc uninstallInit;
  UninstallExitProc uninstallExit;
};

// Install_Exit waits for the settings utility, so the installer's thread calls it while the driver
// goes on playing the user.
struct InstallExitCall {
  InstallExitProc call;
  std::wstring folder;
  int result;
};

DWORD WINAPI CallInstallExit(void* argument) {
  auto* c = static_cast<InstallExitCall*>(argument);
  // Failure counts as the installer reports them; the hook does not consult them.
  c->result = c->call(nullptr, c->folder.c_str(), 1, 2, 3, 4, 5);
  return 0;
}

HWND EngineWindow() { return FindWindowW(Wide(kEngineClass), Wide(kEngineTitle)); }

// The engine's process, whoever started it, for its exit code.
HANDLE EngineProcess() {
  DWORD pid = 0;
  if (HWND window = EngineWindow()) GetWindowThreadProcessId(window, &pid);
  return pid != 0 ? OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid) : nullptr;
}

// An entry point that tells the engine to unload: it answers 0 about a second later, and the engine
// has ended with the exit code of an unload by another program.
void ExpectEngineUnloaded(Desk& desk, const char* entry, const std::function<int()>& call) {
  HANDLE engine = EngineProcess();
  const double start = NowMs();
  const int result = call();
  const double took = NowMs() - start;
  Check(result == 0 && took >= 950 && took < 3000, std::string(entry) + " over a running engine answers " +
                                                       std::to_string(result) + " after " +
                                                       std::to_string(static_cast<int>(took)) + " ms");
  DWORD code = 99;
  const bool ended =
      engine != nullptr && desk.WaitUntil([&] { return WaitForSingleObject(engine, 0) == WAIT_OBJECT_0; });
  if (engine != nullptr) GetExitCodeProcess(engine, &code);
  Check(ended && code == 3, std::string(entry) + " unloaded the engine: exit code " + std::to_string(code));
  if (engine != nullptr) CloseHandle(engine);
}

void CaseSetupHook(Desk& desk, Engine& engine) {
  if (!desk.Open() || !engine.Start() || !engine.WaitWindow()) return;
  const std::wstring path = ProgramFolder() + L"TarvinSetupDLL.dll";
  HMODULE library = LoadLibraryW(path.c_str());
  if (library == nullptr) {
    Fail("TarvinSetupDLL.dll does not load (error %lu)", GetLastError());
    return;
  }
  const Hook hook{
      reinterpret_cast<InstallInitProc>(reinterpret_cast<void*>(GetProcAddress(library, "Install_Init"))),
      reinterpret_cast<InstallExitProc>(reinterpret_cast<void*>(GetProcAddress(library, "Install_Exit"))),
      reinterpret_cast<UninstallInitProc>(reinterpret_cast<void*>(GetProcAddress(library, "Uninstall_Init"))),
      reinterpret_cast<UninstallExitProc>(reinterpret_cast<void*>(GetProcAddress(library, "Uninstall_Exit"))),
  };
  if (hook.installInit == nullptr || hook.installExit == nullptr || hook.uninstallInit == nullptr ||
      hook.uninstallExit == nullptr) {
    Fail("TarvinSetupDLL.dll lacks one of its four entry points");
    FreeLibrary(library);
    return;
  }
  Pass("TarvinSetupDLL.dll has Install_Init, Install_Exit, Uninstall_Init and Uninstall_Exit");
  // The installer hands over the folder without its trailing backslash.
  std::wstring folder = ProgramFolder();
  folder.pop_back();

  ExpectEngineUnloaded(desk, "Install_Init", [&] { return hook.installInit(nullptr, TRUE, FALSE, folder.c_str()); });
  engine.SawEnd();

  InstallExitCall exitCall{hook.installExit, folder, -1};
  HANDLE installer = CreateThread(nullptr, 0, CallInstallExit, &exitCall, 0, nullptr);
  {
    SettingsProgram settings(desk);
    if (settings.Adopt()) {
      desk.Pump(1000);
      Check(WaitForSingleObject(installer, 0) == WAIT_TIMEOUT && EngineWindow() == nullptr,
            "Install_Exit waits while the settings utility is open, and the engine waits too");
      settings.Click(kSaveId);
      settings.WaitEnd();
    }
  }
  const bool returned = desk.WaitUntil([&] { return WaitForSingleObject(installer, 0) == WAIT_OBJECT_0; });
  CloseHandle(installer);
  Check(returned && exitCall.result == 0,
        "Install_Exit answers " + std::to_string(exitCall.result) + " once the settings utility has closed");
  Check(desk.WaitUntil([] { return EngineWindow() != nullptr; }), "then Install_Exit has started the engine");

  ExpectEngineUnloaded(desk, "Uninstall_Init", [&] { return hook.uninstallInit(nullptr, folder.c_str()); });
  const double start = NowMs();
  const int result = hook.uninstallExit(nullptr);
  Check(result == 0 && NowMs() - start < 500, "Uninstall_Exit answers " + std::to_string(result) + " at once");
  const double again = NowMs();
  const int noEngine = hook.uninstallInit(nullptr, folder.c_str());
  Check(noEngine == 0 && NowMs() - again < 500,
        "Uninstall_Init without an engine answers " + std::to_string(noEngine) + " at once");
  FreeLibrary(library);
}

}  // namespace

const Case kSetupHookCases[] = {
    {"setup_hook", CaseSetupHook},
};
const size_t kSetupHookCaseCount = std::size(kSetupHookCases);

}  // namespace e2e
