#include "tools/tarvin-sim/session.h"

#include <algorithm>
#include <cstdio>
#include <iostream>

#include "engine/engine_main.h"
#include "engine/engine_query.h"
#include "platform/platform.h"
#include "platform/wtext.h"
#include "scanviewer/scan_main.h"
#include "settings/settings_main.h"
#include "setuphook/setup_hook.h"
#include "tools/common/key_names.h"
#include "tools/common/terminal_text.h"

namespace tarvin_sim {

namespace {

constexpr char16_t kEngineName[] = u"Tarvin.exe";

// The product's programs on the device, by their file name in the program folder.
const struct {
  const char16_t* name;
  int (*entry)();
} kPrograms[] = {
    {kEngineName, EngineMain},
    {u"TarvinSettings.exe", SettingsMain},
    {u"TarvinScan.exe", ScanMain},
};

// The device's cabinet installer and its remover, which call the package's setup hook library.
constexpr char16_t kInstallerPath[] = u"\\Windows\\wceload.exe";
constexpr char16_t kRemoverPath[] = u"\\Windows\\unload.exe";

uint32_t MenuId(TrayItem item) {
  switch (item) {
    case TrayItem::About: return IdAbout;
    case TrayItem::Next: return IdNextLayout;
    case TrayItem::Settings: return IdSettings;
    case TrayItem::Unload: return IdUnload;
    case TrayItem::None: break;
  }
  return 0;
}

// The word a log line gives a message box's button.
std::string ButtonWord(uint32_t button) {
  switch (button) {
    case plat::kIdOk: return "ok";
    case plat::kIdCancel: return "cancel";
    case 3: return "abort";
    case 4: return "retry";
    case 5: return "ignore";
    case plat::kIdYes: return "yes";
    case plat::kIdNo: return "no";
    default: return std::to_string(button);
  }
}

std::string Hex(uint32_t value, int digits) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%0*X", digits, value);
  return buffer;
}

bool SamePath(const std::u16string& a, const std::u16string& b) { return wtext::EqualNoCase(a.c_str(), b.c_str()); }

sim::SimOptions DeviceOptions(const std::string& hostRoot, const DeviceSetup& setup) {
  sim::SimOptions options;
  options.hostFolder = hostRoot;
  options.codePage = setup.codePage;
  options.deviceKind = setup.kind;
  options.storageCards = setup.storageCards;
  return options;
}

std::u16string FileName(const std::u16string& path) {
  const size_t slash = path.rfind(u'\\');
  return slash == std::u16string::npos ? path : path.substr(slash + 1);
}

const char* TypeWord(sim::ControlType type) {
  switch (type) {
    case sim::ControlType::Static: return "static";
    case sim::ControlType::Button: return "button";
    case sim::ControlType::CheckBox: return "checkbox";
    case sim::ControlType::Edit: return "edit";
    case sim::ControlType::Combo: return "combo";
    case sim::ControlType::List: return "list";
    case sim::ControlType::Spinner: return "spinner";
  }
  return "static";
}

// One character of the log, quoted; half of a surrogate pair has no character of its own and is
// written as its escape.
std::string CharName(char16_t unit) {
  if (unit >= 0xD800 && unit <= 0xDFFF) {
    std::string out = "\"";
    tools_common::AppendControlEscape(out, unit);
    return out + "\"";
  }
  return Quote(std::u16string(1, unit));
}

// The code points of a text, its surrogate pairs joined.
std::vector<uint32_t> CodePoints(const std::u16string& text) {
  std::vector<uint32_t> points;
  for (size_t i = 0; i < text.size(); ++i) {
    uint32_t c = text[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
      c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00u);
      ++i;
    }
    points.push_back(c);
  }
  return points;
}

std::string CodePointName(uint32_t c) { return "U+" + Hex(c, 4); }

}  // namespace

// The text's other control characters are escaped as everywhere the tools print layout text.
std::string Quote(const std::u16string& text) {
  std::string out = "\"";
  for (char c : sim::ToUtf8(text)) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\r': out += "\\r"; break;
      case '\n': out += "\\n"; break;
      default: out += c; break;
    }
  }
  return tools_common::EscapeControls(out) + "\"";
}

std::string QuoteWithCodePoints(const std::u16string& text) {
  const std::vector<uint32_t> points = CodePoints(text);
  std::string out = Quote(text);
  if (std::all_of(points.begin(), points.end(), [](uint32_t c) { return c >= 0x20 && c < 0x7F; })) return out;
  out += " (";
  for (size_t i = 0; i < points.size(); ++i) out += (i == 0 ? "" : " ") + CodePointName(points[i]);
  return out + ")";
}

Session::Session(const std::string& hostRoot, const DeviceSetup& setup, std::ostream& out, bool names)
    : device_(DeviceOptions(hostRoot, setup)), programFolder_(setup.programFolder + u"\\"), out_(out), names_(names) {
  plat::Window document = device_.Windows().Foreground();
  windows_[{device_.Windows().WindowClass(document), device_.Windows().WindowTitle(document)}] = document;
  enginePath_ = programFolder_ + kEngineName;
  for (const auto& program : kPrograms) {
    programs_.push_back(programFolder_ + program.name);
    device_.InstallProgram(programs_.back(), program.entry);
  }
  // The installer hands the hook the installation folder without its trailing backslash, and
  // goes on with its own work (nothing, here) once each entry point returns.
  device_.InstallProgram(kInstallerPath, [this, folder = setup.programFolder] {
    Hooked(u"Install_Init", setup_hook::Install_Init(nullptr, true, false, folder.c_str()));
    Hooked(u"Install_Exit", setup_hook::Install_Exit(nullptr, folder.c_str(), 0, 0, 0, 0, 0));
    return 0;
  });
  device_.InstallProgram(kRemoverPath, [this, folder = setup.programFolder] {
    Hooked(u"Uninstall_Init", setup_hook::Uninstall_Init(nullptr, folder.c_str()));
    Hooked(u"Uninstall_Exit", setup_hook::Uninstall_Exit(nullptr));
    return 0;
  });
}

void Session::Hooked(const char16_t* entry, int result) {
  device_.LogEvent(sim::LogKind::HookReturned, entry).a = static_cast<uint32_t>(result);
}

bool Session::Play(const std::vector<Command>& commands) {
  device_.Start(enginePath_);
  device_.RunFor(0);  // the engine starts up before the user does anything
  Flush();
  for (const Command& command : commands) {
    if (device_.Scheduler().Rebooted()) return true;
    if (!Run(command)) return false;
    // Everything due at this instant happens before the next line, so that, for instance, keys
    // released by a posted message are released when the next press comes.
    device_.RunFor(0);
    Flush();
  }
  if (device_.Scheduler().Rebooted()) return true;
  device_.RunFor(kRunOutMs);
  Flush();
  if (device_.Scheduler().Rebooted()) return true;
  out_ << device_.Scheduler().Now() << " text " << Quote(device_.Windows().FocusText()) << "\n";
  out_.flush();
  return true;
}

bool Session::Run(const Command& command) {
  switch (command.kind) {
    case CommandKind::Press: device_.Press(static_cast<uint16_t>(command.number)); break;
    case CommandKind::Wait: device_.RunFor(command.number); break;
    case CommandKind::Foreground: Foreground(command.className, command.title); break;
    case CommandKind::CapsLock: device_.Keyboard().SetCapsLock(command.on); break;
    case CommandKind::Post:
      if (plat::Window engine = EngineWindow()) {
        plat::PostToWindow(engine, command.number, command.wParam, 0);
      } else {
        Note(command, "no engine window to post to");
      }
      break;
    case CommandKind::Start: device_.Start(enginePath_); break;
    case CommandKind::Ornitap: {
      // A window of its own that does not take the focus from the user's window.
      const std::pair<std::u16string, std::u16string> key{u"OrnitapWndClass", u"Ornitap Window"};
      if (windows_.count(key) == 0) {
        plat::Window focus = device_.Windows().Foreground();
        windows_[key] = device_.Windows().ShowForeignWindow(key.first, key.second);
        device_.Windows().SetForeground(focus);
      }
      break;
    }
    case CommandKind::Tray: TapTray(command); break;
    case CommandKind::HotKeys:
      if (command.hasTitle) {
        HoldsHotKeys(command);
      } else {
        ListHotKeys();
      }
      break;
    case CommandKind::Answer: device_.QueueMessageBoxAnswer(command.button, command.number); break;
    case CommandKind::Run:
      if (device_.Start(programFolder_ + command.text) == nullptr) Note(command, "the program does not start");
      break;
    case CommandKind::Click:
      if (plat::Window w = Titled(command))
        Report(command, device_.Dialogs().Click(w, static_cast<int>(command.number)));
      break;
    case CommandKind::Choose:
      if (plat::Window w = Titled(command)) {
        Report(command, device_.Dialogs().Choose(w, static_cast<int>(command.number), command.wParam));
      }
      break;
    case CommandKind::Edit:
      if (plat::Window w = Titled(command)) {
        Report(command, device_.Dialogs().EditText(w, static_cast<int>(command.number), command.text));
      }
      break;
    case CommandKind::Menu:
      if (plat::Window w = Titled(command))
        Report(command, device_.Dialogs().MenuCommand(w, static_cast<int>(command.number)));
      break;
    case CommandKind::Show: ShowControls(command); break;
    // Each from a program of its own, so that the script goes on while an entry point waits.
    case CommandKind::Install: device_.Start(kInstallerPath); break;
    case CommandKind::Uninstall: device_.Start(kRemoverPath); break;
    case CommandKind::Type: return Type(command);
    case CommandKind::Expect: return Expect(command);
    case CommandKind::Lock:
    case CommandKind::Deny:
    case CommandKind::Unlock: SetFileAccess(command); break;
  }
  return true;
}

void Session::SetFileAccess(const Command& command) {
  using Access = sim::FileAccess;
  const std::u16string path = command.text[0] == u'\\' ? command.text : programFolder_ + command.text;
  if (device_.Files().HostPath(path).empty()) {
    Note(command, "no such device path " + Quote(path));
    return;
  }
  const Access access = command.kind == CommandKind::Lock   ? Access::HeldOpen
                        : command.kind == CommandKind::Deny ? Access::ReadDenied
                                                            : Access::Open;
  device_.Files().SetFileAccess(path, access);
  const char* shown = access == Access::HeldOpen ? "locked" : access == Access::ReadDenied ? "denied" : "open";
  out_ << device_.Scheduler().Now() << " file " << Quote(path) << " " << shown << "\n";
}

plat::Window Session::Titled(const Command& command) {
  plat::Window w = device_.Windows().FindTitled(command.title);
  if (w == nullptr) Note(command, "no window titled " + Quote(command.title));
  return w;
}

// What the user's action came to, when it came to nothing.
void Session::Report(const Command& command, sim::UserInput result) {
  const std::string id = std::to_string(command.number);
  switch (result) {
    case sim::UserInput::Done: return;
    case sim::UserInput::NoWindow: Note(command, "no window titled " + Quote(command.title)); return;
    case sim::UserInput::NoControl: Note(command, "the window has no control " + id); return;
    case sim::UserInput::Disabled: Note(command, "control " + id + " is disabled"); return;
    case sim::UserInput::WrongKind: Note(command, "control " + id + " is not of that kind"); return;
    case sim::UserInput::NoEntry:
      Note(command, "control " + id + " has no entry with item data " + std::to_string(command.wParam));
      return;
    case sim::UserInput::NotListening: Note(command, "the window's program takes no input"); return;
  }
}

void Session::HoldsHotKeys(const Command& command) {
  plat::Window w = Titled(command);
  if (w == nullptr) return;
  out_ << device_.Scheduler().Now() << " holds " << Quote(command.title) << " " << device_.Keyboard().HotKeyCount(w)
       << "\n";
}

void Session::ShowControls(const Command& command) {
  plat::Window w = Titled(command);
  if (w == nullptr) return;
  for (const sim::ControlInfo& c : device_.Dialogs().Controls(w)) {
    std::string line = "control " + std::to_string(c.id) + " " + TypeWord(c.type) + " " + Quote(c.text);
    if (!c.enabled) line += " disabled";
    if (c.checked) line += " checked";
    if (c.selected >= 0 && static_cast<size_t>(c.selected) < c.entries.size()) {
      line += " selected " + std::to_string(c.entries[static_cast<size_t>(c.selected)].data);
    }
    if (!c.entries.empty()) {
      line += " entries";
      for (const sim::ChoiceEntry& e : c.entries) line += " " + std::to_string(e.data) + " " + Quote(e.text);
    }
    out_ << device_.Scheduler().Now() << " " << line << "\n";
  }
}

bool Session::IsEngine(int pid) const { return SamePath(device_.Scheduler().ProgramPathOf(pid), enginePath_); }

void Session::Foreground(const std::u16string& className, const std::u16string& title) {
  auto it = windows_.find({className, title});
  if (it != windows_.end()) {
    device_.Windows().SetForeground(it->second);
  } else {
    windows_[{className, title}] = device_.Windows().ShowForeignWindow(className, title);
  }
}

// The menu that the tap opens takes the scripted choice.
void Session::TapTray(const Command& command) {
  plat::Window engine = EngineWindow();
  const std::vector<sim::TrayIconInfo> icons = device_.Shell().TrayIcons();
  for (size_t i = 0; i < icons.size(); ++i) {
    if (engine == nullptr || icons[i].window != engine) continue;
    // The engine handles the tap only once the script waits, so the choice can follow it.
    if (device_.Shell().TapTrayIcon(i)) {
      device_.Shell().QueueMenuChoice(MenuId(command.item));
    } else {
      Note(command, "the engine does not take the tap");
    }
    return;
  }
  Note(command, "no tray icon of the engine to tap");
}

void Session::ListHotKeys() {
  plat::Window engine = EngineWindow();
  std::vector<sim::HotKeyInfo> keys;
  for (const sim::HotKeyInfo& h : device_.Keyboard().HotKeys()) {
    if (engine != nullptr && h.owner == engine) keys.push_back(h);
  }
  std::stable_sort(keys.begin(), keys.end(),
                   [](const sim::HotKeyInfo& a, const sim::HotKeyInfo& b) { return a.id < b.id; });
  for (const sim::HotKeyInfo& h : keys) {
    out_ << device_.Scheduler().Now() << " hotkey " << Hex(static_cast<uint32_t>(h.id), 4) << " " << h.modifiers << " "
         << Hex(h.keyCode, 2) << "\n";
  }
}

// Read between the engine's steps: the device runs one program at a time, and the driver only
// while every program waits, so the record is whole whenever the script looks at it.
bool Session::Engine(EngineView& view) const { return ViewRunningEngine(view); }

void Session::WaitForEngine(uint32_t limitMs) {
  for (uint32_t waited = 0; waited < limitMs && !device_.Scheduler().Rebooted(); waited += kEngineTimerPeriod) {
    EngineView engine;
    if (!Engine(engine) || !EngineBusy(engine)) return;
    device_.RunFor(kEngineTimerPeriod);
  }
}

// The presses of one key that is to count them together come RepeatGapMs apart; after the others,
// and after the last, the device runs on until the engine has let the press out: a key with
// several press levels waits one multi-press timeout for more.
void Session::PressKeys(const KeyPlan& plan, uint32_t repeatGapMs) {
  const size_t first = plan.presses.size() - plan.repeats;
  for (size_t i = 0; i < plan.presses.size() && !device_.Scheduler().Rebooted(); ++i) {
    device_.Press(plan.presses[i]);
    if (i >= first && i + 1 < plan.presses.size()) {
      device_.RunFor(repeatGapMs);
      continue;
    }
    device_.RunFor(kTypingGapMs);
    EngineView engine;
    const uint32_t timeout = Engine(engine) ? MultiPressTimeout(*engine.layout, *engine.config) : 0;
    WaitForEngine(timeout + 4 * kEngineTimerPeriod);
  }
}

bool Session::Type(const Command& command) {
  EngineView engine;
  if (Engine(engine)) WaitForEngine(MultiPressTimeout(*engine.layout, *engine.config) + 4 * kEngineTimerPeriod);
  if (device_.Scheduler().Rebooted()) return true;
  const bool running = Engine(engine);
  TypingDevice typing;
  if (running) typing.engine = engine;
  typing.engineWindow = EngineWindow();
  typing.hotKeys = device_.Keyboard().HotKeys();
  typing.capsLock = device_.Keyboard().CapsLock();
  typing.tick = device_.Scheduler().TickCount();
  if (running) {
    // The engine's own test of the focused window, which picks the columns it types from.
    typing.icq = engine.inputs->foregroundIsIcq(engine.inputContext);
  }
  KeyFinder finder(std::move(typing));
  // The whole text is planned first, so that a character the layout cannot type stops the line
  // before any of the text is typed.
  std::vector<KeyPlan> plans;
  const std::u16string& text = command.text;
  for (size_t i = 0; i < text.size();) {
    const bool pair =
        text[i] >= 0xD800 && text[i] <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF;
    const std::u16string character = text.substr(i, pair ? 2 : 1);
    for (char16_t unit : character) {
      KeyPlan plan;
      if (!finder.Next(unit, plan)) {
        const std::string who = running ? "the layout " + Quote(std::u16string(engine.layout->name)) + " types"
                                        : "with no engine running, the keyboard types";
        return Stop(command,
                    "type: " + who + " no " + Quote(character) + " (" + CodePointName(CodePoints(character)[0]) + ")");
      }
      plans.push_back(std::move(plan));
    }
    i += character.size();
  }
  size_t unit = 0;
  for (const KeyPlan& plan : plans) {
    const std::u16string before = device_.Windows().FocusText();
    PressKeys(plan, finder.RepeatGapMs());
    if (device_.Scheduler().Rebooted()) return true;
    // The keys were tried on a copy of the engine's state: should the device come to something
    // else (another program catching a key meanwhile, an engine busy elsewhere), the line stops
    // here rather than leaving a puzzling text at the end.
    const std::u16string after = device_.Windows().FocusText();
    if (after != before + text[unit]) {
      std::string keys;
      for (ScanWord word : plan.presses) keys += (keys.empty() ? "" : " ") + tools_common::KeyWordName(word);
      return Stop(command, "type: the keys " + keys + " did not type " + QuoteWithCodePoints(text.substr(unit, 1)) +
                               ": the focused window holds " + QuoteWithCodePoints(after));
    }
    ++unit;
  }
  return true;
}

bool Session::Expect(const Command& command) {
  const std::u16string held = device_.Windows().FocusText();
  if (held == command.text) return true;
  const std::vector<uint32_t> want = CodePoints(command.text), have = CodePoints(held);
  size_t at = 0;
  while (at < want.size() && at < have.size() && want[at] == have[at]) ++at;
  return Stop(command, "expect: expected " + QuoteWithCodePoints(command.text) + ", but the focused window holds " +
                           QuoteWithCodePoints(held) + ": they differ from character " + std::to_string(at + 1) +
                           " on");
}

// The log so far comes first, so that the message follows what led to it.
bool Session::Stop(const Command& command, const std::string& message) {
  Flush();
  Note(command, message);
  return false;
}

void Session::Note(const Command& command, const std::string& text) {
  out_.flush();
  std::cerr << "tarvin-sim: line " << command.line << ": " << text << "\n";
}

plat::Window Session::EngineWindow() const { return device_.Windows().FindWindow(kEngineClass, kEngineTitle); }

void Session::Flush() {
  const auto& log = device_.Log();
  for (; printed_ < log.size(); ++printed_) Write(log[printed_]);
  out_.flush();
}

void Session::Write(const sim::LogEntry& e) {
  using sim::LogKind;
  std::string line;
  switch (e.kind) {
    case LogKind::Char:
      line = "char " + Hex(e.a, 4);
      if (names_) line += " " + CharName(static_cast<char16_t>(e.a));
      break;
    case LogKind::KeyDown:
    case LogKind::KeyUp:
      line = "key " + Hex(e.a, 2) + (e.kind == LogKind::KeyDown ? " down" : " up");
      if (names_) line += " " + tools_common::KeyCodeName(static_cast<uint8_t>(e.a));
      break;
    case LogKind::Raw:
      line = "raw " + Hex(e.a, 4);
      if (names_) line += " " + tools_common::KeyWordName(static_cast<uint16_t>(e.a));
      break;
    case LogKind::Start:
      line = "start " + Quote(device_.LogText1(e));
      if (e.b != 0 && !device_.LogText2(e).empty()) line += " " + Quote(device_.LogText2(e));
      break;
    case LogKind::Exit: {
      const std::u16string path = device_.LogText1(e);
      const std::string code = std::to_string(static_cast<int32_t>(e.b));
      if (SamePath(path, enginePath_)) {
        line = "exit " + code;
        break;
      }
      // The stand-ins that end at once are not the product's programs.
      if (std::none_of(programs_.begin(), programs_.end(),
                       [&](const std::u16string& p) { return SamePath(p, path); })) {
        return;
      }
      line = "exit " + Quote(FileName(path)) + " " + code;
      break;
    }
    case LogKind::WindowOpen:
    case LogKind::WindowClosed:
      if (IsEngine(e.pid)) return;
      line = "window " + Quote(device_.LogText1(e)) + (e.kind == LogKind::WindowOpen ? " open" : " closed");
      break;
    case LogKind::Reboot: line = "reboot"; break;
    case LogKind::HookReturned:
      line = "hook " + sim::ToUtf8(device_.LogText1(e)) + " " + std::to_string(static_cast<int32_t>(e.a));
      break;
    case LogKind::MessageBox:
      line = "msgbox " + Quote(device_.LogText1(e)) + " " + Quote(device_.LogText2(e));
      if (e.c >= 0) line += " -> " + ButtonWord(e.b);  // closed by an answer line
      break;
    case LogKind::Post:
      if (e.pid == 0) return;  // the script's own posts
      line = "post " + Quote(device_.LogText1(e)) + " " + std::to_string(e.a) + " " + std::to_string(e.b) + " " +
             std::to_string(e.c);
      break;
    case LogKind::IdleReset: line = "activity"; break;
    case LogKind::TextDrawn:
      if (device_.LogText2(e) == kEngineClass) {
        line = "hint " + Quote(device_.LogText1(e));
        break;
      }
      if (e.a == 0 || IsEngine(e.pid)) return;  // icons, and the engine's other windows
      line = "paint " +
             Quote(device_.Windows().TitleEver(reinterpret_cast<plat::Window>(static_cast<uintptr_t>(e.a)))) + " " +
             Quote(device_.LogText1(e));
      break;
    case LogKind::TrayAdd: line = "tray add " + Quote(device_.LogText1(e)); break;
    case LogKind::TrayDelete: line = "tray delete"; break;
    case LogKind::HotKey:
    case LogKind::Broadcast:
    case LogKind::EventSet:
    case LogKind::Menu: return;
  }
  out_ << e.time << " " << line << "\n";
}

}  // namespace tarvin_sim
