// What windows.cpp needs that differs between a handheld and a desktop; each backend's own
// window_variant.cpp defines it.
#pragma once

#include "platform/win32/internal.h"

namespace win32 {

// The window styles each of our window traits sets.
struct TraitStyle {
  uint32_t trait;
  DWORD style;
  DWORD exStyle;
};
extern const TraitStyle kTraitStyles[];
extern const size_t kTraitStyleCount;

// The first message a new window receives that carries its creation record, whose parameter is
// the window's context.
extern const UINT kBindingMessage;

// Notes a class of ours just registered under `atom`; false when it cannot be told apart later.
bool NoteClass(ATOM atom, const wchar_t* name);
// Whether the class of `atom` that NoteClass saw is still registered.
bool ClassStillRegistered(ATOM atom);
// The atom of the window's class; 0 when there is none.
ATOM ClassAtom(HWND hwnd);

// The next top-level window after `after` (the first for nullptr) whose class and title may be the
// ones asked for; the caller compares them exactly. nullptr when there is none.
HWND NextTopWindow(HWND after, const wchar_t* className, const wchar_t* title);

// The calling process's identifier, as GetWindowThreadProcessId answers them.
DWORD ThisProcessId();

// When the message being delivered was posted, for the key translation.
DWORD MessageTime();

}  // namespace win32
