// The scan code viewer's end-to-end case: the real TarvinScan.exe beside the real engine. While it
// runs it holds every key combination (the driver's own registration of one fails), keys reach no
// one else, and a second start leaves it alone; its Exit gives every combination back and the
// engine takes its keys again.
#include "tests/e2e/driver/scan_cases.h"

#include <iterator>
#include <string>

#include "tests/e2e/driver/desk.h"

namespace e2e {

namespace {

constexpr WPARAM kIdExit = 1;

// Held by nobody but a program that takes every combination: the engine's layout has no such key.
constexpr ScanWord kAllFlagsA = 0x0F41;
constexpr ScanWord kF9 = 0x0078;
constexpr ScanWord kShiftA = 0x0141;

HWND Viewer() { return FindWindowW(Wide(kScanClass), Wide(kScanTitle)); }

void CaseScanViewer(Desk& desk, Engine& engine) {
  if (!desk.Open() || !engine.Start() || !engine.WaitWindow() || !engine.WaitHintShownAndGone()) return;
  if (!desk.Focus()) return;
  Check(!desk.HotKeyFree(kShiftA) && desk.HotKeyFree(kAllFlagsA) && desk.HotKeyFree(kF9),
        "before the viewer: the engine holds Shift+A, nobody holds Shift+Ctrl+Alt+Win+A or F9");

  PROCESS_INFORMATION viewer{};
  if (!StartProgram(Wide(kScanProgram), &viewer)) {
    Fail("TarvinScan.exe did not start (error %lu)", GetLastError());
    return;
  }
  CloseHandle(viewer.hThread);
  if (!desk.WaitUntil([] { return Viewer() != nullptr; })) {
    Fail("the viewer's window \"Tarvin Scan\" did not appear");
    CloseHandle(viewer.hProcess);
    return;
  }
  const bool holding = desk.WaitUntil(
      [&] { return !desk.HotKeyFree(kAllFlagsA) && !desk.HotKeyFree(kF9) && !desk.HotKeyFree(kShiftA); });
  Check(holding, "the viewer holds Shift+Ctrl+Alt+Win+A, F9 and Shift+A: the driver cannot register them");

  // Keys go to the viewer, not to the engine nor to the window in front.
  desk.Focus();
  desk.PressAll({kShiftA, 0x0042}, 100);
  desk.ExpectText(L"", "while the viewer runs, Shift+A and B type nothing");

  PROCESS_INFORMATION second{};
  if (StartProgram(Wide(kScanProgram), &second)) {
    const bool ended = desk.WaitUntil([&] { return WaitForSingleObject(second.hProcess, 0) == WAIT_OBJECT_0; });
    DWORD code = 99;
    GetExitCodeProcess(second.hProcess, &code);
    Check(ended && code == 0, "a second TarvinScan.exe ends at once with exit code " + std::to_string(code));
    CloseHandle(second.hProcess);
    CloseHandle(second.hThread);
  }
  Check(WaitForSingleObject(viewer.hProcess, 0) == WAIT_TIMEOUT && !desk.HotKeyFree(kAllFlagsA),
        "the first viewer goes on holding the keys");

  // File, Exit.
  PostMessageW(Viewer(), WM_COMMAND, kIdExit, 0);
  const bool ended = desk.WaitUntil([&] { return WaitForSingleObject(viewer.hProcess, 0) == WAIT_OBJECT_0; });
  DWORD code = 99;
  GetExitCodeProcess(viewer.hProcess, &code);
  CloseHandle(viewer.hProcess);
  Check(ended && code == 0, "Exit ends the viewer with exit code " + std::to_string(code));
  Check(desk.HotKeyFree(kAllFlagsA) && desk.HotKeyFree(kF9), "after Exit the driver can register every key again");
  const bool reloaded = desk.WaitUntil([&] { return !desk.HotKeyFree(kShiftA); });
  Check(reloaded, "the engine reloaded and holds Shift+A again");
  desk.Focus();
  desk.Press(kShiftA);
  desk.ExpectText(L"\u0424", "after the viewer Shift+A types capital ef again");
}

}  // namespace

const Case kScanCases[] = {
    {"scan_viewer", CaseScanViewer},
};
const size_t kScanCaseCount = std::size(kScanCases);

}  // namespace e2e
