// Windows on the handheld: what stands in for the desktop's calls for a class's atom, the next
// window of a name and a message's time.
#include "platform/win32/window_variant.h"
#include "platform/wtext.h"

namespace win32 {

// The handheld sends no non-client messages: WM_CREATE is the first that carries the record.
const UINT kBindingMessage = WM_CREATE;

namespace {

// The handheld answers no atom for a window or by an atom: our classes are told apart by their
// names, noted beside the atoms RegisterClassW answered. A program registers a handful.
constexpr int kMaxNotedClasses = 16;
constexpr size_t kNameUnits = 64;
struct NotedClass {
  ATOM atom;
  plat::WChar name[kNameUnits];
};
NotedClass gNoted[kMaxNotedClasses];

NotedClass* NotedByAtom(ATOM atom) {
  for (NotedClass& c : gNoted) {
    if (c.atom == atom && atom != 0) return &c;
  }
  return nullptr;
}

}  // namespace

bool NoteClass(ATOM atom, const wchar_t* name) {
  NotedClass* slot = NotedByAtom(atom);
  for (NotedClass& c : gNoted) {
    if (slot != nullptr) break;
    if (c.atom == 0 || !ClassStillRegistered(c.atom)) slot = &c;
  }
  if (slot == nullptr) return false;
  *slot = NotedClass{};
  // A name too long to note could not be told apart from another that starts alike.
  if (!wtext::Copy(slot->name, kNameUnits, reinterpret_cast<const plat::WChar*>(name))) {
    *slot = NotedClass{};
    return false;
  }
  slot->atom = atom;
  return true;
}

bool ClassStillRegistered(ATOM atom) {
  const NotedClass* c = NotedByAtom(atom);
  WNDCLASSW info;
  return c != nullptr && ::GetClassInfoW(Instance(), W(c->name), &info) != 0;
}

ATOM ClassAtom(HWND hwnd) {
  wchar_t name[kNameUnits + 1];
  if (::GetClassNameW(hwnd, name, kNameUnits + 1) == 0) return 0;
  for (const NotedClass& c : gNoted) {
    if (c.atom != 0 && wtext::Equal(c.name, reinterpret_cast<const plat::WChar*>(name))) return c.atom;
  }
  return 0;
}

// The handheld has no FindWindowExW: the top-level windows are walked in their order instead, and
// the caller compares each one's class and title.
HWND NextTopWindow(HWND after, const wchar_t*, const wchar_t*) {
  if (after == nullptr) return ::GetWindow(::GetDesktopWindow(), GW_CHILD);
  return ::GetWindow(after, GW_HWNDNEXT);
}

DWORD ThisProcessId() { return CurrentProcessId(); }

// Only the key translation reads it, and only to order messages: the clock serves.
DWORD MessageTime() { return ::GetTickCount(); }

}  // namespace win32
