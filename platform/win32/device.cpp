// The device as a whole over Win32: its kind, what its paths are, the start-up folder and the soft
// reset. On a desktop the platform-type query has no answer, the start-up folder is the user's own
// and takes shell links, and there is no soft reset.
#include <cwchar>

#include "platform/win32/internal.h"
#include "platform/wtext.h"
// After <windows.h>, which they need.
#include <objbase.h>
#include <shlobj.h>

namespace win32 {

namespace {

constexpr UINT kGetPlatformType = 257;  // SPI_GETPLATFORMTYPE, the handheld's own query

// The handheld's reset call, looked up by name: the desktop has none.
using KernelIoControlProc = BOOL(WINAPI*)(DWORD code, void* in, DWORD inSize, void* out, DWORD outSize,
                                          DWORD* returned);
constexpr DWORD kHalReboot = (0x0101u << 16) | (15u << 2);  // IOCTL_HAL_REBOOT

// The path of an entry of the user's start-up folder, for a plain file name only: nothing may land
// outside that folder.
bool StartUpPath(const plat::WChar* name, wchar_t* path, size_t capacity) {
  if (name == nullptr || *name == 0) return false;
  for (const plat::WChar* c = name; *c != 0; ++c) {
    if (*c == u'\\' || *c == u'/' || *c == u':') return false;
  }
  if (wtext::Equal(name, u".") || wtext::Equal(name, u"..")) return false;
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

// The handheld names its kind here; a desktop refuses the query with an error of its own.
PlatformTypeAnswer QueryPlatformType(WChar* name, size_t capacity) {
  if (name == nullptr || capacity < 2) return PlatformTypeAnswer::Failed;
  name[0] = 0;
  const UINT bytes = static_cast<UINT>((capacity > 128 ? 127 : capacity - 1) * sizeof(WChar));
  if (::SystemParametersInfoW(win32::kGetPlatformType, bytes, name, 0)) {
    name[capacity - 1] = 0;
    return PlatformTypeAnswer::Named;
  }
  name[0] = 0;
  return ::GetLastError() == ERROR_ACCESS_DENIED ? PlatformTypeAnswer::AccessDenied : PlatformTypeAnswer::Failed;
}

// Without wildcards: the path names one thing, or nothing.
bool LookUpPath(const WChar* path, PathFacts* facts) {
  if (path == nullptr || facts == nullptr) return false;
  for (const WChar* c = path; *c != 0; ++c) {
    if (*c == u'*' || *c == u'?') return false;
  }
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!::GetFileAttributesExW(W(path), GetFileExInfoStandard, &data)) return false;
  facts->isFolder = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  facts->mountedVolume = (data.dwFileAttributes & FILE_ATTRIBUTE_TEMPORARY) != 0;
  return true;
}

bool StartUpEntryExists(const WChar* name) {
  wchar_t path[MAX_PATH + 64];
  if (!win32::StartUpPath(name, path, sizeof path / sizeof path[0])) return false;
  const DWORD attributes = ::GetFileAttributesW(path);
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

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
