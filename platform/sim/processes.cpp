// Programs of the simulated device: installing, starting, exiting and waiting.
#include "platform/sim/files.h"
#include "platform/sim/scheduler.h"
#include "platform/wtext.h"

namespace sim {

namespace {
std::u16string LowerKey(const std::u16string& s) {
  std::u16string out = s;
  for (auto& c : out) c = wtext::LowerUnit(c);
  return out;
}
}  // namespace

Proc& Scheduler::NewProc(const std::u16string& path, const WChar* params, ProgramEntry entry, bool hasThread) {
  auto p = std::make_unique<Proc>();
  p->pid = static_cast<int>(procs_.size());
  p->path = path;
  if (params != nullptr) p->params = params;
  p->entry = std::move(entry);
  p->hasThread = hasThread;
  programPaths_.push_back(path);
  wakes_.emplace_back();
  p->queue.resize(kQueueCapacity);
  live_.push_back(p.get());
  exitCodes_.push_back(0);
  procs_.push_back(std::move(p));
  return *procs_.back();
}

void Scheduler::InstallProgram(const std::u16string& path, ProgramEntry entry) {
  programs_[LowerKey(path)] = std::move(entry);
}

plat::Process Scheduler::StartProc(const WChar* path, const WChar* params) {
  const std::u16string given = path != nullptr ? path : u"";
  // Like the device, a bare program name is looked for in the Windows folder.
  const std::u16string p = !given.empty() && given[0] != u'\\' ? u"\\Windows\\" + given : given;
  auto it = programs_.find(LowerKey(p));
  LogEntry& e = Log(LogKind::Start);
  e.s1Offset = log_.AddString(given, &e.s1Length);
  if (params != nullptr) {
    e.b = 1;
    e.s2Offset = log_.AddString(params, &e.s2Length);
  }
  ProgramEntry entry;
  if (it != programs_.end()) {
    entry = it->second;
  } else if (files_.FileExists(p.c_str())) {
    entry = [] { return 0; };  // a program file nobody installed an entry for: a stand-in that ends at once
  } else {
    return nullptr;
  }
  Proc& proc = NewProc(p, params, std::move(entry), true);
  e.a = static_cast<uint32_t>(proc.pid);
  return ToProcess(proc.pid);
}

bool Scheduler::Ended(int pid) const {
  if (!KnownPid(pid)) return false;
  const Proc* p = procs_[pid].get();
  return p == nullptr || p->state == Proc::State::Exited;
}

bool Scheduler::HasExited(plat::Process process) const { return Ended(ProcessPid(process)); }

int Scheduler::ExitCode(plat::Process process) const {
  const int pid = ProcessPid(process);
  return KnownPid(pid) ? exitCodes_[pid] : -1;
}

// The ended thread touches nothing of its record once it has handed the token on, and it cannot
// have the token back, so the join below waits only for the thread's own return.
void Scheduler::ReapEnded() {
  for (int pid : ended_) {
    Proc* p = procs_[pid].get();
    if (p->thread.joinable()) p->thread.join();
    std::erase(live_, p);
    procs_[pid].reset();
  }
  ended_.clear();
}

std::u16string Scheduler::ProgramPathOf(int pid) const {
  return pid >= 0 && static_cast<size_t>(pid) < programPaths_.size() ? programPaths_[pid] : u"";
}

const std::u16string& Scheduler::ProgramPath() const { return CurrentProc()->path; }

// What the platform does when a program ends: its windows go, and with them their hot keys and timers.
void Scheduler::FinishProc(Proc& p, int code) {
  p.exitCode = code;
  exitCodes_[p.pid] = code;
  hooks_.programEnded(hooks_.windows, p.pid);
  p.timers.clear();
  p.queueCount = 0;
  LogEntry& e = Log(LogKind::Exit);
  e.pid = p.pid;
  e.a = static_cast<uint32_t>(p.pid);
  e.b = static_cast<uint32_t>(code);
  e.s1Offset = log_.AddString(p.path, &e.s1Length);
}

}  // namespace sim
