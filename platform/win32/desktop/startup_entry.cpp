// The desktop's start-up folder and its want of a soft reset. The start-up folder is the user's
// own and takes shell links.
#include <cwchar>

#include "platform/win32/internal.h"
#include "platform/wtext.h"
// After <windows.h>, which they need.
#include <objbase.h>
#include <shlobj.h>

namespace win32 {

namespace {

// The handheld's reset call, looked up by name: the desktop has none.
using KernelIoControlProc = BOOL(WINAPI*)(DWORD code, void* in, DWORD inSize, void* out, DWORD outSize,
                                          DWORD* returned);
constexpr DWORD kHalReboot = (0x0101u << 16) | (15u << 2);  // IOCTL_HAL_REBOOT

// The path of an entry of the user's start-up folder, for a plain file name only: nothing may land
// outside that folder.
bool StartUpPath(const plat::WChar* name, wchar_t* path, size_t capacity) {
  if (!IsPlainFileName(name)) return false;
  wchar_t folder[MAX_PATH];
  if (FAILED(::SHGetFolderPathW(nullptr, CSIDL_STARTUP | CSIDL_FLAG_CREATE, nullptr, SHGFP_TYPE_CURRENT, folder))) {
    return false;
  }
  auto* out = reinterpret_cast<plat::WChar*>(path);
  return wtext::Copy(out, capacity, reinterpret_cast<const plat::WChar*>(folder)) &&
         wtext::Append(out, capacity, u"\\") && wtext::Append(out, capacity, name);
}

// COM for the shell link, on a thread that may or may not have it already.
struct ComScope {
  HRESULT started = ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  ~ComScope() {
    if (SUCCEEDED(started)) ::CoUninitialize();
  }
};

bool SaveShellLink(const wchar_t* path, const wchar_t* target) {
  ComScope com;
  IShellLinkW* link = nullptr;
  if (FAILED(::CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                reinterpret_cast<void**>(&link)))) {
    return false;
  }
  bool saved = false;
  // The engine looks for its files beside itself, so it may start in any folder; its own is the
  // one a user would expect.
  wchar_t folder[MAX_PATH];
  const size_t length = std::wcslen(target);
  if (length < MAX_PATH) {
    std::wcscpy(folder, target);
    wchar_t* slash = std::wcsrchr(folder, L'\\');
    if (slash != nullptr) *slash = 0;
  } else {
    folder[0] = 0;
  }
  IPersistFile* file = nullptr;
  if (SUCCEEDED(link->SetPath(target)) && SUCCEEDED(link->SetWorkingDirectory(folder)) &&
      SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file)))) {
    saved = SUCCEEDED(file->Save(path, TRUE));
    file->Release();
  }
  link->Release();
  return saved;
}

}  // namespace

}  // namespace win32

namespace plat {

using win32::W;

bool StartUpEntryExists(const WChar* name) {
  wchar_t path[MAX_PATH + 64];
  if (!win32::StartUpPath(name, path, sizeof path / sizeof path[0])) return false;
  const DWORD attributes = ::GetFileAttributesW(path);
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

// A shell link takes its target as it is: the one-line file's limits do not bind here.
bool StartUpEntryIsLine() { return false; }

// The desktop's start-up folder starts shell links, not the device's one-line files: the entry is
// a link to `target`.
bool WriteStartUpEntry(const WChar* name, const uint8_t*, size_t, const WChar* target) {
  wchar_t path[MAX_PATH + 64];
  if (target == nullptr || !win32::StartUpPath(name, path, sizeof path / sizeof path[0])) return false;
  return win32::SaveShellLink(path, W(target));
}

bool RemoveStartUpEntry(const WChar* name) {
  wchar_t path[MAX_PATH + 64];
  if (!win32::StartUpPath(name, path, sizeof path / sizeof path[0])) return false;
  if (::DeleteFileW(path)) return true;
  const DWORD why = ::GetLastError();
  return why == ERROR_FILE_NOT_FOUND || why == ERROR_PATH_NOT_FOUND;
}

bool RestartDevice() {
  HMODULE core = win32::LoadSystemLibrary(L"coredll.dll");
  if (core == nullptr) return false;
  auto control =
      reinterpret_cast<win32::KernelIoControlProc>(reinterpret_cast<void*>(::GetProcAddress(core, "KernelIoControl")));
  if (control != nullptr) control(win32::kHalReboot, nullptr, 0, nullptr, 0, nullptr);
  ::FreeLibrary(core);
  return false;
}

}  // namespace plat
