/*
 * Implements the end-to-end desk and the engine's process control, on top of logging helpers that
 * print each check and keep one failure flag. The desk's window holds an edit box, and Desk::Pump
 * is the loop under every wait: it dispatches messages, records the keys and characters that reach
 * the edit box, and scans for dialogs at most every 50 ms. Dialogs found are answered at once and
 * queued in boxes_, where ExpectBox or EndSession consume them. Engine waits go through the desk's
 * WaitUntil, so the edit box keeps receiving input while the engine is watched. Only the first
 * Fail captures failure.bmp.
 */
#include "tests/e2e/driver/desk.h"

#include <shellapi.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>

namespace e2e {

namespace {

constexpr wchar_t kDeskClass[] = L"TarvinE2EDesk";
constexpr int kEditId = 1;
// 0xBFFF is the highest id RegisterHotKey accepts from an application, which keeps the probe clear
// of low ids.
constexpr int kProbeHotKeyId = 0xBFFF;
// The box scan enumerates every top-level window, so Pump runs it at most once per this period
// rather than after every message.
constexpr double kBoxWatchPeriodMs = 50;

// Set by the first Fail and never cleared, so AnyFailed stays true for the rest of the run.
bool gFailed = false;

// The screen as a 24-bit BMP file in the device folder: what a person would have seen at the
// moment a check failed. The runner turns it into a PNG beside the logs.
void CaptureScreen(const std::wstring& path) {
  // Only the primary screen's size is used, so the capture starts at its top-left corner.
  const int width = GetSystemMetrics(SM_CXSCREEN);
  const int height = GetSystemMetrics(SM_CYSCREEN);
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  // A positive height makes the DIB bottom-up, which is the row order a BMP file stores, so the
  // bits are written out unchanged.
  info.bmiHeader.biHeight = height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 24;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (bitmap != nullptr) {
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, width, height, screen, 0, 0, SRCCOPY);
    SelectObject(memory, old);
    // BMP rows are padded to a multiple of 4 bytes; a width of 1023 gives 3069 bytes of pixels,
    // rounded up to 3072.
    const DWORD stride = (static_cast<DWORD>(width) * 3 + 3) & ~3u;
    BITMAPFILEHEADER header{};
    header.bfType = 0x4D42;  // "BM"
    // The pixels follow the 14-byte file header and the 40-byte info header directly, since a
    // 24-bit image has no palette.
    header.bfOffBits = sizeof header + sizeof info.bmiHeader;
    header.bfSize = header.bfOffBits + stride * static_cast<DWORD>(height);
    // If the file cannot be created, no picture is kept and nothing is reported.
    if (FILE* file = _wfopen(path.c_str(), L"wb")) {
      std::fwrite(&header, sizeof header, 1, file);
      std::fwrite(&info.bmiHeader, sizeof info.bmiHeader, 1, file);
      std::fwrite(bits, 1, stride * static_cast<DWORD>(height), file);
      std::fclose(file);
    }
    DeleteObject(bitmap);
  }
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
}

void Print(const char* prefix, const char* format, va_list args) {
  std::fputs(prefix, stdout);
  std::vfprintf(stdout, format, args);
  std::fputc('\n', stdout);
  // Flushing each line at once means a line already printed survives if the driver is terminated
  // later.
  std::fflush(stdout);
}

LRESULT CALLBACK DeskProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    // Like any editor, the window hands the keyboard focus back to its edit box whenever it
    // becomes active again (after a message box or a popup that took the foreground).
    case WM_ACTIVATE:
      if (LOWORD(wParam) != WA_INACTIVE) SetFocus(GetDlgItem(window, kEditId));
      return 0;
    case WM_SETFOCUS: SetFocus(GetDlgItem(window, kEditId)); return 0;
    // Close requests are swallowed, so the edit box cannot be destroyed in the middle of a case.
    case WM_CLOSE: return 0;
    default: return DefWindowProcW(window, message, wParam, lParam);
  }
}

std::wstring ClassOf(HWND window) {
  // Names longer than 63 characters are cut off, which is enough for the short class names
  // compared here.
  wchar_t name[64] = {};
  GetClassNameW(window, name, 64);
  return name;
}

std::wstring TextOf(HWND window) {
  // The extra unit is room for the terminator; the string is then cut to the count GetWindowTextW
  // actually copied.
  std::wstring text(static_cast<size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
  text.resize(static_cast<size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
  return text;
}

BOOL CALLBACK CollectBox(HWND window, LPARAM found) {
  // "#32770" is the system dialog class that message boxes use; the scan collects visible dialogs
  // of every process.
  if (IsWindowVisible(window) && ClassOf(window) == L"#32770") {
    reinterpret_cast<std::vector<HWND>*>(found)->push_back(window);
  }
  return TRUE;
}

// The visible push button that Enter would choose: the one styled as the default. Message boxes
// mark it so; the dialog's default id may still name a button the box hides.
BOOL CALLBACK FindDefaultButton(HWND child, LPARAM found) {
  if (ClassOf(child) == L"Button" && IsWindowVisible(child) &&
      (GetWindowLongW(child, GWL_STYLE) & BS_TYPEMASK) == BS_DEFPUSHBUTTON) {
    *reinterpret_cast<int*>(found) = GetDlgCtrlID(child);
    return FALSE;
  }
  return TRUE;
}

BOOL CALLBACK CollectStaticText(HWND child, LPARAM text) {
  if (ClassOf(child) == L"Static") {
    const std::wstring part = TextOf(child);
    auto& all = *reinterpret_cast<std::wstring*>(text);
    // Static texts are joined with "|", and empty ones are skipped.
    if (!part.empty()) all += all.empty() ? part : L"|" + part;
  }
  return TRUE;
}

}  // namespace

double NowMs() {
  // The counter frequency is fixed while the system runs, so it is read once on the first call.
  static LARGE_INTEGER frequency = [] {
    LARGE_INTEGER f;
    QueryPerformanceFrequency(&f);
    return f;
  }();
  LARGE_INTEGER now;
  QueryPerformanceCounter(&now);
  return 1000.0 * static_cast<double>(now.QuadPart) / static_cast<double>(frequency.QuadPart);
}

std::string Utf8(const std::wstring& text) {
  // Returns early because a zero-length conversion cannot size the output.
  if (text.empty()) return {};
  const int size =
      WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), size, nullptr, nullptr);
  return out;
}

std::string Shown(const std::wstring& text) {
  std::string out = "\"";
  for (wchar_t c : text) {
    if (c == L'\n') out += "\\n";
    else if (c == L'\r') out += "\\r";
    else if (c < 0x20) out += "?";
    else out += Utf8(std::wstring(1, c));
  }
  out += "\"";
  // The code units tell look-alike letters apart (Latin A, Cyrillic А, Greek Α); a long text of
  // plain ASCII needs none.
  const bool plain = std::all_of(text.begin(), text.end(), [](wchar_t c) { return c < 0x80; });
  if (plain || text.size() > 16) return out;
  out += " [";
  char unit[8];
  for (size_t i = 0; i < text.size(); ++i) {
    std::snprintf(unit, sizeof unit, i == 0 ? "%04X" : " %04X", static_cast<unsigned>(text[i]));
    out += unit;
  }
  return out + "]";
}

std::wstring ProgramFolder() {
  wchar_t path[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring folder = path;
  // The trailing backslash is kept; a path without one gives npos + 1, which is 0, and so an empty
  // folder.
  return folder.substr(0, folder.find_last_of(L'\\') + 1);
}

std::string ReadFileBytes(const std::wstring& path) {
  std::string bytes;
  if (FILE* file = _wfopen(path.c_str(), L"rb")) {
    char buffer[65536];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) bytes.append(buffer, got);
    std::fclose(file);
  }
  return bytes;
}

bool FileThere(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

void Pass(const char* format, ...) {
  va_list args;
  va_start(args, format);
  Print("ok: ", format, args);
  va_end(args);
}

void Fail(const char* format, ...) {
  va_list args;
  va_start(args, format);
  Print("FAIL: ", format, args);
  va_end(args);
  // Only the first failure takes the picture, so it shows the screen when things first went wrong
  // rather than later consequences.
  if (!gFailed) CaptureScreen(ProgramFolder() + L"failure.bmp");
  gFailed = true;
}

void Note(const char* format, ...) {
  va_list args;
  va_start(args, format);
  Print("", format, args);
  va_end(args);
}

bool AnyFailed() { return gFailed; }

void SaveScreen(const wchar_t* name) { CaptureScreen(ProgramFolder() + L"screen-" + name + L".bmp"); }

void Check(bool ok, const std::string& what) {
  if (ok) {
    Pass("%s", what.c_str());
  } else {
    Fail("%s", what.c_str());
  }
}

// ---- the desk ----------------------------------------------------------------------------------

bool Desk::Open() {
  HINSTANCE instance = GetModuleHandleW(nullptr);
  WNDCLASSW windowClass{};
  windowClass.lpfnWndProc = DeskProc;
  windowClass.hInstance = instance;
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  windowClass.lpszClassName = kDeskClass;
  // The result is not checked, because a class registered earlier in the process still serves the
  // CreateWindowExW below.
  RegisterClassW(&windowClass);
  main_ = CreateWindowExW(0, kDeskClass, L"Tarvin end-to-end desk", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 40, 520, 120,
                          nullptr, nullptr, instance, nullptr);
  if (main_ == nullptr) return false;
  edit_ = CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", L"", WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, 10, 10, 480, 28,
                          main_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(kEditId)), instance, nullptr);
  if (edit_ == nullptr) return false;
  // A limit of 0 raises the edit box's text limit to its maximum, so long latency runs are not cut
  // off.
  SendMessageW(edit_, EM_SETLIMITTEXT, 0, 0);
  // The desk keeps an icon of its own in the tray, as a device's tray always has some. Without a
  // window manager Wine's tray stalls for two seconds whenever its last icon goes, which would
  // hold up an engine that replaces its icon on every switch.
  NOTIFYICONDATAW icon{};
  icon.cbSize = sizeof icon;
  icon.hWnd = main_;
  icon.uID = 1;
  icon.uFlags = NIF_ICON | NIF_TIP;
  icon.hIcon = LoadIconW(nullptr, IDI_APPLICATION);
  lstrcpynW(icon.szTip, L"end-to-end desk", 64);
  Shell_NotifyIconW(NIM_ADD, &icon);
  // Wine brings its modifier state into line with the X keyboard's whenever one of its windows
  // appears under the pointer, and the X keyboard never saw our injected Shift: a dialog that opens
  // beneath the pointer between our Shift and A turns Shift+A into A. Dialogs open centred, where
  // the X server starts its pointer, so the pointer waits in the top-right corner instead.
  SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 1, 0);
  Focus();
  Pump(100);
  return true;
}

bool Desk::Focus() {
  SetForegroundWindow(main_);
  SetFocus(edit_);
  // Waits up to kPatience, pumping, because SetForegroundWindow and SetFocus take effect through
  // messages.
  if (WaitUntil([this] { return HasFocus(); })) return true;
  Fail("the driver's edit box cannot get the keyboard focus");
  return false;
}

bool Desk::HasFocus() const { return GetForegroundWindow() == main_ && GetFocus() == edit_; }

void Desk::Record(const MSG& message) {
  if (message.hwnd != edit_) return;
  if (message.message == WM_KEYDOWN || message.message == WM_SYSKEYDOWN) {
    // GetKeyState reports the modifier state as of the message just retrieved, which is the state
    // when this key reached the edit box.
    keys_.push_back({static_cast<uint8_t>(message.wParam), GetKeyState(VK_SHIFT) < 0, GetKeyState(VK_CONTROL) < 0,
                     GetKeyState(VK_MENU) < 0});
  } else if (message.message == WM_CHAR) {
    // The time is taken when the pump retrieves the character, so measured latency includes up to
    // one pump wait of about 10 ms.
    chars_.push_back({static_cast<wchar_t>(message.wParam), NowMs()});
  }
}

void Desk::Pump(DWORD ms) {
  const double end = NowMs() + ms;
  for (;;) {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      Record(message);
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
    // The scan also runs when no message arrives, because a dialog from another process sends
    // nothing to this thread.
    if (NowMs() - lastBoxWatch_ >= kBoxWatchPeriodMs) WatchBoxes();
    const double left = end - NowMs();
    if (left <= 0) return;
    // Sleeps at most about 11 ms or until input arrives; the +1 keeps a remainder under 1 ms from
    // truncating to 0 and spinning.
    MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(std::min(left, 10.0)) + 1, QS_ALLINPUT);
  }
}

bool Desk::WaitUntil(const std::function<bool()>& done, DWORD timeoutMs) {
  const double end = NowMs() + timeoutMs;
  for (;;) {
    // The condition is tested before any pumping, so a wait that is already satisfied returns
    // without handling messages.
    if (done()) return true;
    if (NowMs() >= end) return false;
    Pump(10);
  }
}

// Whatever box appears is answered at once, as the user would, so that nobody stays blocked; the
// case then decides whether it expected it.
void Desk::WatchBoxes() {
  lastBoxWatch_ = NowMs();
  // Handles of closed boxes are dropped, so a new window that reuses a handle is not taken as
  // already answered.
  std::erase_if(answered_, [](HWND window) { return !IsWindow(window); });
  std::vector<HWND> found;
  EnumWindows(CollectBox, reinterpret_cast<LPARAM>(&found));
  for (HWND box : found) {
    if (std::find(answered_.begin(), answered_.end(), box) != answered_.end()) continue;
    SeenBox seen{TextOf(box), {}, box, 0};
    // Left-alone dialogs are skipped on every scan and never reach boxes_, so EndSession does not
    // count them.
    if (std::find(leftAlone_.begin(), leftAlone_.end(), seen.title) != leftAlone_.end()) continue;
    EnumChildWindows(box, CollectStaticText, reinterpret_cast<LPARAM>(&seen.text));
    EnumChildWindows(box, FindDefaultButton, reinterpret_cast<LPARAM>(&seen.defaultButton));
    Note("message box \"%s\": %s", Utf8(seen.title).c_str(), Shown(seen.text).c_str());
    boxes_.push_back(seen);
    answered_.push_back(box);
    // OK is the default; a queued answer for this title is used first and removed. With IDNO then
    // IDYES queued, the first box gets No and the second gets Yes.
    int button = IDOK;
    const auto answer =
        std::find_if(answers_.begin(), answers_.end(), [&](const auto& a) { return a.first == seen.title; });
    if (answer != answers_.end()) {
      button = answer->second;
      answers_.erase(answer);
    }
    // Posting the button's id as a command acts as a click without waiting on the other process's
    // dialog.
    PostMessageW(box, WM_COMMAND, static_cast<WPARAM>(button), 0);
  }
}

void Desk::Press(ScanWord word) {
  std::vector<INPUT> inputs;
  auto key = [&inputs](uint8_t vk, bool up) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = vk;
    input.ki.wScan = static_cast<WORD>(MapVirtualKeyW(vk, MAPVK_VK_TO_VSC));
    input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    inputs.push_back(input);
  };
  // Modifiers go down in the order Ctrl, Alt, Shift, Win and come up in reverse. For 0x0141, the
  // sequence is Shift down, A down, A up, Shift up.
  const uint8_t code = static_cast<uint8_t>(word & 0xFF);
  if (word & 0x0200) key(VK_CONTROL, false);
  if (word & 0x0400) key(VK_MENU, false);
  if (word & 0x0100) key(VK_SHIFT, false);
  if (word & 0x0800) key(VK_LWIN, false);
  key(code, false);
  key(code, true);
  if (word & 0x0800) key(VK_LWIN, true);
  if (word & 0x0100) key(VK_SHIFT, true);
  if (word & 0x0400) key(VK_MENU, true);
  if (word & 0x0200) key(VK_CONTROL, true);
  // One SendInput call inserts the events in sequence without other input between them, so a
  // modifier cannot leak onto another key.
  SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

void Desk::PressAll(const std::vector<ScanWord>& words, DWORD gapMs) {
  for (size_t i = 0; i < words.size(); ++i) {
    // The gap is pumped before every press after the first, so the edit box handles each key
    // before the next one is injected.
    if (i > 0) Pump(gapMs);
    Press(words[i]);
  }
}

std::wstring Desk::Text() const { return TextOf(edit_); }

bool Desk::ExpectText(const std::wstring& expected, const char* what) {
  // The wait's result is ignored; the verdict comes from the text read after the settle period.
  WaitUntil([&] { return Text() == expected; });
  // Watching for kSettle longer catches a character that arrives late or a second time.
  Pump(kSettle);
  const std::wstring seen = Text();
  if (seen != expected) {
    Fail("%s: the edit box holds %s, expected %s", what, Shown(seen).c_str(), Shown(expected).c_str());
    return false;
  }
  Pass("%s: %s", what, Shown(seen).c_str());
  return true;
}

bool Desk::HotKeyFree(ScanWord word) {
  UINT modifiers = 0;
  if (word & 0x0100) modifiers |= MOD_SHIFT;
  if (word & 0x0200) modifiers |= MOD_CONTROL;
  if (word & 0x0400) modifiers |= MOD_ALT;
  if (word & 0x0800) modifiers |= MOD_WIN;
  // Registration fails when another window holds the combination; when it succeeds, the hot key is
  // released at once.
  if (!RegisterHotKey(main_, kProbeHotKeyId, modifiers, word & 0xFF)) return false;
  UnregisterHotKey(main_, kProbeHotKeyId);
  return true;
}

bool Desk::ExpectBox(const std::wstring& title, const std::wstring& text) {
  // Waits for any box at all; the oldest one is then compared against the expected title and text.
  WaitUntil([&] { return !boxes_.empty(); });
  if (boxes_.empty()) {
    Fail("no message box \"%s\" %s appeared", Utf8(title).c_str(), Shown(text).c_str());
    return false;
  }
  const SeenBox seen = boxes_.front();
  boxes_.erase(boxes_.begin());
  if (seen.title != title || seen.text != text) {
    Fail("message box \"%s\" %s, expected \"%s\" %s", Utf8(seen.title).c_str(), Shown(seen.text).c_str(),
         Utf8(title).c_str(), Shown(text).c_str());
    return false;
  }
  Pass("message box \"%s\" %s", Utf8(seen.title).c_str(), Shown(seen.text).c_str());
  // The box was answered when it was seen, so here the code only waits for it to go away.
  if (!WaitUntil([&] { return !IsWindow(seen.window); })) {
    Fail("the message box did not close when answered");
    return false;
  }
  return true;
}

// ---- the engine --------------------------------------------------------------------------------

bool StartProgram(const std::wstring& name, PROCESS_INFORMATION* process) {
  const std::wstring folder = ProgramFolder();
  const std::wstring path = folder + name;
  // The quoted path becomes the first word of the command line, which keeps a folder with spaces
  // in one piece.
  std::wstring commandLine = L"\"" + path + L"\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  // Handles are not inherited, and the program starts in the device folder.
  return CreateProcessW(path.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(), &startup,
                        process) != 0;
}

// Only the handles are closed; a process still running is left to Stop.
Engine::~Engine() {
  if (process_.hProcess != nullptr) CloseHandle(process_.hProcess);
  if (process_.hThread != nullptr) CloseHandle(process_.hThread);
}

bool Engine::Start() {
  if (!StartProgram(L"Tarvin.exe", &process_)) {
    Fail("Tarvin.exe did not start (error %lu)", GetLastError());
    return false;
  }
  return true;
}

bool Engine::Running() const {
  // A zero-time wait that times out means the process has not ended yet.
  return process_.hProcess != nullptr && WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT;
}

// Looked up by class and title on each call, so it follows a window that is recreated.
HWND Engine::Window() const { return FindWindowW(Wide(kEngineClass), Wide(kEngineTitle)); }

bool Engine::WaitWindow() {
  if (desk_.WaitUntil([this] { return Window() != nullptr; })) return true;
  Fail("the engine's window \"%s\"/\"%s\" did not appear", Utf8(Wide(kEngineClass)).c_str(),
       Utf8(Wide(kEngineTitle)).c_str());
  return false;
}

bool Engine::Post(UINT message, WPARAM wParam, LPARAM lParam) {
  HWND window = Window();
  if (window == nullptr || !PostMessageW(window, message, wParam, lParam)) {
    Fail("could not post message %u to the engine's window", message);
    return false;
  }
  return true;
}

bool Engine::WaitExit(DWORD timeoutMs, DWORD* exitCode) {
  if (!desk_.WaitUntil([this] { return !Running(); }, timeoutMs)) return false;
  GetExitCodeProcess(process_.hProcess, exitCode);
  // Recording the end tells Stop that the case already accounted for it.
  awaitedEnd_ = true;
  return true;
}

void Engine::Stop() {
  // There is nothing to do when no process was started or its end was already seen.
  if (process_.hProcess == nullptr || awaitedEnd_) return;
  if (!Running()) {
    DWORD code = 0;
    GetExitCodeProcess(process_.hProcess, &code);
    Fail("the engine ended by itself before the case was over (exit code %lu, 0x%08lX)", code, code);
    return;
  }
  DWORD code = 0;
  // The engine gets kPatience to end after WM_QUIT; the exit code read here is not checked.
  if (Post(WM_QUIT, 3) && WaitExit(kPatience, &code)) return;
  Fail("the engine did not end on WM_QUIT; terminated");
  // Exit code 99 marks a terminated process, and the wait lets it finish before the next case.
  TerminateProcess(process_.hProcess, 99);
  WaitForSingleObject(process_.hProcess, kPatience);
}

long Engine::StartAgain() {
  PROCESS_INFORMATION second{};
  if (!StartProgram(L"Tarvin.exe", &second)) {
    Fail("the second Tarvin.exe did not start (error %lu)", GetLastError());
    return -1;
  }
  long result = -1;
  // The second instance is expected to end by itself within kPatience.
  if (desk_.WaitUntil([&] { return WaitForSingleObject(second.hProcess, 0) == WAIT_OBJECT_0; })) {
    DWORD code = 0;
    GetExitCodeProcess(second.hProcess, &code);
    result = static_cast<long>(code);
  } else {
    Fail("the second Tarvin.exe did not end; terminated");
    TerminateProcess(second.hProcess, 99);
  }
  // Both handles are closed on either path, because no object owns them.
  CloseHandle(second.hProcess);
  CloseHandle(second.hThread);
  return result;
}

bool Engine::HintVisible() const {
  HWND window = Window();
  // The hint is the engine's window itself: shown while the hint is up, hidden otherwise.
  return window != nullptr && IsWindowVisible(window);
}

bool Engine::WaitHintShownAndGone() {
  if (!desk_.WaitUntil([this] { return HintVisible(); })) {
    Fail("the popup hint did not show");
    return false;
  }
  if (!desk_.WaitUntil([this] { return !HintVisible(); })) {
    Fail("the popup hint did not go away");
    return false;
  }
  return true;
}

// The shell accepts a change only to an icon it has; a change of nothing leaves the icon as it is.
bool Engine::TrayIconPresent() const {
  HWND window = Window();
  if (window == nullptr) return false;
  NOTIFYICONDATAW data{};
  data.cbSize = sizeof data;
  data.hWnd = window;
  data.uID = kTrayIconId;
  data.uFlags = 0;
  return Shell_NotifyIconW(NIM_MODIFY, &data) != 0;
}

void EndSession(Desk& desk, Engine& engine) {
  // The engine stops first, and the settle period then catches boxes raised during shutdown; every
  // box no case consumed is a failure.
  engine.Stop();
  desk.Pump(kSettle);
  for (const SeenBox& box : desk.Boxes()) {
    Fail("unexpected message box \"%s\" %s", Utf8(box.title).c_str(), Shown(box.text).c_str());
  }
}

}  // namespace e2e
