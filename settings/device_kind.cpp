#include "settings/device_kind.h"

#include "platform/wtext.h"

DeviceKind DeviceKindOf(plat::PlatformTypeAnswer answer, const plat::WChar* name) {
  // A Smartphone refuses the query to programs that are not trusted; nothing else refuses it.
  if (answer == plat::PlatformTypeAnswer::AccessDenied) return DeviceKind::Smartphone;
  if (answer != plat::PlatformTypeAnswer::Named || name == nullptr) return DeviceKind::PlainCE;
  if (wtext::EqualNoCase(name, u"smartphone")) return DeviceKind::Smartphone;
  if (wtext::EqualNoCase(name, u"PocketPC")) return DeviceKind::PocketPC;
  return DeviceKind::PlainCE;
}
