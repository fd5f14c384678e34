// The Windows services of the installer's steps, in their ANSI forms, and its state.
#include "desktopsetup/setup_state.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include "desktopsetup/setup_paths.h"

TLngTable LngTable;
std::string SyncDir;
std::string FailReason;

namespace {

constexpr char kLanguageResource[] = "TarvinSetup_LNG";
constexpr DWORD kRegistryBufferBytes = 250;

std::string ToAnsi(std::u16string_view text) {
  if (text.empty()) return {};
  const auto* wide = reinterpret_cast<const wchar_t*>(text.data());
  const int units = static_cast<int>(text.size());
  const int size = ::WideCharToMultiByte(CP_THREAD_ACP, 0, wide, units, nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<size_t>(size > 0 ? size : 0), '\0');
  if (size > 0) ::WideCharToMultiByte(CP_THREAD_ACP, 0, wide, units, out.data(), size, nullptr, nullptr);
  return out;
}

std::u16string ToWide(std::string_view text) {
  if (text.empty()) return {};
  const int bytes = static_cast<int>(text.size());
  const int size = ::MultiByteToWideChar(CP_THREAD_ACP, 0, text.data(), bytes, nullptr, 0);
  std::u16string out(static_cast<size_t>(size > 0 ? size : 0), u'\0');
  if (size > 0)
    ::MultiByteToWideChar(CP_THREAD_ACP, 0, text.data(), bytes, reinterpret_cast<wchar_t*>(out.data()), size);
  return out;
}

// CharLowerA works on a terminated string in place.
std::string Lower(std::string_view text) {
  std::string out(text);
  if (!out.empty()) ::CharLowerA(out.data());
  return out;
}

// The bytes of one of the program's RT_RCDATA resources; false when it is missing or empty.
bool Resource(const std::string& name, const char** data, DWORD* size) {
  HRSRC found = ::FindResourceA(nullptr, name.c_str(), MAKEINTRESOURCEA(10));
  if (found == nullptr) return false;
  *size = ::SizeofResource(nullptr, found);
  HGLOBAL loaded = ::LoadResource(nullptr, found);
  *data = loaded != nullptr ? static_cast<const char*>(::LockResource(loaded)) : nullptr;
  return *size > 0 && *data != nullptr;
}

}  // namespace

void SetupFail(const std::string& reason) {
  FailReason = reason;
  throw SetupFailure{};
}

const CodePage& AnsiCodePage() {
  static const CodePage codePage{ToAnsi, ToWide, Lower};
  return codePage;
}

std::u16string ReadResWide() {
  const char* data = nullptr;
  DWORD size = 0;
  if (!Resource(kLanguageResource, &data, &size) || size < 2) return {};
  std::u16string text((size - 2) / 2, u'\0');
  for (size_t i = 0; i < text.size(); ++i) {
    const auto low = static_cast<unsigned char>(data[2 + 2 * i]);
    const auto high = static_cast<unsigned char>(data[3 + 2 * i]);
    text[i] = static_cast<char16_t>(low | high << 8);
  }
  return text;
}

void LoadLng(int index) { ::LoadLng(LngTable, AnsiCodePage(), ReadResWide(), index); }

std::string GetLng(const std::string& key) { return ::GetLng(LngTable, AnsiCodePage(), key); }

std::string ReadResText(const std::string& fileName) {
  const char* data = nullptr;
  DWORD size = 0;
  if (!Resource(ResourceNameOf(fileName), &data, &size)) return {};
  return std::string(data, size);
}

// The returned size counts the terminating NUL, where the value has one: trailing NULs are dropped
// rather than a last character of a value stored without one.
void ReadRegStr(const std::string& keyPath, const std::string& valueName, std::string& result) {
  HKEY key = nullptr;
  if (::RegOpenKeyExA(HKEY_LOCAL_MACHINE, keyPath.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return;
  char buffer[kRegistryBufferBytes];
  DWORD size = kRegistryBufferBytes;
  if (::RegQueryValueExA(key, valueName.c_str(), nullptr, nullptr, reinterpret_cast<BYTE*>(buffer), &size) ==
          ERROR_SUCCESS &&
      size <= kRegistryBufferBytes) {
    result.assign(buffer, size);
    while (!result.empty() && result.back() == '\0') result.pop_back();
  } else {
    result.clear();
  }
  ::RegCloseKey(key);
}

// A short write would leave a cut file behind as if it were whole, so it fails the installation
// like any other write error.
void ExtractRes(const std::string& fileName) {
  const std::string path = TargetFolder(SyncDir) + fileName;
  const std::string reason = GetLng("ExtractError") + " " + path;
  ::DeleteFileA(path.c_str());
  const char* data = nullptr;
  DWORD size = 0;
  if (!Resource(ResourceNameOf(fileName), &data, &size)) SetupFail(reason);
  HANDLE file = ::CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) SetupFail(reason);
  DWORD written = 0;
  const bool wrote = ::WriteFile(file, data, size, &written, nullptr) != 0 && written == size;
  const bool closed = ::CloseHandle(file) != 0;
  if (!wrote || !closed) SetupFail(reason);
}
