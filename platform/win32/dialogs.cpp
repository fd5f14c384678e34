// Modal dialogs over Win32: made from the program's dialog resource that the template describes,
// served by the platform's own modal loop.
#include "platform/win32/internal.h"

namespace win32 {

namespace {

struct DialogRun {
  plat::DialogProc proc;
  void* context;
};

// The run comes with WM_INITDIALOG and is kept in the dialog's user slot; the few messages before
// it (the font, the frame) go to the dialog manager's default handling.
INT_PTR CALLBACK DialogTrampoline(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    auto* run = reinterpret_cast<DialogRun*>(lParam);
    ::SetWindowLongPtrW(hwnd, DWLP_USER, lParam);
    return run->proc(run->context, ToWindow(hwnd), message, wParam, reinterpret_cast<intptr_t>(run->context));
  }
  auto* run = reinterpret_cast<DialogRun*>(::GetWindowLongPtrW(hwnd, DWLP_USER));
  if (run == nullptr) return FALSE;
  return run->proc(run->context, ToWindow(hwnd), message, wParam, lParam);
}

// The handheld shell's dialog set-up and menu bar, looked up by name: the desktop has neither.
struct ShellDialogInfo {
  DWORD mask;
  HWND dialog;
  DWORD flags;
};
using SHInitDialogProc = BOOL(WINAPI*)(ShellDialogInfo* info);
constexpr DWORD kInitDialogFlagsMask = 0x0001;  // SHIDIM_FLAGS
// Done button, full screen, input panel lowered.
constexpr DWORD kDoneFullScreenSipDown = 0x0001 | 0x0004 | 0x0008;
constexpr DWORD kEmptyMenuBar = 0x0001;  // SHCMBF_EMPTYBAR

}  // namespace

}  // namespace win32

namespace plat {

using win32::Hwnd;

// The template's resource is the one the resource script made from the same description.
intptr_t RunDialog(const DialogTemplate& dialogTemplate, Window owner, DialogProc proc, void* context) {
  if (proc == nullptr) return -1;
  HINSTANCE instance = win32::Instance();
  HRSRC found = ::FindResourceW(instance, MAKEINTRESOURCEW(dialogTemplate.resourceId), MAKEINTRESOURCEW(5));
  HGLOBAL loaded = found != nullptr ? ::LoadResource(instance, found) : nullptr;
  const void* resource = loaded != nullptr ? ::LockResource(loaded) : nullptr;
  if (resource == nullptr) return -1;
  win32::DialogRun run{proc, context};
  return ::DialogBoxIndirectParamW(instance, static_cast<LPCDLGTEMPLATEW>(resource), Hwnd(owner),
                                   win32::DialogTrampoline, reinterpret_cast<LPARAM>(&run));
}

bool CloseDialog(Window dialog, intptr_t result) { return dialog != nullptr && ::EndDialog(Hwnd(dialog), result) != 0; }

bool FitDialogToShell(Window dialog) {
  if (dialog == nullptr) return false;
  HMODULE shell = win32::LoadSystemLibrary(L"aygshell.dll");
  if (shell == nullptr) return false;
  auto initDialog = reinterpret_cast<win32::SHInitDialogProc>(win32::LookUpProc(shell, "SHInitDialog"));
  bool fitted = false;
  if (initDialog != nullptr) {
    win32::ShellDialogInfo info{win32::kInitDialogFlagsMask, Hwnd(dialog), win32::kDoneFullScreenSipDown};
    fitted = initDialog(&info) != 0;
  }
  auto createMenuBar = reinterpret_cast<win32::SHCreateMenuBarProc>(win32::LookUpProc(shell, "SHCreateMenuBar"));
  if (fitted && createMenuBar != nullptr) {
    win32::ShellMenuBarInfo bar{};
    bar.size = sizeof bar;
    bar.parent = Hwnd(dialog);
    bar.flags = win32::kEmptyMenuBar;
    createMenuBar(&bar);
  }
  ::FreeLibrary(shell);
  return fitted;
}

}  // namespace plat
