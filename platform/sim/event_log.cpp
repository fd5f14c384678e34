// The simulated device's log.
#include "platform/sim/event_log.h"

namespace sim {

namespace {
// The entry table and the string pool start with room for 65,536 entries and 1,048,576 UTF-16
// units.
constexpr size_t kLogReserve = 1 << 16;
constexpr size_t kStringReserve = 1 << 20;
}  // namespace

EventLog::EventLog() {
  entries_.reserve(kLogReserve);
  strings_.reserve(kStringReserve);
}

LogEntry& EventLog::Add(LogKind kind, uint64_t time, int pid) {
  if (closed_) {
    // Once closed, every call overwrites the same scratch entry with pid 0, and it never reaches
    // Entries.
    unlogged_ = LogEntry{time, kind, 0, 0, 0, 0, 0, 0, 0, 0};
    return unlogged_;
  }
  // The returned reference stays good only until the next Add grows the table.
  entries_.push_back(LogEntry{time, kind, pid, 0, 0, 0, 0, 0, 0, 0});
  return entries_.back();
}

LogEntry& EventLog::Add(LogKind kind, uint64_t time, int pid, std::u16string_view s1, std::u16string_view s2) {
  LogEntry& e = Add(kind, time, pid);
  // The texts are still appended to the pool when the log is closed; their offsets then land on
  // the scratch entry.
  e.s1Offset = AddString(s1, &e.s1Length);
  e.s2Offset = AddString(s2, &e.s2Length);
  return e;
}

uint32_t EventLog::AddString(std::u16string_view s, uint32_t* length) {
  uint32_t offset = static_cast<uint32_t>(strings_.size());
  strings_.append(s);
  *length = static_cast<uint32_t>(s.size());
  return offset;
}

// Clearing empties both stores but leaves a closed log closed.
void EventLog::Clear() {
  entries_.clear();
  strings_.clear();
}

}  // namespace sim
