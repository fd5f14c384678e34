// A window and its message loop, nothing else: what any resident Windows program costs while
// nothing happens.
#include <windows.h>

namespace {

LRESULT CALLBACK IdleProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_DESTROY) {
    PostQuitMessage(0);
    return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
  WNDCLASSW windowClass = {};
  windowClass.lpfnWndProc = IdleProc;
  windowClass.hInstance = instance;
  windowClass.lpszClassName = L"TarvinIdleWindow";
  if (RegisterClassW(&windowClass) == 0) return 1;
  // Hidden, as the engine's window is while no hint shows.
  if (CreateWindowExW(0, L"TarvinIdleWindow", L"Idle Window", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr,
                      instance, nullptr) == nullptr) {
    return 1;
  }
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return static_cast<int>(message.wParam);
}
