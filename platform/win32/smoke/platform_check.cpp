// Checks of the Win32 backend that need a real Windows (Wine will do): buffer bounds of the text
// and path calls, files, processes with their command lines, window procedures by class with each
// window's context, child windows, window traits, exact window lookup, menus, hot keys, named
// events, a library that links the backend, dialog controls and the device calls. smoke.sh runs it; it prints each
// failure and returns how many there were.
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <string>

#include "platform/win32/internal.h"
// After <windows.h>, which they need.
#include <commctrl.h>
#include <shlobj.h>

#include "platform/win32/smoke/check_library.h"
#include "platform/wtext.h"

namespace {

// The count of failed checks: ProgramMain returns it, so 0 means every check held, and each
// failure adds exactly one.
int gFailures = 0;

// A failed check prints its label and the run goes on, so one failure does not hide the ones after
// it.
void Check(bool ok, const char* what) {
  if (!ok) {
    std::printf("FAILED: %s\n", what);
    ++gFailures;
  }
}

// Copies a terminated UTF-16 buffer up to its first zero unit, so == compares the text and not the
// pointers.
std::u16string Str(const plat::WChar* s) { return s; }

void CheckText() {
  struct Case {
    const char* source;
    size_t capacity;
    bool ok;
    const char16_t* wide;
  };
  // Capacity counts units including the terminator: "abc" needs 4. With 3 the conversion must fail
  // and still leave an empty string, never the cut "ab".
  const Case toWide[] = {
      {"abc", 4, true, u"abc"},
      {"abc", 3, false, u""},  // no room for the terminator
      {"", 1, true, u""},
  };
  for (const Case& c : toWide) {
    plat::WChar buffer[8];
    // Every unit starts as '#', so a unit written past the capacity shows up: buffer[c.capacity]
    // must still be '#' after the call, in the failing case as in the others.
    for (auto& u : buffer) u = u'#';
    Check(plat::AnsiToWide(c.source, buffer, c.capacity) == c.ok && Str(buffer) == c.wide && buffer[c.capacity] == u'#',
          c.source);
  }

  char narrow[8];
  std::memset(narrow, '#', sizeof narrow);
  // "abc" and its terminator fill the 4 bytes exactly.
  Check(plat::WideToAnsi(u"abc", narrow, 4) && std::strcmp(narrow, "abc") == 0, "WideToAnsi fits");
  std::memset(narrow, '#', sizeof narrow);
  // "abcd" needs 5 bytes with its terminator. The refusal empties the buffer rather than keeping a
  // prefix, and narrow[4], outside the 4 bytes given, stays '#'.
  Check(!plat::WideToAnsi(u"abcd", narrow, 4) && narrow[0] == 0 && narrow[4] == '#', "WideToAnsi refuses whole");
  // A character the code page lacks is its default character, never a look-alike letter.
  if (::GetACP() == 1252) {
    // Only run where the system code page is 1252: its two characters that code page lacks come
    // out as one '?' each, in a buffer of 8.
    Check(plat::WideToAnsi(u"x\u0101\u4E00", narrow, 8) && std::strcmp(narrow, "x??") == 0, "default character");
  }
}

// Every system code page converts, those that refuse the best-fit flag too (UTF-8, GB 18030,
// ISO-2022-JP); the encoding of the Cyrillic letter shows the code page was the one asked for.
void CheckCodePages() {
  // The letter sent through each code page is the same; only the bytes it comes out as, and
  // whether it survives the way back, differ from case to case.
  struct Case {
    UINT codePage;
    const char* bytes;  // prefix the conversion must start with
    const char16_t* back;
  };
  const Case cases[] = {
      {1252, "ab?", u"ab?"},  // 1252 lacks the letter: its default character, never a look-alike
      {65001, "ab\xD0\x96", u"ab\u0416"},
      {54936, "ab\xA7\xA8", u"ab\u0416"},
      {50220, "ab\x1B$B\x27\x28", u"ab\u0416"},
  };
  for (const Case& c : cases) {
    char name[32];
    // The code page's number becomes the label, so a failure tells which one went wrong.
    std::snprintf(name, sizeof name, "code page %u", c.codePage);
    // Wine lacks some of them (54936, 50220 in Wine 8); Windows has them all.
    if (!::IsValidCodePage(c.codePage)) {
      std::printf("skipped: %s is not installed here\n", name);
      continue;
    }
    char narrow[32];
    std::memset(narrow, '#', sizeof narrow);
    const bool out = win32::WideToCodePage(c.codePage, u"ab\u0416", narrow, sizeof narrow);
    // Only the expected prefix is compared, so any bytes a code page writes after the letter are
    // not checked.
    Check(out && std::strncmp(narrow, c.bytes, std::strlen(c.bytes)) == 0, name);
    plat::WChar wide[32];
    // The round trip must give back the expected text: for 1252 that is "ab?", since the letter
    // was already lost on the way out.
    Check(out && win32::CodePageToWide(c.codePage, narrow, wide, 32) && Str(wide) == c.back, name);
    // Too small a buffer is refused whole in these code pages too.
    std::memset(narrow, '#', sizeof narrow);
    // A capacity of 3 cannot hold "ab", at least one byte for the letter and the terminator, so
    // every code page here must refuse, empty the buffer and leave narrow[3] as it was.
    Check(!win32::WideToCodePage(c.codePage, u"ab\u0416", narrow, 3) && narrow[0] == 0 && narrow[3] == '#', name);
  }
}

// The folder name ends in a backslash, so each Format below only appends a file name; "folder.TVL"
// is made a folder on purpose so that it matches the *.TVL pattern.
void CheckFiles() {
  wchar_t tempW[MAX_PATH];
  ::GetTempPathW(MAX_PATH, tempW);
  plat::WChar folder[MAX_PATH];
  win32::CopyOut(folder, MAX_PATH, tempW);
  wtext::Append(folder, MAX_PATH, u"tarvin-check\\");
  ::CreateDirectoryW(win32::W(folder), nullptr);
  plat::WChar a[MAX_PATH], b[MAX_PATH], sub[MAX_PATH], pattern[MAX_PATH];
  wtext::Format(a, MAX_PATH, u"%sone.TVL", folder);
  wtext::Format(b, MAX_PATH, u"%stwo.tmp", folder);
  wtext::Format(sub, MAX_PATH, u"%sfolder.TVL", folder);
  wtext::Format(pattern, MAX_PATH, u"%s*.TVL", folder);
  ::CreateDirectoryW(win32::W(sub), nullptr);

  // The literal carries a terminator: sizeof text - 1 writes its 10 visible bytes without it.
  const uint8_t text[] = "Layout x\r\n";
  Check(plat::WriteFileBytes(b, text, sizeof text - 1), "write");
  // The first move has no target yet; the next one replaces a file that is already there.
  Check(plat::MoveFileOver(b, a) && !plat::FileExists(b) && plat::FileExists(a), "replace");
  Check(plat::WriteFileBytes(b, text, 3) && plat::MoveFileOver(b, a), "replace an existing file");
  uint8_t read[16];
  size_t got = 0;
  // Reading back exactly 3 bytes proves the second move replaced the 10-byte file instead of
  // keeping it.
  Check(plat::ReadFileBytes(a, read, sizeof read, &got) && got == 3 && std::memcmp(read, text, 3) == 0, "read back");
  // With the file at 10 bytes again, a read with capacity 4 returns 4 bytes and succeeds rather
  // than failing on the rest.
  Check(plat::WriteFileBytes(a, text, sizeof text - 1) && plat::ReadFileBytes(a, read, 4, &got) && got == 4,
        "read stops at the capacity");
  Check(!plat::FileExists(sub), "a folder is no file");

  // The folder matches the pattern too, but only files are listed.
  plat::WChar name[64];
  int files = 0;
  // OpenFileList already puts the first name in the buffer, hence a do/while that checks it before
  // asking for the next.
  plat::FileList list = plat::OpenFileList(pattern, name, 64);
  if (list != nullptr) {
    do {
      Check(Str(name) == u"one.TVL", "only the file is listed");
      ++files;
    } while (plat::NextListedFile(list, name, 64));
    plat::CloseFileList(list);
  }
  Check(files == 1, "one file found");
  Check(plat::RemoveFile(a) && !plat::FileExists(a), "delete");
  // Once the file is gone, only the folder matches the pattern, and folders are not listed, so
  // nothing opens.
  Check(plat::OpenFileList(pattern, name, 64) == nullptr, "nothing left to find");
  ::RemoveDirectoryW(win32::W(sub));
  ::RemoveDirectoryW(win32::W(folder));
  // Starting at 1 shows that a failed read sets the count back to 0 rather than leaving it
  // untouched.
  size_t none = 1;
  Check(!plat::ReadFileBytes(a, read, sizeof read, &none) && none == 0, "missing file");

  // A write that cannot be made fails and leaves nothing behind.
  plat::WChar nowhere[MAX_PATH];
  // The path goes through a folder that does not exist, and the check folder itself was removed
  // just above, so the write has nowhere to go.
  wtext::Format(nowhere, MAX_PATH, u"%sno such folder\\Tarvin.cfg", folder);
  Check(!plat::WriteFileBytes(nowhere, text, sizeof text - 1) && !plat::FileExists(nowhere), "a write nowhere fails");
  ::CreateDirectoryW(win32::W(folder), nullptr);
  ::CreateDirectoryW(win32::W(sub), nullptr);
  // The path names an existing folder: the write must fail, no file may appear there, and the
  // folder must still have attributes afterwards.
  Check(!plat::WriteFileBytes(sub, text, sizeof text - 1) && !plat::FileExists(sub) &&
            ::GetFileAttributesW(win32::W(sub)) != INVALID_FILE_ATTRIBUTES,
        "a write over a folder fails and leaves the folder");
  ::RemoveDirectoryW(win32::W(sub));
  ::RemoveDirectoryW(win32::W(folder));
}

void CheckProcesses() {
  plat::WChar path[MAX_PATH];
  // More than 4 units only shows that some path came back at all.
  Check(plat::GetProgramPath(path, MAX_PATH) && wtext::Length(path) > 4, "program path");
  const size_t length = wtext::Length(path);
  plat::WChar small[MAX_PATH];
  // A capacity equal to the length leaves no room for the terminator: the path would fill the
  // buffer, so it is refused and emptied.
  Check(!plat::GetProgramPath(small, length) && small[0] == 0, "a cut program path is refused");
  // One unit more, length + 1, is an exact fit and must give the same path.
  Check(plat::GetProgramPath(small, length + 1) && Str(small) == Str(path), "an exact fit is taken");

  // The child reads its parameters after its own name: the exit code proves both arrived.
  wchar_t systemW[MAX_PATH];
  ::GetSystemDirectoryW(systemW, MAX_PATH);
  plat::WChar cmd[MAX_PATH];
  // cmd.exe from the system folder, so the child is found without any search path.
  win32::CopyOut(cmd, MAX_PATH, systemW);
  wtext::Append(cmd, MAX_PATH, u"\\cmd.exe");
  // "/c exit 7" makes the child end with code 7, which can only come back if the parameters
  // reached it.
  plat::Process child = plat::StartProcess(cmd, u"/c exit 7");
  int code = -1;
  // Up to 20 seconds for the child; the exit code is read only once it has ended.
  Check(child != nullptr && plat::WaitForProcess(child, 20000) == plat::WaitResult::Exited &&
            plat::GetProcessExitCode(child, &code) && code == 7,
        "child exit code");
  // child may be null when the start failed; CloseProcess checks for that itself.
  plat::CloseProcess(child);
  Check(plat::StartProcess(u"C:\\no\\such\\program.exe", nullptr) == nullptr, "missing program");
}

// Answered by the check classes' procedures from wParam, lParam and the window's context.
constexpr uint32_t kSumMessage = 0x8001;

// What a window of the check classes is made with, and what its procedure saw with it.
struct Seen {
  // Added to every sum or product the window answers, so each window's answer shows which context
  // it was given.
  intptr_t addend;
  // Counts of kWmCreate and kWmDestroy seen with this context; each should end at exactly 1.
  int creates;
  int destroys;
};
// Calls of a check procedure without the context that every check window is made with.
int gContextless = 0;

// A call without context is counted and left to the default procedure. With context, kSumMessage
// answers wp + lp + addend, or wp * lp + addend for the product class: 3 and 4 give 107 with
// addend 100 and 12 with addend 0.
intptr_t Answer(void* context, plat::Window w, uint32_t m, uintptr_t wp, intptr_t lp, bool product) {
  auto* seen = static_cast<Seen*>(context);
  if (seen == nullptr) {
    ++gContextless;
    return plat::DefaultWindowProc(w, m, wp, lp);
  }
  if (m == plat::kWmCreate) ++seen->creates;
  if (m == plat::kWmDestroy) ++seen->destroys;
  if (m != kSumMessage) return plat::DefaultWindowProc(w, m, wp, lp);
  const intptr_t a = static_cast<intptr_t>(wp);
  return (product ? a * lp : a + lp) + seen->addend;
}

// The two classes share Answer and differ only in sum or product, so a window served by the wrong
// procedure gives the other number.
intptr_t SumProc(void* c, plat::Window w, uint32_t m, uintptr_t wp, intptr_t lp) {
  return Answer(c, w, m, wp, lp, false);
}
intptr_t ProductProc(void* c, plat::Window w, uint32_t m, uintptr_t wp, intptr_t lp) {
  return Answer(c, w, m, wp, lp, true);
}

// Each window is 10 by 10 and carries seen as its context from its first message on; a parent and
// a control id make it a child.
plat::Window Make(const char16_t* className, const char16_t* title, Seen* seen, uint32_t traits = 0,
                  plat::Window parent = nullptr, int controlId = 0) {
  plat::WindowSpec spec{};
  spec.className = className;
  spec.title = title;
  spec.traits = traits;
  spec.width = 10;
  spec.height = 10;
  spec.parent = parent;
  spec.controlId = controlId;
  spec.context = seen;
  return plat::NewWindow(spec);
}

// The module recorded with the window's class, which tells whose class it is.
HMODULE ModuleOf(plat::Window w) { return reinterpret_cast<HMODULE>(::GetClassLongPtrW(win32::Hwnd(w), GCLP_HMODULE)); }

void CheckWindows() {
  Check(plat::RegisterWindowClass(u"TarvinCheckSum", SumProc), "register");
  Check(plat::RegisterWindowClass(u"TarvinCheckProduct", ProductProc), "register a second class");
  // A second registration under the same name fails, even with another procedure.
  Check(!plat::RegisterWindowClass(u"TarvinCheckSum", ProductProc), "a class is registered once");
  Seen sumSeen{100, 0, 0}, productSeen{0, 0, 0};
  plat::Window sum = Make(u"TarvinCheckSum", u"Check Window", &sumSeen);
  // creates is already 1 when NewWindow returns, so the create message reached the procedure, with
  // its context, while the window was being made.
  Check(sum != nullptr && sumSeen.creates == 1, "kWmCreate reaches the procedure with its context while it is made");
  plat::Window product = Make(u"TarvinCheckProduct", u"Other", &productSeen);
  // 3 + 4 + 100 = 107 from the sum window, 3 * 4 + 0 = 12 from the product window.
  Check(plat::SendToWindow(sum, kSumMessage, 3, 4) == 107 && plat::SendToWindow(product, kSumMessage, 3, 4) == 12,
        "each class has its own procedure, each window its own context");
  Seen secondSeen{1000, 0, 0};
  plat::Window second = Make(u"TarvinCheckSum", u"Second", &secondSeen);
  // 3 + 4 + 1000 = 1007 for the second window, while the first still answers 107.
  Check(plat::SendToWindow(second, kSumMessage, 3, 4) == 1007 && plat::SendToWindow(sum, kSumMessage, 3, 4) == 107,
        "two windows of one class keep their contexts apart");
  Check(plat::PostToWindow(second, kSumMessage, 1, 2), "post");
  plat::Message posted{};
  // The posted 1 and 2 come back as 1 + 2 + 1000 = 1003 only if delivery hands the message to the
  // procedure with the second window's context.
  Check(
      plat::PollMessage(&posted, second, true) && posted.message == kSumMessage && plat::DeliverMessage(posted) == 1003,
      "a delivered message reaches the procedure with its context");
  plat::RemoveWindow(second);
  Check(secondSeen.destroys == 1, "kWmDestroy comes with the context");
  // The program's own module, since these classes were registered from the program itself.
  Check(ModuleOf(sum) == ::GetModuleHandleW(nullptr), "the program's classes are the program's");

  Check(plat::FindWindowByName(u"TarvinCheckSum", u"Check Window") == sum, "exact lookup");
  // The title differs only in case, and the lookup must still miss.
  Check(plat::FindWindowByName(u"TarvinCheckSum", u"check window") == nullptr, "titles compare exactly");
  // Likewise for the class name: only an exact match counts.
  Check(plat::FindWindowByName(u"tarvinchecksum", u"Check Window") == nullptr, "class names compare exactly");

  Check(plat::AddHotKey(sum, 1, plat::kModControl | plat::kModAlt, 0x7B), "hot key");
  // The same modifiers and key are already taken by the first window, so this registration fails.
  Check(!plat::AddHotKey(product, 2, plat::kModControl | plat::kModAlt, 0x7B), "the first registration wins");
  // Once the first window releases the pair, the second window may take it.
  Check(plat::RemoveHotKey(sum, 1) && plat::AddHotKey(product, 2, plat::kModControl | plat::kModAlt, 0x7B),
        "a released pair is free");
  plat::RemoveHotKey(product, 2);

  Check(plat::StartTimer(sum, 5, 1000) && plat::StopTimer(sum, 5), "a window's timer");
  Check(!plat::StartTimer(nullptr, 5, 1000), "no timer without a window");

  plat::RemoveWindow(sum);
  plat::RemoveWindow(product);
  Check(sumSeen.destroys == 1 && productSeen.destroys == 1, "each window is destroyed once");
  // The handle of a removed window no longer names a window, so showing it must fail.
  Check(!plat::SetWindowShown(sum, true), "a removed window cannot be shown");
  Check(plat::UnregisterWindowClass(u"TarvinCheckSum"), "unregister");
  Check(plat::RegisterWindowClass(u"TarvinCheckSum", ProductProc), "register again");
  Seen againSeen{0, 0, 0};
  plat::Window again = Make(u"TarvinCheckSum", u"", &againSeen);
  // The class registered again under ProductProc now answers 3 * 4 + 0 = 12.
  Check(plat::SendToWindow(again, kSumMessage, 3, 4) == 12, "the new procedure serves the class");
  plat::RemoveWindow(again);
  plat::UnregisterWindowClass(u"TarvinCheckSum");
  plat::UnregisterWindowClass(u"TarvinCheckProduct");
  // Every window here was made with a context, so any contextless call would mean a message
  // slipped past the binding.
  Check(gContextless == 0, "no message reaches a procedure without its window's context");
}

void CheckChildren() {
  plat::RegisterWindowClass(u"TarvinCheckSum", SumProc);
  Seen parentSeen{0, 0, 0}, aSeen{10, 0, 0}, bSeen{20, 0, 0}, grandSeen{30, 0, 0};
  plat::Window parent = Make(u"TarvinCheckSum", u"Parent", &parentSeen);
  // a and grand share control id 7 under different parents: lookup by id searches within the given
  // parent, so ChildWindow(parent, 7) finds a, not its grandchild.
  plat::Window a = Make(u"TarvinCheckSum", u"a", &aSeen, plat::kWindowVisible, parent, 7);
  plat::Window b = Make(u"TarvinCheckSum", u"b", &bSeen, 0, parent, 8);
  plat::Window grand = Make(u"TarvinCheckSum", u"grandchild", &grandSeen, 0, a, 7);
  Check(a != nullptr && b != nullptr && grand != nullptr && aSeen.creates == 1 && bSeen.creates == 1,
        "children are made with their contexts");
  Check(plat::ChildWindow(parent, 7) == a && plat::ChildWindow(parent, 8) == b && plat::ChildWindow(a, 7) == grand,
        "a child is found by its control id");
  Check(plat::ChildWindow(parent, 9) == nullptr && plat::ChildWindow(nullptr, 7) == nullptr,
        "no child for an id nobody has");
  // 1 + 1 + 20 = 22: b answers with its own addend, not its parent's.
  Check(plat::SendToWindow(b, kSumMessage, 1, 1) == 22, "a child answers with its own context");
  const LONG_PTR style = ::GetWindowLongPtrW(win32::Hwnd(a), GWL_STYLE);
  Check((style & WS_CHILD) != 0 && (style & WS_POPUP) == 0 && ::GetParent(win32::Hwnd(a)) == win32::Hwnd(parent),
        "a child sits inside its parent");
  // A child of this program is still not a top-level window, so it is not found by name.
  Check(plat::FindWindowByName(u"TarvinCheckSum", u"a") == nullptr, "children are not top-level windows");

  plat::RemoveWindow(parent);
  Check(parentSeen.destroys == 1 && aSeen.destroys == 1 && bSeen.destroys == 1 && grandSeen.destroys == 1,
        "children are destroyed with their parent");
  Check(!::IsWindow(win32::Hwnd(a)) && !::IsWindow(win32::Hwnd(b)) && !::IsWindow(win32::Hwnd(grand)),
        "no child outlives its parent");
  Seen orphanSeen{0, 0, 0};
  // The parent's handle no longer names a window: the child is refused before any create message,
  // so creates stays 0.
  Check(Make(u"TarvinCheckSum", u"orphan", &orphanSeen, 0, parent, 7) == nullptr && orphanSeen.creates == 0,
        "no child inside a removed window");
  // The desktop window belongs to no window of this program, so no child may be placed inside it.
  Check(Make(u"TarvinCheckSum", u"stranger", &orphanSeen, 0, win32::ToWindow(::GetDesktopWindow()), 7) == nullptr,
        "no child inside another program's window");
  plat::UnregisterWindowClass(u"TarvinCheckSum");
}

// The traits come out as the styles the device programs were written with: the engine's window
// (topmost, never activated, no animation, framed) and the splash (topmost, visible).
void CheckTraits() {
  plat::RegisterWindowClass(u"TarvinCheckSum", SumProc);
  struct Case {
    uint32_t traits;
    DWORD style, exStyle;
  };
  // Only these bits are compared, so other style bits the system adds on its own do not matter;
  // within them, each case's expected value must match exactly.
  constexpr DWORD kStyles = WS_POPUP | WS_CHILD | WS_VISIBLE | WS_BORDER | WS_CAPTION;
  constexpr DWORD kExStyles = WS_EX_TOPMOST | WS_EX_NOACTIVATE | 0x04000000;
  const Case cases[] = {
      {plat::kWindowTopmost | plat::kWindowNeverActivated | plat::kWindowNoAnimation | plat::kWindowBorder,
       WS_POPUP | WS_BORDER, WS_EX_TOPMOST | WS_EX_NOACTIVATE},
      {plat::kWindowTopmost | plat::kWindowVisible, WS_POPUP | WS_VISIBLE, WS_EX_TOPMOST},
      {0, WS_POPUP, 0},
  };
  for (const Case& c : cases) {
    Seen seen{0, 0, 0};
    plat::Window w = Make(u"TarvinCheckSum", u"traits", &seen, c.traits);
    const DWORD style = static_cast<DWORD>(::GetWindowLongPtrW(win32::Hwnd(w), GWL_STYLE));
    const DWORD exStyle = static_cast<DWORD>(::GetWindowLongPtrW(win32::Hwnd(w), GWL_EXSTYLE));
    char what[96];
    // The label carries the styles actually found, so a failure prints what came out.
    std::snprintf(what, sizeof what, "traits %#x: style %#lx, extended %#lx", static_cast<unsigned>(c.traits),
                  static_cast<unsigned long>(style), static_cast<unsigned long>(exStyle));
    Check(w != nullptr && (style & kStyles) == c.style && (exStyle & kExStyles) == c.exStyle, what);
    Check(plat::WindowShown(w) == ((c.traits & plat::kWindowVisible) != 0), "visible as made");
    plat::RemoveWindow(w);
  }
  Seen seen{0, 0, 0};
  // The top bit is no trait: the window is refused before its procedure sees any message.
  Check(Make(u"TarvinCheckSum", u"", &seen, 1u << 31) == nullptr && seen.creates == 0, "an unknown trait is refused");

  // A window that is no program of the user's is a tool window with a hidden owner, which keeps it
  // out of the taskbar on Windows and under Wine alike; it is still found as a top-level window.
  plat::Window unlisted = Make(u"TarvinCheckSum", u"unlisted", &seen, plat::kWindowNotListed | plat::kWindowVisible);
  HWND owner = ::GetWindow(win32::Hwnd(unlisted), GW_OWNER);
  Check(unlisted != nullptr && (::GetWindowLongPtrW(win32::Hwnd(unlisted), GWL_EXSTYLE) & WS_EX_TOOLWINDOW) != 0 &&
            owner != nullptr && !::IsWindowVisible(owner),
        "an unlisted window is a tool window with a hidden owner");
  Check(plat::FindWindowByName(u"TarvinCheckSum", u"unlisted") == unlisted, "an unlisted window is found by name");
  plat::RemoveWindow(unlisted);

  // Showing answers whether the window is there, not whether it was visible before.
  plat::Window w = Make(u"TarvinCheckSum", u"shown", &seen, plat::kWindowNeverActivated);
  Check(plat::SetWindowShown(w, true) && plat::WindowShown(w) && plat::SetWindowShown(w, true), "show");
  Check(plat::SetWindowShown(w, false) && !plat::WindowShown(w) && plat::SetWindowShown(w, false), "hide");
  plat::RemoveWindow(w);
  plat::UnregisterWindowClass(u"TarvinCheckSum");
}

// A menu opened at a point has the corner asked for there, and hands back the item chosen. The
// owner's timer plays the user while the menu runs its own loop.
struct MenuPlay {
  plat::MenuAnchor anchor;
  // true plays the keyboard to pick the first item; false ends the menu with nothing chosen.
  bool choose;  // the first item with the keyboard, or else close the menu
  // The menu window's screen rectangle as the timer found it; valid only when found is true.
  RECT seen;
  bool found;
};
constexpr int kMenuX = 300, kMenuY = 200;
constexpr uintptr_t kMenuTimer = 9;

// Runs when the owner's timer fires, while the popup menu's own loop is going. It stops the timer
// so it fires only once, finds the system's popup menu window by its class, records where it is,
// and then picks an item or ends the menu.
intptr_t MenuOwnerProc(void* context, plat::Window w, uint32_t m, uintptr_t wp, intptr_t lp) {
  auto* play = static_cast<MenuPlay*>(context);
  if (m != plat::kWmTimer || wp != kMenuTimer || play == nullptr) return plat::DefaultWindowProc(w, m, wp, lp);
  plat::StopTimer(w, kMenuTimer);
  HWND menu = ::FindWindowW(L"#32768", nullptr);
  play->found = menu != nullptr && ::GetWindowRect(menu, &play->seen);
  // Down then Return go to the owner's queue, which the menu's loop reads; the check below expects
  // the first item, 41, to come back.
  if (play->choose) {
    ::PostMessageW(win32::Hwnd(w), WM_KEYDOWN, VK_DOWN, 0);
    ::PostMessageW(win32::Hwnd(w), WM_KEYDOWN, VK_RETURN, 0);
  } else {
    ::EndMenu();
  }
  return 0;
}

// Should the owner's timer never play (its procedure without its context), the menu still ends.
void CALLBACK CloseStrayMenu(HWND, UINT, UINT_PTR, DWORD) { ::EndMenu(); }

void CheckMenus() {
  plat::RegisterWindowClass(u"TarvinCheckMenuOwner", MenuOwnerProc);
  // A thread timer with no window: after 3 seconds it ends whatever menu is open, so a menu whose
  // owner's timer never fires cannot hang the run.
  const UINT_PTR guard = ::SetTimer(nullptr, 0, 3000, CloseStrayMenu);
  const MenuPlay plays[] = {
      {plat::MenuAnchor::BottomRight, false, {}, false},
      {plat::MenuAnchor::TopLeft, false, {}, false},
      {plat::MenuAnchor::BottomRight, true, {}, false},
  };
  // play is a fresh copy on each pass; its address is the owner's context, and the procedure
  // writes into it before ShowPopupMenu returns.
  for (MenuPlay play : plays) {
    plat::WindowSpec spec{};
    spec.className = u"TarvinCheckMenuOwner";
    spec.context = &play;
    plat::Window owner = plat::NewWindow(spec);
    plat::Menu menu = plat::NewPopupMenu();
    plat::AppendMenuItem(menu, 41, u"First");
    plat::AppendMenuSeparator(menu);
    plat::AppendMenuItem(menu, 42, u"Second");
    // 300 ms later the timer fires inside the menu loop that ShowPopupMenu is about to enter.
    plat::StartTimer(owner, kMenuTimer, 300);
    const uint32_t choice = plat::ShowPopupMenu(menu, play.anchor, kMenuX, kMenuY, owner);
    const bool bottomRight = play.anchor == plat::MenuAnchor::BottomRight;
    // Anchored at its bottom right, the menu's right and bottom edges must fall at (300, 200);
    // anchored at its top left, its left and top edges must.
    const bool placed = bottomRight ? play.seen.right == kMenuX && play.seen.bottom == kMenuY
                                    : play.seen.left == kMenuX && play.seen.top == kMenuY;
    Check(play.found && placed, bottomRight ? "the menu's bottom right corner is at the point"
                                            : "the menu's top left corner is at the point");
    // Choosing gives item 41; a menu ended without a choice gives 0.
    Check(choice == (play.choose ? 41u : 0u), play.choose ? "the item chosen comes back" : "nothing chosen is 0");
    plat::FreeMenu(menu);
    plat::RemoveWindow(owner);
  }
  ::KillTimer(nullptr, guard);
  plat::UnregisterWindowClass(u"TarvinCheckMenuOwner");
}

// A library that links the backend owns its window classes and finds its own resources, not the
// program's.
void CheckLibrary() {
  plat::WChar path[MAX_PATH];
  plat::GetProgramPath(path, MAX_PATH);
  // Cutting after the last backslash keeps the program's folder, where the check library sits
  // beside the program.
  wchar_t* file = std::wcsrchr(win32::W(path), L'\\');
  if (file == nullptr) {
    Check(false, "the program's folder");
    return;
  }
  // Ends the path right after the backslash, so the library's file name can be appended.
  file[1] = 0;
  wtext::Append(path, MAX_PATH, reinterpret_cast<const plat::WChar*>(kLibraryFile));
  HMODULE library = ::LoadLibraryW(win32::W(path));
  Check(library != nullptr, "the check library loads");
  if (library == nullptr) return;
  auto make =
      reinterpret_cast<MakeLibraryWindowProc>(reinterpret_cast<void*>(::GetProcAddress(library, kMakeLibraryWindow)));
  Check(make != nullptr, "the check library's export");
  if (make != nullptr) {
    LibraryReport report{};
    HWND window = make(&report);
    Check(window != nullptr && report.createContext == &report, "the library's window is made with its context");
    Check(report.ownIcon && !report.programPicture, "the library's resources are its own");
    WNDCLASSW info;
    // The window's class belongs to the library's module, is registered under the library, and is
    // not registered under the program.
    Check(window != nullptr && ModuleOf(win32::ToWindow(window)) == library &&
              ::GetClassInfoW(library, win32::W(kLibraryClass), &info) &&
              !::GetClassInfoW(::GetModuleHandleW(nullptr), win32::W(kLibraryClass), &info),
          "the library's class is the library's");
    // The check expects 42 back when the library's window is sent 6 and 7.
    Check(::SendMessageW(window, kLibraryMessage, 6, 7) == 42, "the library's procedure answers");
    plat::RemoveWindow(win32::ToWindow(window));
    // The report must also see the destroy message with the same context.
    Check(report.destroyContext == &report, "the library's window is destroyed with its context");
    ::UnregisterClassW(win32::W(kLibraryClass), library);
  }
  ::FreeLibrary(library);
}

// The choice lists and controls of dialogs, on a plain window of ours: a sorted drop-down list
// really sorts, a list box keeps the order of adding, item data stays with its entry, and a read
// past the entries or no selection answers -1.
void CheckControls() {
  plat::RegisterWindowClass(u"TarvinCheckSum", SumProc);
  Seen parentSeen{0, 0, 0};
  plat::Window parent = Make(u"TarvinCheckSum", u"Controls", &parentSeen);

  // A sorted drop-down list with id 2000 and a plain list box with id 2001, both children of a
  // plain window of ours.
  plat::Window combo = plat::NewChoiceList(parent, 2000, plat::ChoiceListStyle::SortedDropDown, 5, 5, 10, 165);
  plat::Window list = plat::NewChoiceList(parent, 2001, plat::ChoiceListStyle::PlainList, 5, 5, 75, 29);
  Check(combo != nullptr && list != nullptr && plat::ChildWindow(parent, 2000) == combo, "choice lists are children");
  Check(plat::NewChoiceList(win32::ToWindow(::GetDesktopWindow()), 2002, plat::ChoiceListStyle::PlainList, 0, 0, 9,
                            9) == nullptr,
        "no list inside another program's window");
  const char16_t* texts[] = {u"Zulu", u"Alpha", u"<Default layout>", u"Mike", u"alpha two"};
  // AddChoice answers the position where the entry landed, so the item data goes to the right
  // entry even after sorting moved it. Entry i gets data 10 + i: Zulu 10, Alpha 11, <Default
  // layout> 12, Mike 13, alpha two 14.
  for (uintptr_t i = 0; i < 5; ++i) {
    Check(plat::SetChoiceData(combo, plat::AddChoice(combo, texts[i]), 10 + i), "an entry with its item data");
    Check(plat::SetChoiceData(list, plat::AddChoice(list, texts[i]), 10 + i), "a list box entry with its item data");
  }
  // <Default layout>, Alpha, alpha two, Mike, Zulu: case does not count. Where two texts are equal
  // the platform alone decides their order, so no two are.
  const intptr_t sorted[] = {12, 11, 14, 13, 10};
  // Sorted without regard to case: 12, 11, 14, 13, 10. The list box keeps 10 to 14 in the order
  // they were added.
  for (int i = 0; i < 5; ++i) {
    Check(plat::ChoiceData(combo, i) == sorted[i], "the drop-down list shows its entries sorted");
    Check(plat::ChoiceData(list, i) == 10 + i, "the list box keeps the order of adding");
  }
  // Position 5 lies past the five entries and -1 names none: each read answers -1.
  Check(plat::ChoiceData(combo, 5) == -1 && plat::ChoiceData(list, 5) == -1 && plat::ChoiceData(combo, -1) == -1,
        "no entry, no item data");
  Check(plat::SelectedChoice(combo) == -1 && plat::SelectedChoice(list) == -1, "a fresh list selects nothing");
  Check(plat::SelectChoice(combo, 3) && plat::SelectedChoice(combo) == 3 && plat::SelectChoice(list, 4) &&
            plat::SelectedChoice(list) == 4,
        "selecting");
  // A position past the entries is refused and also clears the earlier selection, so the selection
  // reads -1 afterwards.
  Check(!plat::SelectChoice(combo, 9) && plat::SelectedChoice(combo) == -1, "a position past the entries clears");
  Check(!plat::SelectChoice(list, -1) && plat::SelectedChoice(list) == -1, "position -1 clears");
  // A drop width applies only to a drop-down list; the plain list box refuses it.
  Check(plat::SetChoiceDropWidth(combo, 200) && !plat::SetChoiceDropWidth(list, 200), "only a drop-down list drops");
  Check(plat::AddChoice(parent, u"x") == -1 && plat::ChoiceData(parent, 0) == -1 && plat::SelectedChoice(parent) == -1,
        "a window that is no list takes no entries");

  // The spinner's buddy is the list box, as the control itself reports.
  plat::Window spinner = plat::NewSpinner(parent, 2101, list);
  Check(spinner != nullptr &&
            ::SendMessageW(win32::Hwnd(spinner), UDM_GETBUDDY, 0, 0) == reinterpret_cast<LRESULT>(win32::Hwnd(list)),
        "the spinner steps through its buddy");

  // A plain system check box with id 1018, made straight through Win32 to test the backend's calls
  // on a control it did not make.
  HWND check = ::CreateWindowExW(0, L"BUTTON", L"Run", WS_CHILD | BS_AUTOCHECKBOX, 0, 0, 50, 10, win32::Hwnd(parent),
                                 reinterpret_cast<HMENU>(1018), nullptr, nullptr);
  plat::Window box = win32::ToWindow(check);
  Check(!plat::BoxChecked(box) && plat::SetBoxChecked(box, true) && plat::BoxChecked(box) &&
            plat::SetBoxChecked(box, false) && !plat::BoxChecked(box),
        "a check box ticks and clears");
  Check(plat::EnableControl(box, false) && !::IsWindowEnabled(check) && plat::EnableControl(box, true) &&
            ::IsWindowEnabled(check),
        "enabling");
  HWND editWindow = ::CreateWindowExW(0, L"EDIT", L"", WS_CHILD, 0, 0, 50, 10, win32::Hwnd(parent),
                                      reinterpret_cast<HMENU>(1035), nullptr, nullptr);
  plat::Window edit = win32::ToWindow(editWindow);
  plat::WChar text[16];
  Check(plat::SetWindowTitle(edit, u"Hint") && plat::GetWindowTitle(edit, text, 16) && Str(text) == u"Hint",
        "a control's text");
  Check(plat::LimitEditText(edit, 126) && ::SendMessageW(editWindow, EM_GETLIMITTEXT, 0, 0) == 126, "edit limit");
  // A limit of 0 is refused outright rather than passed through to the control.
  Check(!plat::LimitEditText(edit, 0), "a limit of nothing is refused, not read as no limit");
  plat::Rect area{};
  // The combo box was made 10 wide; only the width is fixed here, and the height must simply be
  // positive.
  Check(plat::GetWindowArea(combo, &area) && area.bottom > area.top && area.right - area.left == 10,
        "a control's rectangle");
  plat::RemoveWindow(parent);
  plat::UnregisterWindowClass(u"TarvinCheckSum");
}

// The device calls on a desktop: no platform type, paths by their attributes, the start-up entry
// as a shell link in the user's start-up folder, no soft reset.
void CheckDevice() {
  wchar_t name[128] = {};
  // A raw system query whose outcome is only printed for the log; what counts is the backend's
  // answer below.
  const BOOL named = ::SystemParametersInfoW(257, 254, name, 0);
  std::printf("the platform type query: %s (error %lu)\n", named ? "answered" : "refused", ::GetLastError());
  plat::WChar kind[128];
  Check(plat::QueryPlatformType(kind, 128) == plat::PlatformTypeAnswer::Failed && kind[0] == 0,
        "a desktop names no handheld kind");

  wchar_t tempW[MAX_PATH];
  ::GetTempPathW(MAX_PATH, tempW);
  plat::WChar folder[MAX_PATH], file[MAX_PATH], missing[MAX_PATH];
  win32::CopyOut(folder, MAX_PATH, tempW);
  // No trailing backslash here, so each Format below adds its own "\\".
  wtext::Append(folder, MAX_PATH, u"tarvin-card");
  ::CreateDirectoryW(win32::W(folder), nullptr);
  wtext::Format(file, MAX_PATH, u"%s\\file.txt", folder);
  wtext::Format(missing, MAX_PATH, u"%s\\missing", folder);
  plat::WriteFileBytes(file, reinterpret_cast<const uint8_t*>("x"), 1);
  plat::PathFacts facts{};
  Check(plat::LookUpPath(folder, &facts) && facts.isFolder && !facts.mountedVolume, "a plain folder");
  Check(plat::LookUpPath(file, &facts) && !facts.isFolder, "a file");
  Check(!plat::LookUpPath(missing, &facts), "nothing there");
  wtext::Format(missing, MAX_PATH, u"%s\\*", folder);
  Check(!plat::LookUpPath(missing, &facts), "a wildcard names nothing");
  // Only where the file system keeps the temporary attribute on a folder; LookUpPath must then
  // read it as a mounted volume's mark.
  if (::SetFileAttributesW(win32::W(folder), FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_TEMPORARY) &&
      (::GetFileAttributesW(win32::W(folder)) & FILE_ATTRIBUTE_TEMPORARY) != 0) {
    Check(plat::LookUpPath(folder, &facts) && facts.isFolder && facts.mountedVolume, "a mounted volume's mark");
  } else {
    std::printf("skipped: this file system keeps no temporary attribute on a folder\n");
  }
  plat::RemoveFile(file);
  ::SetFileAttributesW(win32::W(folder), FILE_ATTRIBUTE_NORMAL);
  ::RemoveDirectoryW(win32::W(folder));

  plat::WChar target[MAX_PATH];
  Check(plat::GetProgramPath(target, MAX_PATH), "program path for the link");
  // The bytes written into the entry; sizeof line - 1 leaves out the terminator.
  const uint8_t line[] = "28#\"x\"\r\n";
  Check(!plat::StartUpEntryExists(u"TarvinCheck.lnk"), "no entry before");
  Check(plat::WriteStartUpEntry(u"TarvinCheck.lnk", line, sizeof line - 1, target) &&
            plat::StartUpEntryExists(u"TarvinCheck.lnk"),
        "a start-up entry is written");
  wchar_t startUp[MAX_PATH];
  ::SHGetFolderPathW(nullptr, CSIDL_STARTUP, nullptr, SHGFP_TYPE_CURRENT, startUp);
  const std::wstring linkPath = std::wstring(startUp) + L"\\TarvinCheck.lnk";
  char head[4] = {};
  // The link's first four bytes are read and compared with the fixed start the check expects of a
  // shell link file.
  FILE* link = _wfopen(linkPath.c_str(), L"rb");
  if (link != nullptr) {
    std::fread(head, 1, 4, link);
    std::fclose(link);
  }
  Check(link != nullptr && head[0] == 0x4C && head[1] == 0 && head[2] == 0 && head[3] == 0,
        "the entry is a shell link in the user's start-up folder");
  Check(plat::RemoveStartUpEntry(u"TarvinCheck.lnk") && !plat::StartUpEntryExists(u"TarvinCheck.lnk"),
        "a start-up entry is removed");
  // Removing an entry that is already gone still succeeds.
  Check(plat::RemoveStartUpEntry(u"TarvinCheck.lnk"), "removing a missing entry is no error");
  // A name climbing out of the folder, or carrying a drive, is refused both for writing and for
  // removing.
  Check(!plat::WriteStartUpEntry(u"..\\Evil.lnk", line, sizeof line - 1, target) &&
            !plat::WriteStartUpEntry(u"C:Evil.lnk", line, sizeof line - 1, target) &&
            !plat::RemoveStartUpEntry(u"..\\Tarvin.lnk"),
        "an entry name is a plain file name");
  Check(!plat::RestartDevice(), "a desktop has no soft reset");
}

void CheckEventsAndPictures() {
  // SetNamedEvent only sets an event that exists; it must not create one.
  Check(!plat::SetNamedEvent(u"TarvinCheckEvent"), "an absent event is not created");
  // An auto-reset event that starts unset, so a zero-timeout wait succeeds only if SetNamedEvent
  // set it.
  HANDLE event = ::CreateEventW(nullptr, FALSE, FALSE, L"TarvinCheckEvent");
  Check(plat::SetNamedEvent(u"TarvinCheckEvent") && ::WaitForSingleObject(event, 0) == WAIT_OBJECT_0,
        "an existing event is set");
  ::CloseHandle(event);

  plat::Icon icon = plat::LoadProgramIcon(105, 16);
  Check(icon != nullptr, "program icon");
  plat::FreeIcon(icon);
  // The library's icon id must not resolve among the program's own resources.
  Check(plat::LoadProgramIcon(kLibraryIconId, 16) == nullptr, "the library's icon is not the program's");
  plat::Picture picture = plat::LoadPicture(kProgramPictureId);
  BITMAP info{};
  // The splash bitmap must come back at its size of 150 by 78 pixels.
  Check(picture != nullptr && ::GetObjectW(reinterpret_cast<HBITMAP>(picture), sizeof info, &info) != 0 &&
            info.bmWidth == 150 && info.bmHeight == 78,
        "splash bitmap");
  plat::FreePicture(picture);

  plat::Surface canvas = plat::CreateIconSurface(16);
  Check(canvas != nullptr, "icon canvas");
  plat::Font font = plat::CreateSystemFont(16, 0);
  plat::FillArea(canvas, plat::Rect{0, 0, 16, 16}, plat::kColorActiveCaption);
  plat::PaintText(canvas, font, u"En", plat::Rect{1, 0, 16, 16}, 0x25, plat::kColorCaptionText, true);
  icon = plat::IconFromSurface(canvas);
  // Making the icon uses the canvas up: a second call on the same canvas answers nullptr.
  Check(icon != nullptr && plat::IconFromSurface(canvas) == nullptr, "a canvas makes one icon");
  plat::FreeIcon(icon);

  int w1 = 0, h1 = 0, w2 = 0, h2 = 0, wb = 0, hb = 0;
  // 700 and 400 are the usual GDI weights for bold and normal text.
  plat::Font bold = plat::CreateSystemFont(-16, 700);
  plat::Font normal = plat::CreateSystemFont(-16, 400);
  // Two W's are wider than one on the same line, and a line is at least the 16 pixels asked for.
  Check(plat::MeasureText(normal, u"WW", plat::kDtCalcRect, &w2, &h2) &&
            plat::MeasureText(normal, u"W", plat::kDtCalcRect, &w1, &h1) && w2 > w1 && h1 == h2 && h1 >= 16,
        "measuring");
  // A "\n\r" between the letters starts a new line, so the height is at least two lines.
  Check(plat::MeasureText(normal, u"W\n\rW", plat::kDtCalcRect, &wb, &hb) && hb >= 2 * h1, "line breaks count");
  // A bold font never measures narrower than the normal one on the same text.
  Check(plat::MeasureText(bold, u"WWWW", plat::kDtCalcRect, &wb, &hb) &&
            plat::MeasureText(normal, u"WWWW", plat::kDtCalcRect, &w2, &h2) && wb >= w2,
        "bold is no narrower");
  Check(!plat::MeasureText(nullptr, u"W", 0, &w1, &h1), "no font, no size");
  plat::DeleteFont(bold);
  plat::DeleteFont(normal);
  plat::DeleteFont(font);

  // The hint is placed within the work area and the tray menu at the pointer: both in screen pixels.
  const plat::Rect work = plat::GetWorkArea();
  // The work area must be non-empty and lie within the screen's pixels, as the hint and the tray
  // menu are placed in those.
  Check(work.left >= 0 && work.top >= 0 && work.left < work.right && work.top < work.bottom &&
            work.right <= plat::GetScreenWidth() && work.bottom <= plat::GetScreenHeight(),
        "the work area lies within the screen");
  int x = -1, y = -1;
  // After the pointer is moved to (123, 45), PointerPosition must answer that same point.
  Check(::SetCursorPos(123, 45) && plat::PointerPosition(&x, &y) && x == 123 && y == 45, "the pointer's place");
}

}  // namespace

int plat::ProgramMain() {
  CheckText();
  CheckCodePages();
  CheckFiles();
  CheckProcesses();
  CheckWindows();
  CheckChildren();
  CheckTraits();
  CheckMenus();
  CheckLibrary();
  CheckEventsAndPictures();
  CheckControls();
  CheckDevice();
  // The desktop has no coredll, so the takeover cannot open.
  Check(!plat::OpenHotKeyTakeover(), "the desktop has no takeover call");
  std::printf("%d failed\n", gFailures);
  // Flushes so the count is printed before the process ends with it.
  std::fflush(stdout);
  return gFailures;
}
