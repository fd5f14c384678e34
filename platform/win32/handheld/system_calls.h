// The handheld system's own calls and records, which the desktop's headers lack or lay out
// otherwise. Written from the Windows CE documentation; only what the backend uses.
#pragma once

#include "platform/win32/internal.h"

namespace win32 {

// The handheld shell's tray record: the Windows CE one, 152 bytes, without any of the desktop
// shell's later fields.
struct CeNotifyIconData {
  DWORD cbSize;
  HWND hWnd;
  UINT uID;
  UINT uFlags;
  UINT uCallbackMessage;
  HICON hIcon;
  WCHAR szTip[64];
};
static_assert(sizeof(CeNotifyIconData) == 152, "the handheld shell checks the tray record's size");
constexpr DWORD kTrayAdd = 0;        // NIM_ADD
constexpr DWORD kTrayDelete = 2;     // NIM_DELETE
constexpr UINT kTrayHasMessage = 1;  // NIF_MESSAGE
constexpr UINT kTrayHasIcon = 2;     // NIF_ICON
constexpr UINT kTrayHasTip = 4;      // NIF_TIP

// The handheld's directory entry: after the sizes comes the object identifier, and the name
// follows it, 4 bytes earlier than on the desktop.
struct CeFindData {
  DWORD dwFileAttributes;
  FILETIME ftCreationTime;
  FILETIME ftLastAccessTime;
  FILETIME ftLastWriteTime;
  DWORD nFileSizeHigh;
  DWORD nFileSizeLow;
  DWORD dwOID;
  WCHAR cFileName[MAX_PATH];
};
static_assert(offsetof(CeFindData, cFileName) == 40, "the name follows the object identifier");

// PostKeybdMessage's key state flag and its window for "the window with the keyboard focus".
constexpr UINT kKeyStateNone = 0;
inline HWND FocusOfForegroundThread() { return reinterpret_cast<HWND>(static_cast<intptr_t>(-1)); }

constexpr DWORD kEventSet = 3;                              // EventModify's EVENT_SET
constexpr DWORD kHalReboot = (0x0101u << 16) | (15u << 2);  // IOCTL_HAL_REBOOT
constexpr int kStartUpFolder = 7;                           // CSIDL_STARTUP
constexpr DWORD kExStyleNoAnimation = 0x04000000;           // WS_EX_NOANIMATION

// The handheld's pseudo-handle of the calling process, which its headers spell as a constant.
inline HANDLE CurrentProcess() { return reinterpret_cast<HANDLE>(static_cast<intptr_t>(0x42)); }

// The process identifier, as the handheld's headers read it: from the kernel's page of per-thread
// data mapped into every process, where the current process's handle (which is also its
// identifier) sits in the system handle table.
inline DWORD CurrentProcessId() {
  constexpr uintptr_t kUserKernelData = 0xFFFFC800;
  constexpr uintptr_t kSystemHandles = 0x004;
  constexpr int kCurrentProcess = 2;
  return reinterpret_cast<const volatile DWORD*>(kUserKernelData + kSystemHandles)[kCurrentProcess];
}

}  // namespace win32

extern "C" {

// coredll's own calls.
BOOL WINAPI PostKeybdMessage(HWND window, UINT virtualKey, UINT keyStateFlags, UINT characterCount, UINT* shiftStates,
                             UINT* characters);
void WINAPI SystemIdleTimerReset(void);
BOOL WINAPI EventModify(HANDLE event, DWORD action);
BOOL WINAPI KernelIoControl(DWORD code, void* in, DWORD inSize, void* out, DWORD outSize, DWORD* returned);
FARPROC WINAPI GetProcAddressW(HMODULE module, LPCWSTR name);
BOOL WINAPI DeleteAndRenameFile(LPCWSTR destination, LPCWSTR source);
// The handheld's shell calls have one name each, without the desktop's A and W pair.
BOOL WINAPI Shell_NotifyIcon(DWORD message, win32::CeNotifyIconData* data);
BOOL WINAPI SHGetSpecialFolderPath(HWND owner, LPWSTR path, int folder, BOOL create);
// The directory listing with the handheld's own record: the same functions as the desktop's
// declarations name, taken under names of ours so that the record's type is the handheld's.
HANDLE WINAPI CeFindFirstFile(LPCWSTR pattern, win32::CeFindData* data) __asm__("FindFirstFileW");
BOOL WINAPI CeFindNextFile(HANDLE find, win32::CeFindData* data) __asm__("FindNextFileW");

// aygshell's calls, never imported: looked up by name at run time, so that a handheld without
// aygshell still runs. Declared for their types alone.
BOOL WINAPI SHInitDialog(struct ShellDialogInfoTag* info);
BOOL WINAPI SHCreateMenuBar(win32::ShellMenuBarInfo* info);
HRESULT WINAPI SHGetUIMetrics(int metric, void* buffer, DWORD bufferSize, DWORD* required);

}  // extern "C"

// The same names the desktop's system_calls.h gives its own records and calls, for the backend's
// shared files.
namespace win32 {

using TrayData = CeNotifyIconData;
inline BOOL NotifyTray(DWORD message, TrayData* data) { return ::Shell_NotifyIcon(message, data); }

using FindData = CeFindData;
inline HANDLE FindFirst(const wchar_t* pattern, FindData* data) { return ::CeFindFirstFile(pattern, data); }
inline BOOL FindNext(HANDLE find, FindData* data) { return ::CeFindNextFile(find, data); }

// A program's main window has a caption and the close box; the handheld knows no sizing frame or
// minimise and maximise boxes.
constexpr DWORD kAppFrameStyle = WS_CAPTION | WS_SYSMENU;
constexpr DWORD kNoAnimationExStyle = kExStyleNoAnimation;

// A handheld without aygshell shows no menu bar; the program's commands stay in reach through its
// keys and tray.
inline plat::MenuBar MenuWithoutShell(plat::Window, int) { return plat::MenuBar::None; }

}  // namespace win32
