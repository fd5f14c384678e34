// Reports of user activity on the handheld: the system's idle timer and its named activity events.
#include "platform/win32/handheld/system_calls.h"

namespace plat {

void ResetIdleTimer() { ::SystemIdleTimerReset(); }

// The handheld opens a named event by creating it: an event that already exists comes back with
// ERROR_ALREADY_EXISTS. One that did not exist is closed again at once, which removes it, so that
// no signalled event is left behind that nobody waits on.
bool SetNamedEvent(const WChar* name) {
  if (name == nullptr) return false;
  HANDLE event = ::CreateEventW(nullptr, FALSE, FALSE, win32::W(name));
  if (event == nullptr) return false;
  const bool existed = ::GetLastError() == ERROR_ALREADY_EXISTS;
  const bool set = existed && ::EventModify(event, win32::kEventSet) != 0;
  ::CloseHandle(event);
  return set;
}

}  // namespace plat
