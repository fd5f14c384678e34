// What windows.cpp needs that differs between a handheld and a desktop; each backend's own
// window_variant.cpp defines it, and variant.h the styles.
#pragma once

#include "platform/win32/variant.h"

namespace win32 {

// The window styles each of our window traits sets.
struct TraitStyle {
  uint32_t trait;
  DWORD style;
  DWORD exStyle;
};
inline constexpr TraitStyle kTraitStyles[] = {
    {plat::kWindowVisible, WS_VISIBLE, 0},
    {plat::kWindowBorder, WS_BORDER, 0},
    {plat::kWindowTopmost, 0, WS_EX_TOPMOST},
    {plat::kWindowNeverActivated, 0, WS_EX_NOACTIVATE},
    {plat::kWindowNoAnimation, 0, kNoAnimationExStyle},
    {plat::kWindowAppFrame, kAppFrameStyle, 0},
    {plat::kWindowNotListed, 0, WS_EX_TOOLWINDOW},
};
inline constexpr size_t kTraitStyleCount = sizeof kTraitStyles / sizeof kTraitStyles[0];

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
