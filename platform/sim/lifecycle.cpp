// Construction and teardown of the simulated device, and the calls a driver makes most.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "platform/sim/device.h"

namespace sim {

namespace {
// The host folder is checked before any area is made from the options.
SimOptions Checked(SimOptions options) {
  if (options.hostFolder.empty()) throw std::invalid_argument("SimDevice needs a host folder");
  return options;
}
}  // namespace

SimDevice::SimDevice(SimOptions options)
    : options_(Checked(std::move(options))),
      codePage_(options_.codePage),
      files_(options_),
      scheduler_(*this, options_.startTick, log_, files_),
      windows_(options_, scheduler_, hotKeys_),
      keyboard_(options_, scheduler_, windows_, hotKeys_),
      shell_(scheduler_, windows_, ui_),
      dialogs_(windows_) {
  scheduler_.Open(options_.driverPath, windows_.Hooks());
  windows_.ShowForeignWindow(u"SimEdit", u"Document");
  // Every device has its start-up folder.
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(options_.hostFolder) / "Windows" / "StartUp", ec);
}

// The programs are unwound while every area they may touch is still there.
SimDevice::~SimDevice() { scheduler_.Shut(); }

SimDevice& SimDevice::Current() {
  SimDevice* d = CurrentDevice();
  if (d == nullptr) {
    std::fprintf(stderr, "platform call outside a simulated program\n");
    std::abort();
  }
  return *d;
}

void SimDevice::InstallProgram(const std::u16string& path, ProgramEntry entry) {
  scheduler_.InstallProgram(path, std::move(entry));
}

plat::Process SimDevice::Start(const std::u16string& path, const WChar* params) {
  return scheduler_.StartProc(path.c_str(), params);
}

void SimDevice::RunFor(uint32_t ms) { scheduler_.RunFor(ms); }

bool SimDevice::RunUntilExit(plat::Process process, uint32_t maxMs) { return scheduler_.RunUntilExit(process, maxMs); }

void SimDevice::Press(uint16_t scanWord) { keyboard_.Press(scanWord); }

void SimDevice::QueueMessageBoxAnswer(int answer, uint32_t afterMs) { shell_.QueueMessageBoxAnswer(answer, afterMs); }

LogEntry& SimDevice::LogEvent(LogKind kind, std::u16string_view s1, std::u16string_view s2) {
  return scheduler_.Log(kind, s1, s2);
}

}  // namespace sim
