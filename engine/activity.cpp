/*
 * Marks user activity: resets the idle timer, then sets each of the three named activity events in
 * turn.
 */
#include "engine/activity.h"

#include "platform/input.h"

namespace {
const WChar* const kActivityEvents[] = {u"BackLightChangeEvent", u"UserActiveEvent", u"TouchEvent"};
}  // namespace

void SignalUserActivity() {
  plat::ResetIdleTimer();
  for (const WChar* name : kActivityEvents) {
    plat::SetNamedEvent(name);
  }
}
