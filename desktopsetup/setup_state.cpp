// The Windows services of the installer's steps, in their ANSI forms, and its state.
#include "desktopsetup/setup_state.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include "desktopsetup/setup_paths.h"
#include "platform/win32/code_page.h"

TLngTable LngTable;
std::string SyncDir;
std::string FailReason;

namespace {

constexpr char kLanguageResource[] = "TarvinSetup_LNG";

// Through the device programs' conversions, so that a character the code page lacks becomes '?'
// here too rather than a look-alike.
std::string ToAnsi(std::u16string_view text) {
  if (text.empty()) return {};
  const auto* wide = reinterpret_cast<const wchar_t*>(text.data());
  const int units = static_cast<int>(text.size());
  const int size = win32::WideToCodePageBytes(CP_THREAD_ACP, wide, units, nullptr, 0);
  std::string out(static_cast<size_t>(size > 0 ? size : 0), '\0');
  if (size > 0 && win32::WideToCodePageBytes(CP_THREAD_ACP, wide, units, out.data(), size) != size) return {};
  return out;
}

std::u16string ToWide(std::string_view text) {
  if (text.empty()) return {};
  const int bytes = static_cast<int>(text.size());
  const int size = win32::CodePageToWideUnits(CP_THREAD_ACP, text.data(), bytes, nullptr, 0);
  std::u16string out(static_cast<size_t>(size > 0 ? size : 0), u'\0');
  auto* wide = reinterpret_cast<wchar_t*>(out.data());
  if (size > 0 && win32::CodePageToWideUnits(CP_THREAD_ACP, text.data(), bytes, wide, size) != size) return {};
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

// The value may change between asking for its size and reading it: a value that grew is asked again.
RegistryValue ReadRegValue(const std::string& keyPath, const std::string& valueName) {
  RegistryValue value;
  HKEY key = nullptr;
  if (::RegOpenKeyExA(HKEY_LOCAL_MACHINE, keyPath.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return value;
  DWORD type = 0;
  DWORD size = 0;
  LONG status = ::RegQueryValueExA(key, valueName.c_str(), nullptr, &type, nullptr, &size);
  for (int attempt = 0; attempt < 4 && status == ERROR_SUCCESS; ++attempt) {
    std::string data(size, '\0');
    DWORD got = size;
    status = ::RegQueryValueExA(key, valueName.c_str(), nullptr, &type,
                                data.empty() ? nullptr : reinterpret_cast<BYTE*>(data.data()), &got);
    if (status == ERROR_MORE_DATA) {
      size = got;
      status = ERROR_SUCCESS;
      continue;
    }
    if (status == ERROR_SUCCESS && got <= data.size()) {
      data.resize(got);
      value = RegistryValue{true, type, std::move(data)};
    }
    break;
  }
  ::RegCloseKey(key);
  return value;
}

// The size asked for counts the terminator; a value that grew in between is expanded again.
std::string ExpandEnvironment(const std::string& text) {
  std::string out(text.size() + 1, '\0');
  for (int attempt = 0; attempt < 4; ++attempt) {
    const DWORD needed = ::ExpandEnvironmentStringsA(text.c_str(), out.data(), static_cast<DWORD>(out.size()));
    if (needed == 0) return text;
    if (needed <= out.size()) {
      out.resize(std::char_traits<char>::length(out.c_str()));
      return out;
    }
    out.assign(needed, '\0');
  }
  return text;
}

bool IsFolder(const std::string& path) {
  const DWORD attributes = ::GetFileAttributesA(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// A short write (a full disk) would leave a cut file behind as if it were whole: it fails the
// installation like any other write error, and the cut file goes. A file that could not even be
// created is not this run's and stays as it was.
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
  if (!wrote || !closed) {
    ::DeleteFileA(path.c_str());
    SetupFail(reason);
  }
}
