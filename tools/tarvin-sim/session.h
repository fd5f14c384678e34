// One run of the engine on a simulated handheld: the device, the script's actions, the log.
#pragma once

#include <cstdint>
#include <map>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "engine/engine_query.h"
#include "platform/sim/device.h"
#include "tools/tarvin-sim/script.h"
#include "tools/tarvin-sim/typing.h"

namespace tarvin_sim {

// How long the device runs on after the script's last line.
constexpr uint32_t kRunOutMs = 1000;

// What kind of device the run is on, and where its programs lie.
struct DeviceSetup {
  uint32_t codePage = 1252;
  sim::DeviceKind kind = sim::DeviceKind::WindowsCE;
  // The device path of the program folder, without a trailing backslash.
  std::u16string programFolder = u"\\Program Files\\Tarvin";
  std::vector<std::u16string> storageCards;  // first-level folders carrying the mounted-volume mark
};

class Session {
 public:
  // `hostRoot` is the device's root folder, already holding its files. With `names`, the log's
  // char, key and raw lines also give the character or the key's name.
  Session(const std::string& hostRoot, const DeviceSetup& setup, std::ostream& out, bool names = false);
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // Starts the engine as the device's start-up does, plays the commands, runs the device on and
  // ends the log with the focused window's text; a soft reset ends the run at once. False when a
  // type or expect line stopped the run, its message on standard error after the log so far.
  bool Play(const std::vector<Command>& commands);
  const sim::SimDevice& Device() const { return device_; }

 private:
  // False when the command stops the run.
  bool Run(const Command& command);
  bool Type(const Command& command);
  bool Expect(const Command& command);
  // Presses the keys of one unit of a text and lets the engine type it.
  void PressKeys(const KeyPlan& plan, uint32_t repeatGapMs);
  // The device runs on while the engine still holds presses back, `limitMs` at most.
  void WaitForEngine(uint32_t limitMs);
  bool Stop(const Command& command, const std::string& message);
  // What the running engine shows tools; false when no engine runs.
  bool Engine(EngineView& view) const;
  void Foreground(const std::u16string& className, const std::u16string& title);
  void TapTray(const Command& command);
  void ListHotKeys();
  void HoldsHotKeys(const Command& command);
  void ShowControls(const Command& command);
  // lock, deny, unlock: what keeps the programs from a file, logged.
  void SetFileAccess(const Command& command);
  // The window the command names by its title; notes its absence.
  plat::Window Titled(const Command& command);
  void Report(const Command& command, sim::UserInput result);
  // Logs that an entry point of the setup hook library returned `result`.
  void Hooked(const char16_t* entry, int result);
  bool IsEngine(int pid) const;
  void Note(const Command& command, const std::string& text);
  // Writes the log entries made since the last call.
  void Flush();
  void Write(const sim::LogEntry& e);
  plat::Window EngineWindow() const;

  sim::SimDevice device_;
  std::u16string programFolder_;  // with its trailing backslash
  std::u16string enginePath_;
  std::vector<std::u16string> programs_;  // the product's programs installed on the device
  std::ostream& out_;
  bool names_;
  size_t printed_ = 0;
  std::map<std::pair<std::u16string, std::u16string>, plat::Window> windows_;
};

// A string as the log writes it: UTF-8 in double quotes, with \" \\ \r \n escapes.
std::string Quote(const std::u16string& text);
// The same, followed by the code point of every character when any is not printable ASCII, so
// that look-alike letters and invisible characters can be told apart in a message.
std::string QuoteWithCodePoints(const std::u16string& text);

}  // namespace tarvin_sim
