// The token that lets exactly one simulated program run at a time, and virtual time.
#include "platform/sim/scheduler.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace sim {

namespace {
// Each program's thread binds its own device and record here: the driver's in Open, every other
// program's in ThreadMain; Shut clears the driver's.
thread_local SimDevice* tDevice = nullptr;
thread_local Proc* tProc = nullptr;

void Bind(SimDevice* device, Proc* proc) {
  tDevice = device;
  tProc = proc;
}
}  // namespace

SimDevice* CurrentDevice() { return tDevice; }
Proc* CurrentProc() { return tProc; }

using State = Proc::State;
using Wait = Proc::Wait;

Scheduler::Scheduler(SimDevice& device, uint32_t startTick, EventLog& log, const Files& files)
    : device_(device), startTick_(startTick), log_(log), files_(files) {
  live_.reserve(64);
  ended_.reserve(64);
}

Scheduler::~Scheduler() { Shut(); }

void Scheduler::Open(const std::u16string& driverPath, WindowHooks hooks) {
  hooks_ = hooks;
  // The driver must be the first record made, since the rest of the scheduler takes procs_[0] as
  // the driver. It starts as Running and holding the token, so it goes on without passing through
  // Schedule.
  Proc& driver = NewProc(driverPath, nullptr, nullptr, true);
  driver.state = State::Running;
  running_ = &driver;
  Bind(&device_, &driver);
  // Marked Exited at once, so Ready never picks it and Schedule never starts a thread for it.
  foreignOwner_ = &NewProc(u"\\Windows\\Other programs", nullptr, nullptr, false);
  foreignOwner_->state = State::Exited;
}

void Scheduler::Shut() {
  // Runs at most once. The destructor calls it again, and with no records (Open never called)
  // there is nothing to unwind.
  if (shut_ || procs_.empty()) return;
  shut_ = true;
  {
    std::unique_lock<std::mutex> lock(mutex_);
    // With this set, Ready counts every blocked program as ready, and Block throws Terminated in
    // every program but the driver.
    terminating_ = true;
    ReapEnded();
    UnwindPrograms(lock);
  }
  // Joined outside the lock, because an exiting thread takes mutex_ in ThreadMain before it can
  // finish.
  for (Proc* p : live_) {
    if (p->thread.joinable()) p->thread.join();
  }
  Bind(nullptr, nullptr);
}

void Scheduler::UnwindPrograms(std::unique_lock<std::mutex>& lock) {
  Proc& driver = *procs_[0];
  // A copy: the round changes as programs end.
  const std::vector<Proc*> live = live_;
  // Index 0, the driver, is skipped. A program still New never got a thread and is only marked
  // Exited. A blocked one gets the token directly, and the driver waits until that thread,
  // unwinding with terminating_ set, hands the token back in ThreadMain.
  for (size_t i = 1; i < live.size(); ++i) {
    Proc& p = *live[i];
    if (p.state == State::New) {
      p.state = State::Exited;
    } else if (p.state == State::Blocked) {
      running_ = &p;
      p.cv.notify_one();
      driver.cv.wait(lock, [&] { return running_ == &driver; });
    }
  }
}

int Scheduler::CurrentPid() const {
  Proc* p = CurrentProc();
  return p != nullptr ? p->pid : 0;
}

bool Scheduler::HasMessage(const Proc& p, bool countQuit) const {
  if (p.queueCount > 0 || (countQuit && p.quitPosted)) return true;
  for (const Timer& t : p.timers) {
    if (t.due <= now_) return true;
  }
  // A window due for painting counts as a message, so a program waiting for messages wakes to
  // paint.
  return hooks_.paintDue(hooks_.windows, p.pid);
}

bool Scheduler::Ready(const Proc& p) const {
  switch (p.state) {
    case State::New: return true;
    case State::Blocked: break;
    default: return false;
  }
  if (terminating_) return true;
  switch (p.wait) {
    case Wait::Sleep:
    case Wait::Time: return now_ >= p.deadline;
    case Wait::Message: return HasMessage(p);
    // Unlike Wait::Message, a posted quit request does not end a modal wait.
    case Wait::Modal: return now_ >= p.deadline || HasMessage(p, false);
    case Wait::ProcessExit: return Ended(p.waitPid) || now_ >= p.deadline;
    case Wait::None: return true;
  }
  return false;
}

uint64_t Scheduler::NextEvent(const Proc& p) const {
  // UINT64_MAX means that time alone never makes this program ready.
  if (p.state != State::Blocked) return UINT64_MAX;
  switch (p.wait) {
    case Wait::Sleep:
    case Wait::Time:
    case Wait::ProcessExit: return p.deadline;
    case Wait::Message:
    case Wait::Modal: {
      uint64_t t = p.wait == Wait::Modal ? p.deadline : UINT64_MAX;
      for (const Timer& timer : p.timers) t = std::min(t, timer.due);
      return t;
    }
    case Wait::None: return now_;
  }
  return UINT64_MAX;
}

// Hands the token on until `self` may go on. The lowest-numbered ready program runs first and the
// driver last, so everything that can happen at one instant happens before the driver looks.
void Scheduler::Schedule(std::unique_lock<std::mutex>& lock, Proc& self) {
  for (;;) {
    Proc* next = nullptr;
    // The scan starts at 1, so the driver at live_[0] is considered only when no other program is
    // ready.
    for (size_t i = 1; i < live_.size() && next == nullptr; ++i) {
      if (Ready(*live_[i])) next = live_[i];
    }
    if (next == nullptr && Ready(*live_[0])) next = live_[0];
    if (next == &self) return;
    if (next != nullptr) {
      running_ = next;
      // A New program gets its thread only now; that thread waits in ThreadMain until running_
      // names it, which was just set.
      if (next->state == State::New) {
        next->state = State::Blocked;
        next->wait = Wait::None;
        next->thread = std::thread(ThreadMain, this, next);
      } else {
        next->cv.notify_one();
      }
      // An exited program's thread does not wait for the token again; it returns and ThreadMain
      // ends.
      if (self.state == State::Exited) return;
      self.cv.wait(lock, [&] { return running_ == &self; });
      if (terminating_) return;
      continue;
    }
    // Nothing is ready, so time jumps to the earliest event. Example: at now_ 0 the driver calls
    // RunFor(100) while a program sleeps 30. Here t is 30, so now_ becomes 30 and the program
    // runs. Once it blocks with no earlier event, t is 100 and the driver goes on.
    uint64_t t = UINT64_MAX;
    for (const Proc* p : live_) t = std::min(t, NextEvent(*p));
    if (t == UINT64_MAX) {
      std::fprintf(stderr, "simulated device: every program waits forever\n");
      std::abort();
    }
    // Wait::None yields now_, so t can equal now_; this keeps time from going backwards.
    if (t > now_) now_ = t;
  }
}

void Scheduler::Block(Proc& self) {
  std::unique_lock<std::mutex> lock(mutex_);
  self.state = State::Blocked;
  Schedule(lock, self);
  // The token is held again here, so the threads of programs that ended meanwhile can be joined.
  ReapEnded();
  self.state = State::Running;
  self.wait = Wait::None;
  if (terminating_ && self.pid != 0) throw Terminated{};
  // A program restarted the device: the driver takes every other program down with it.
  if (rebooted_ && self.pid == 0) UnwindPrograms(lock);
}

void Scheduler::ThreadMain(Scheduler* scheduler, Proc* p) {
  {
    std::unique_lock<std::mutex> lock(scheduler->mutex_);
    p->cv.wait(lock, [&] { return scheduler->running_ == p; });
    scheduler->ReapEnded();
    p->state = State::Running;
  }
  Bind(&scheduler->device_, p);
  int code = 0;
  try {
    // A program that is first reached while the device is being torn down never enters its entry.
    if (!scheduler->terminating_ && p->entry) code = p->entry();
  } catch (const Terminated&) {
    code = -1;
  }
  scheduler->FinishProc(*p, code);
  std::unique_lock<std::mutex> lock(scheduler->mutex_);
  p->state = State::Exited;
  // Its remaining memory goes now; the record itself once the next holder of the token joins it.
  p->queue = {};
  p->timers = {};
  p->classes = {};
  p->entry = nullptr;
  // During teardown nothing is queued for reaping, because Shut joins every thread itself.
  if (!scheduler->terminating_) scheduler->ended_.push_back(p->pid);
  if (scheduler->terminating_) {
    scheduler->running_ = scheduler->procs_[0].get();
    scheduler->procs_[0]->cv.notify_one();  // the driver, never freed
    return;
  }
  // The state is already Exited, so Schedule returns right after handing the token on.
  scheduler->Schedule(lock, *p);
}

void Scheduler::BlockSleep(uint32_t ms) {
  Proc& self = *CurrentProc();
  self.wait = Wait::Sleep;
  self.deadline = now_ + ms;
  Block(self);
}

void Scheduler::BlockForMessage() {
  Proc& self = *CurrentProc();
  self.wait = Wait::Message;
  Block(self);
}

void Scheduler::BlockForModal(uint64_t deadline) {
  Proc& self = *CurrentProc();
  self.wait = Wait::Modal;
  self.deadline = deadline;
  Block(self);
}

plat::WaitResult Scheduler::BlockForExit(int pid, uint32_t timeoutMs) {
  if (!KnownPid(pid)) return plat::WaitResult::Failed;
  Proc& self = *CurrentProc();
  if (!Ended(pid)) {
    self.wait = Wait::ProcessExit;
    self.waitPid = pid;
    // kWaitInfinite leaves no deadline, so only the program's exit ends the wait.
    self.deadline = timeoutMs == plat::kWaitInfinite ? UINT64_MAX : now_ + timeoutMs;
    Block(self);
  }
  return Ended(pid) ? plat::WaitResult::Exited : plat::WaitResult::TimedOut;
}

void Scheduler::RunFor(uint32_t ms) {
  Proc& driver = *procs_[0];
  driver.wait = Wait::Time;
  driver.deadline = now_ + ms;
  Block(driver);
}

bool Scheduler::RunUntilExit(plat::Process process, uint32_t maxMs) {
  int pid = ProcessPid(process);
  if (!KnownPid(pid)) return false;
  Proc& driver = *procs_[0];
  driver.wait = Wait::ProcessExit;
  driver.waitPid = pid;
  driver.deadline = now_ + maxMs;
  Block(driver);
  return Ended(pid);
}

void Scheduler::Reboot() {
  Log(LogKind::Reboot);
  log_.Close();
  // The calling program unwinds through the throw. The driver, on returning from its next Block,
  // sees rebooted_ and unwinds the rest.
  rebooted_ = true;
  terminating_ = true;
  throw Terminated{};
}

}  // namespace sim
