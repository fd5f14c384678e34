// The device as a whole on the simulated handheld: its kind, what its paths are, its start-up
// folder and its soft reset.
#include "platform/platform.h"
#include "platform/sim/device.h"
#include "platform/wtext.h"

namespace sim {

namespace {
SimDevice& D() { return SimDevice::Current(); }

constexpr const char16_t kStartUpFolder[] = u"\\Windows\\StartUp\\";

// The entry's path, for a plain file name only: nothing may land outside the start-up folder.
bool StartUpPath(const plat::WChar* name, std::u16string* path) {
  if (name == nullptr || *name == 0) return false;
  for (const plat::WChar* c = name; *c != 0; ++c) {
    if (*c == u'\\' || *c == u'/') return false;
  }
  *path = std::u16string(kStartUpFolder) + name;
  return true;
}
}  // namespace

}  // namespace sim

namespace plat {

PlatformTypeAnswer QueryPlatformType(WChar* name, size_t capacity) {
  const char16_t* kind = nullptr;
  switch (sim::D().Options().deviceKind) {
    case sim::DeviceKind::Smartphone: kind = u"SmartPhone"; break;
    case sim::DeviceKind::PocketPC: kind = u"PocketPC"; break;
    case sim::DeviceKind::WindowsCE: return PlatformTypeAnswer::Failed;  // the query is not there
  }
  if (name == nullptr || capacity == 0) return PlatformTypeAnswer::Failed;
  if (!wtext::Copy(name, capacity, kind)) {
    name[0] = 0;
    return PlatformTypeAnswer::Failed;
  }
  return PlatformTypeAnswer::Named;
}

bool LookUpPath(const WChar* path, PathFacts* facts) {
  return path != nullptr && facts != nullptr && sim::D().Files().LookUp(path, facts);
}

bool StartUpEntryExists(const WChar* name) {
  std::u16string path;
  return sim::StartUpPath(name, &path) && sim::D().Files().FileExists(path.c_str());
}

bool StartUpEntryIsLine() { return true; }

// The device's start-up entries are one-line shortcut files; the target is for desktops.
bool WriteStartUpEntry(const WChar* name, const uint8_t* line, size_t size, const WChar*) {
  std::u16string path;
  if (!sim::StartUpPath(name, &path) || (line == nullptr && size != 0)) return false;
  static const uint8_t kNothing = 0;
  return sim::D().Files().WriteFile(path.c_str(), line != nullptr ? line : &kNothing, size);
}

bool RemoveStartUpEntry(const WChar* name) {
  std::u16string path;
  if (!sim::StartUpPath(name, &path)) return false;
  sim::SimDevice& d = sim::D();
  return !d.Files().FileExists(path.c_str()) || d.Files().RemoveFile(path.c_str());
}

bool RestartDevice() { sim::D().Scheduler().Reboot(); }

}  // namespace plat
