// The simulated device's programs and virtual time.
//
// Each simulated program runs on its own thread, but exactly one thread runs at a time: the one
// holding the token. A program gives the token up only when it blocks (message loop, sleep, process
// wait); the token then goes to the lowest-numbered program that can go on, and when none can,
// virtual time jumps to the next timer or deadline. Runs are deterministic and nothing sleeps for
// real. The thread that creates the device is the driver (the test or tool playing the user); it is
// itself a program of the device, runs only when every other program is blocked, and gives them
// time with RunFor.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/platform.h"
#include "platform/sim/event_log.h"

namespace sim {

class SimDevice;
class Files;

using plat::WChar;
using ProgramEntry = std::function<int()>;

// Platform queues are bounded; a post to a full queue fails.
constexpr size_t kQueueCapacity = 10000;

// Thrown from a blocking call when the device is torn down, to unwind the program's thread.
struct Terminated {};

struct Timer {
  plat::Window window;
  uintptr_t id;
  uint32_t period;
  uint64_t due;
};

struct Proc {
  int pid = 0;
  std::u16string path, params;
  ProgramEntry entry;
  std::thread thread;
  enum class State { New, Running, Blocked, Exited } state = State::New;
  // Modal: a message other than the quit request, or the deadline, whichever comes first.
  enum class Wait { None, Sleep, Message, Modal, ProcessExit, Time } wait = Wait::None;
  uint64_t deadline = 0;
  int waitPid = 0;
  std::condition_variable cv;
  int exitCode = 0;
  bool hasThread = true;  // stand-ins that only own windows have none
  // message queue: a fixed ring, as the platform's queues are bounded
  std::vector<plat::Message> queue;
  size_t queueHead = 0, queueCount = 0;
  bool quitPosted = false;
  int quitCode = 0;
  std::vector<Timer> timers;
  std::vector<std::pair<std::u16string, plat::WndProc>> classes;
};

// How often a program took a message off its queue, by kind: each is a time it was woken.
struct Wakes {
  uint64_t timers = 0;   // timer messages
  uint64_t hotKeys = 0;  // hot key notifications
  uint64_t posted = 0;   // every other posted message
};

inline plat::Process ToProcess(int pid) { return reinterpret_cast<plat::Process>(static_cast<uintptr_t>(pid)); }
inline int ProcessPid(plat::Process p) { return static_cast<int>(reinterpret_cast<uintptr_t>(p)); }

// The device and the program of the calling thread; null outside a simulated program.
SimDevice* CurrentDevice();
Proc* CurrentProc();

class Scheduler {
 public:
  // What the scheduler asks of the windows, which sit above it: whether a program has a window
  // waiting to be painted, and taking down what a program leaves when it ends.
  struct WindowHooks {
    void* windows;
    bool (*paintDue)(const void* windows, int pid);
    void (*programEnded)(void* windows, int pid);
  };

  Scheduler(SimDevice& device, uint32_t startTick, EventLog& log, const Files& files);
  ~Scheduler();
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;

  // Makes the calling thread the driver, with `driverPath` as its path, and adds the owner of other
  // programs' windows.
  void Open(const std::u16string& driverPath, WindowHooks hooks);
  // Unwinds and joins every program still running; the driver's calls return at once afterwards.
  void Shut();

  // ---- what the driver does -------------------------------------------------------------------
  // Makes `entry` the program started by that device path (compared without regard to case).
  // Starting a path without an entry that names an existing file runs a stand-in that exits 0 at
  // once; a path with neither fails to start.
  void InstallProgram(const std::u16string& path, ProgramEntry entry);
  // Lets the programs run for `ms` milliseconds of device time.
  void RunFor(uint32_t ms);
  // Runs until the program has exited or `maxMs` have passed; true when it exited.
  bool RunUntilExit(plat::Process process, uint32_t maxMs);
  bool HasExited(plat::Process process) const;
  int ExitCode(plat::Process process) const;
  // Programs whose record, message queue and thread are still held: those not yet ended, the
  // driver, and the owner of other programs' windows. An ended program keeps only its exit code.
  size_t ProgramsHoldingResources() const { return live_.size(); }
  // The path a program was started as (its pid as logged), also once it has ended.
  std::u16string ProgramPathOf(int pid) const;
  // Index = pid; 0 is the driver. Ended programs keep theirs.
  const std::vector<Wakes>& WakeCounts() const { return wakes_; }
  Wakes& WakesOf(int pid) { return wakes_[pid]; }
  // A program restarted the device: every program has stopped and the driver's calls return at once.
  bool Rebooted() const { return rebooted_; }
  uint64_t Now() const { return now_; }
  uint32_t TickCount() const { return static_cast<uint32_t>(startTick_ + now_); }

  // ---- what the platform calls reach (always on the thread holding the token) ------------------
  int CurrentPid() const;
  // The path the calling program was started as.
  const std::u16string& ProgramPath() const;
  plat::Process StartProc(const WChar* path, const WChar* params);
  // The record of a program that owns windows (the driver, the owner of other programs' windows,
  // or a program not yet ended).
  Proc& ProcAt(int pid) { return *procs_[pid]; }
  const Proc& ProcAt(int pid) const { return *procs_[pid]; }
  int ForeignOwner() const { return foreignOwner_->pid; }
  // A new log entry, now, caused by the calling program.
  LogEntry& Log(LogKind kind) { return log_.Add(kind, now_, CurrentPid()); }
  LogEntry& Log(LogKind kind, std::u16string_view s1, std::u16string_view s2 = {}) {
    return log_.Add(kind, now_, CurrentPid(), s1, s2);
  }
  // Whether a program has something to take off its queue.
  bool HasMessage(const Proc& p, bool countQuit = true) const;

  void BlockSleep(uint32_t ms);
  void BlockForMessage();
  // Blocks until a message other than the quit request is there or the deadline has come.
  void BlockForModal(uint64_t deadline);
  plat::WaitResult BlockForExit(int pid, uint32_t timeoutMs);
  // The calling program restarts the device; it is unwound from here and the driver then unwinds
  // the others.
  [[noreturn]] void Reboot();

 private:
  void Schedule(std::unique_lock<std::mutex>& lock, Proc& self);
  bool Ready(const Proc& p) const;
  uint64_t NextEvent(const Proc& p) const;
  void Block(Proc& self);
  static void ThreadMain(Scheduler* scheduler, Proc* p);
  void FinishProc(Proc& p, int code);
  // Joins the threads of programs that have ended and frees their records; called by whichever
  // thread holds the token next, once the ended thread has handed it on.
  void ReapEnded();
  bool Ended(int pid) const;
  bool KnownPid(int pid) const { return pid > 0 && pid < static_cast<int>(exitCodes_.size()); }
  Proc& NewProc(const std::u16string& path, const WChar* params, ProgramEntry entry, bool hasThread);
  // Unwinds every program still running from the call it blocks in, one at a time (the driver's
  // thread, holding the lock, with `terminating_` set).
  void UnwindPrograms(std::unique_lock<std::mutex>& lock);

  SimDevice& device_;
  const uint32_t startTick_;
  EventLog& log_;
  const Files& files_;
  WindowHooks hooks_{};
  uint64_t now_ = 0;
  std::mutex mutex_;
  Proc* running_ = nullptr;
  bool terminating_ = false;
  bool shut_ = false;
  // index = pid; 0 is the driver. An ended program's record is freed (null here) and only its exit
  // code stays, so that its handle still answers and pids are never reused.
  std::vector<std::unique_ptr<Proc>> procs_;
  std::vector<int> exitCodes_;  // index = pid
  std::vector<Proc*> live_;     // records still held, in pid order: the scheduler's round
  std::vector<int> ended_;      // ended programs whose thread is not joined yet
  std::map<std::u16string, ProgramEntry> programs_;
  Proc* foreignOwner_ = nullptr;
  std::vector<std::u16string> programPaths_;  // index = pid
  std::vector<Wakes> wakes_;                  // index = pid
  bool rebooted_ = false;
};

}  // namespace sim
