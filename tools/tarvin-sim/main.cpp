// tarvin-sim [--folder DIR] [--codepage CP] [--device KIND] [--program-folder PATH]
//            [--storage-card PATH]... [--keep DIR] [--names] [--stats] [SCRIPT]
//
// Runs the real engine and the settings utility on a simulated handheld so that a layout author can
// try a layout without a device, and a test can play a user's session. See kUsage for the script
// and the log.
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "tools/common/code_page_option.h"
#include "tools/common/terminal_text.h"
#include "tools/tarvin-sim/script.h"
#include "tools/tarvin-sim/session.h"

namespace fs = std::filesystem;

namespace {

// The full help text, printed to standard output only for --help or -h, after which the program
// exits with 0; usage errors show only the short form from Usage. Apart from the options, the
// behaviour it describes belongs to the script parser and the session; main checks only the
// command line, the script's readability and the folders.
constexpr const char* kUsage =
    R"(usage: tarvin-sim [--folder DIR] [--codepage CP] [--device KIND] [--program-folder PATH]
                  [--storage-card PATH]... [--keep OUT] [--names] [--stats] [SCRIPT]

Runs Tarvin on a simulated handheld and plays SCRIPT, a file or - for standard input (default: a
demo that types Russian text). The log of what happens goes to standard output; with --names its
char, key and raw lines also show the character or the key by name (see The log).

The device
  Its program folder PATH (default \Program Files\Tarvin) starts as a copy of DIR (default: a
  bundled folder with the sample layouts, a Tarvin.cfg that selects "Russian Default.TVL" as
  Layout1, and the program files Tarvin.exe, TarvinSettings.exe and TarvinScan.exe); DIR itself
  is never changed.
  CP is the device's ANSI code page, in which layout and configuration files are read (default
  1252). KIND is smartphone, pocketpc or windowsce (default): what the device answers when a
  program asks its kind; on a smartphone or a pocketpc the shell makes dialogs full screen with a
  Done button (id 1) and gives a program's main window a menu bar at the bottom of the screen. Each --storage-card PATH names a first-level folder such as "\Storage Card"
  that exists and carries the mark of a mounted volume; PATH may lie inside one. The start-up
  folder \Windows\StartUp exists. A window of class "SimEdit", title "Document", is in front and
  has the keyboard focus. At time 0 the engine Tarvin.exe of the program folder is started as the
  device's start-up starts it. The program folder's Tarvin.exe is the engine, its
  TarvinSettings.exe the settings utility and its TarvinScan.exe the scan code viewer, wherever
  they are started from.
  With --keep OUT, the device's whole file system is copied into the folder OUT at the end (made
  when missing), so that its files can be read byte for byte.
  Starting a path that names a file on the device (the files of DIR, and \Windows\notes.exe,
  \Windows\iexplore.exe, \Windows\fexplore.exe) runs a program that ends at once with code 0; a
  path without a file fails to start (the engine and the settings utility start without theirs),
  and a bare name such as fexplore.exe is looked for in \Windows. A message box is dismissed with
  its default button at once, unless an answer line answers it.
  The screen is 240x320 pixels. A dialog's units are 1.5 pixels across and 1.5 down (rounded), its
  frame is a 20-pixel caption, and it takes the foreground while it is open; a drop-down list's
  window is 20 pixels high, the height it is given being its dropped part.

The script
  One command a line. Blank lines are ignored, and # starts a comment (at the start of a line or
  after a blank). WORD is a key combination: four hex digits as in a layout file (0147), or by
  name, the modifiers Shift, Ctrl, Alt and Win joined with + before one key (Shift+G, Ctrl+Alt+F4,
  F2), in any case. A key's name is what its cap shows: A to Z, 0 to 9, F1 to F24, Num0 to Num9,
  Enter, Space, Tab, Esc, Backspace, Left, PageUp, CapsLock, LShift, ; = , - . / ` [ \ ] ' and the
  like, as --names prints them; Key_XX names any key code XX in hex. MS, MSG and WPARAM are
  decimal. After each command, everything that is due at that moment of device time happens
  before the next command.

    press WORD                 the user presses and releases that key combination: the flag bits
                               of its high byte held as Shift (01), Ctrl (02), Alt (04), Win (08)
                               around the key of its low byte
    type "TEXT"                the user types TEXT through the layout active at that moment: for
                               each character its key, pressed as often as its press level needs,
                               after the accent or modifier keys its column needs (each pressed
                               once; Caps Lock stays as it is). A key the layout does not catch
                               types what the keyboard itself types: A to Z, 0 to 9, with Shift
                               )!@#$%^&*(, Space, Tab, and Enter for \r. The keys are tried on
                               the engine's own translation from its state at that moment
                               (accent state, the modifiers it tracks, Caps Lock), so the ICQ
                               columns type only into a window the engine takes for the ICQ
                               messenger's. Of several ways the fewest presses win, then a key
                               without modifiers, then the lower key words. Presses come 100 ms
                               apart, those of one key that are to count together 100 ms or half
                               the keypress timeout apart, whichever is shorter; after a
                               character's last press the device runs on until the engine has
                               let it out (a key with several press levels waits one keypress
                               timeout), and the next line comes 100 ms after the last press at
                               the earliest. A character that no key types stops the run before
                               any of TEXT is typed; one that does not arrive in the focused
                               window stops it there
    expect "TEXT"              the focused window holds TEXT at that moment; when it holds
                               anything else the run stops. Nothing is logged
    wait MS                    MS milliseconds of device time pass
    foreground "CLASS" "TITLE" a window of another program with that class and title becomes the
                               foreground window and takes the keyboard focus (the same window
                               again, with its text, when one was named before)
    capslock on|off            the device's Caps Lock state
    post MSG [WPARAM]          another program posts message MSG with WPARAM (default 0) and
                               lParam 0 to the engine's window
    start                      the engine program is started again
    ornitap                    a window of class "OrnitapWndClass", title "Ornitap Window", exists
                               from now on (it does not take the focus)
    tray about|next|settings|unload|none
                               the user taps the engine's tray icon and picks that menu item
                               (none: the menu closes without a choice)
    hotkeys                    log the hot keys that the engine's window holds now
    hotkeys "TITLE"            log how many hot keys the window titled TITLE holds now
    answer ok|cancel|yes|no [MS]
                               the next message box (of any program) is answered with that button
                               MS milliseconds of device time after it opens (default 0); until
                               then the box's program goes on handling its timers, hot keys and
                               messages, but its own work waits for the box. A box without that
                               button (the engine's boxes have OK alone) is answered with its
                               default button at the same time. Answers are used in order; one
                               left over at the end does nothing
    run NAME                   the user starts the program NAME of the program folder
                               (TarvinSettings.exe, TarvinScan.exe, Tarvin.exe) from its shortcut
    click "TITLE" ID           the user clicks button or check box ID (decimal) in the window or
                               dialog titled TITLE (the newest one with that title); a check box
                               ticks or clears. On a dialog, ID 2 without such a control is the
                               close button, and ID 1 without one the Done button of a full-screen
                               dialog on a smartphone or pocketpc
    choose "TITLE" ID DATA     the user selects, in choice list ID, the entry with item data DATA
                               (decimal)
    edit "TITLE" ID "TEXT"     the user replaces the text of edit box ID with TEXT (cut at the
                               box's limit)
    menu "TITLE" ID            the user picks command ID from that window's menu
    show "TITLE"               log every control of that window or dialog
    install                    the device's cabinet installer installs the package into the
                               program folder: it calls the setup hook's Install_Init, then
                               Install_Exit, from a program of its own (\Windows\wceload.exe), so
                               the script goes on while Install_Exit waits for the settings utility
    uninstall                  the package is removed: Uninstall_Init, then Uninstall_Exit (from
                               \Windows\unload.exe)
    lock "FILE"                another program holds FILE open without sharing: no program can
                               read, write, replace or remove it until unlock
    deny "FILE"                FILE's access rights forbid reading it until unlock; it can still
                               be replaced or removed, and a file put in its place is readable
    unlock "FILE"              FILE is open to the programs again
                               FILE is a device path, its backslashes doubled in the quotes
                               ("\\Windows\\notes.txt"), or the name of a file in the program
                               folder ("Tarvin.cfg"); it need not exist yet

  A user's action that finds no such window or control, a disabled one (also every control of a
  dialog while a dialog it owns is open), or no entry with that item data does nothing; a message
  on standard error names the line.

  Quoted strings take the escapes \" \\ \r \n; the texts of type and expect are UTF-8. A bad
  line stops the script before the device starts, with a message naming the line. A type or
  expect line that fails stops the run where it stands: the log so far is written, then a message
  on standard error names the line and the character, or both texts, quoted, with the code point
  of every character when any is not plain ASCII.
  After the last line the device runs 1000 ms more.

The log
  One event a line: the device time in milliseconds, a blank, then one of

    char XXXX                          one UTF-16 unit typed into the focused window
    key XX down | key XX up            a key transition that a program injected (virtual-key code)
    raw WORD                           a press that no hot key caught, reaching the focused window
    start "PATH" ["PARAMS"]            a program started (the parameters only when there are any);
                                       a start that fails shows in what the starter does next
    hint "TEXT"                        the engine drew TEXT into its own window: the popup hint
                                       became visible with that text (not logged in tray mode,
                                       where the hint is the tray icon's picture and tip)
    tray add "TIP" | tray delete       the engine's tray icon added with its tip, or removed
    msgbox "TITLE" "TEXT" [-> BUTTON]  a message box, logged when it opens; dismissed at once, or
                                       with -> BUTTON when an answer line closed it: the button
                                       it returned (ok, cancel, yes, no, abort, retry, ignore)
    post "CLASS" MSG WPARAM LPARAM     a message that a program posted to another program's window
                                       (the script's own posts are not logged)
    activity                           the engine reported user activity to the device
    hotkey XXXX MODS XX                (after hotkeys) hot key id, modifiers in decimal (1 Alt,
                                       2 Ctrl, 4 Shift, 8 Win), key code; in order of id
    exit CODE                          an engine program ended with that exit code
    exit "NAME" CODE                   another program of the product (TarvinSettings.exe,
                                       TarvinScan.exe) ended with that exit code
    window "TITLE" open | window "TITLE" closed
                                       a top-level window or dialog of a program other than the
                                       engine shown, or hidden, removed or ended
    paint "TITLE" "TEXT"               a program other than the engine drew TEXT into its window
                                       titled TITLE
    control ID KIND "TEXT" [disabled] [checked] [selected DATA] [entries DATA "TEXT" ...]
                                       (after show) one line per control, in the order they were
                                       made: KIND is static, button, checkbox, edit, combo, list or
                                       spinner; TEXT its caption or text; the item data of the
                                       selected entry; the entries with their item data in the
                                       order the list shows them
    holds "TITLE" N                    (after hotkeys "TITLE") that window holds N hot keys
    file "PATH" locked|denied|open     (after lock, deny, unlock) what now keeps the programs
                                       from the file at that device path
    reboot                             a program soft-reset the device; the run ends there
    hook NAME RESULT                   an entry point of the setup hook library (Install_Init,
                                       Install_Exit, Uninstall_Init, Uninstall_Exit) returned
                                       RESULT to the installer

  The last line is text "...": the text of the focused window (not after a reboot, nor after a
  type or expect line stopped the run). With --stats, a line for each program that ran follows,
  in the order they started: stats PID "PATH" timer N hotkey N posted N, how many times it was
  woken in the run by its timers, by hot keys and by other posted messages. Strings are UTF-8 in double quotes, with ", \, CR and LF
  written as \", \\, \r and \n, and other control characters as \u00XX.
  With --names, a char line adds the character as such a string (50 char 00FC "ü"), a key line
  the key's name (260 key 41 down A) and a raw line the combination's (0 raw 0141 Shift+A);
  half of a surrogate pair shows as its escape, "\uD83D".

Exit status: 0 when the script ran, 1 when a type or expect line stopped it or the device's files
could not be made or kept, 2 for bad usage or a bad script line.
)";

// Prints the problem and the short usage to standard error, pointing to --help, and returns 2 so
// that every caller in main can return it directly.
int Usage(const std::string& problem) {
  std::cerr << "tarvin-sim: " << problem << "\n"
            << "usage: tarvin-sim [--folder DIR] [--codepage CP] [--device KIND] [--program-folder PATH]\n"
            << "                  [--storage-card PATH]... [--keep OUT] [--names] [--stats] [SCRIPT]   (--help for "
               "more)\n";
  return 2;
}

// The parts of a device folder path: "\a\b" gives a and b. False for a path that is not absolute
// and clean (empty parts, . or .., characters no file name may hold).
bool DeviceFolderParts(const std::string& path, std::vector<std::string>& parts) {
  // The path must start with a backslash and have something after it: "\" alone, or "Program
  // Files" without its leading backslash, is refused here.
  if (path.size() < 2 || path[0] != '\\') return false;
  std::string rest = path.substr(1);
  // One trailing backslash is dropped, so "\Storage Card\" gives the same part as "\Storage Card";
  // a second one would leave an empty last part and is refused below.
  if (rest.back() == '\\') rest.pop_back();
  size_t start = 0;
  // The loop runs while start is at most the size so that the part after the last backslash is
  // taken too. For rest "a\b", the first pass takes "a" and sets start to 2; the second finds no
  // backslash, takes "b" and sets start to 4, which ends the loop.
  while (start <= rest.size()) {
    size_t end = rest.find('\\', start);
    if (end == std::string::npos) end = rest.size();
    const std::string part = rest.substr(start, end - start);
    // Doubled backslashes such as "\a\\b" give an empty part. "." and ".." are refused, so the
    // joined host path cannot leave the device root.
    if (part.empty() || part == "." || part == ".." || part.find_first_of("/:*?\"<>|") != std::string::npos) {
      return false;
    }
    // Characters below 0x20 are refused; bytes of 0x80 and above pass, so UTF-8 names are kept.
    for (unsigned char c : part) {
      if (c < 0x20) return false;
    }
    // Parts are appended, so main clears the vector before reusing it.
    parts.push_back(part);
    start = end + 1;
  }
  return !parts.empty();
}

// Rebuilds a device path from its parts, each with a leading backslash: {"Program Files",
// "Tarvin"} gives "\Program Files\Tarvin", and an empty list gives an empty string.
std::string JoinDevicePath(const std::vector<std::string>& parts) {
  std::string out;
  for (const std::string& p : parts) out += "\\" + p;
  return out;
}

using tools_common::ParseCodePage;

// The bundled folder and demo sit beside the build's bin folder, found from the program's own
// place so that the current directory does not matter.
fs::path SharedFolder() {
  std::error_code ec;
  // /proc/self/exe is the Linux link to the running program. When it cannot be read, the result is
  // an empty path, and the defaults in main become the relative paths "device" and "demo.sim".
  fs::path self = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return {};
  // This goes two levels up from the program: for /opt/t/bin/tarvin-sim it gives
  // /opt/t/share/tarvin-sim.
  return self.parent_path().parent_path() / "share" / "tarvin-sim";
}

// Reads the whole stream through its buffer. Only a hard stream error counts as failure, so empty
// input gives an empty text and true.
bool ReadAll(std::istream& in, std::string& text) {
  std::ostringstream buffer;
  buffer << in.rdbuf();
  text = buffer.str();
  return !in.bad();
}

// The device's root on the host, removed when the run ends.
class DeviceRoot {
 public:
  // mkdtemp replaces the six X characters with a unique suffix and makes the folder. When it
  // fails, path_ stays empty, and main checks for that before the folder is used.
  DeviceRoot() {
    std::string pattern = (fs::temp_directory_path() / "tarvin-sim-XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  }
  // Removes the whole tree, so nothing of the run is left unless --keep copied it before; errors
  // in removing are ignored.
  ~DeviceRoot() {
    std::error_code ec;
    if (!path_.empty()) fs::remove_all(path_, ec);
  }
  // Copying is deleted because two copies would each remove the same folder.
  DeviceRoot(const DeviceRoot&) = delete;
  DeviceRoot& operator=(const DeviceRoot&) = delete;
  const std::string& path() const { return path_; }

 private:
  // Empty when no folder could be made.
  std::string path_;
};

// The program folder as a copy of `folder`, the storage cards' folders, and the few programs every
// handheld has.
bool FillDevice(const fs::path& root, const fs::path& folder, const std::vector<std::string>& programParts,
                const std::vector<std::string>& cards, std::string& problem) {
  // One error code serves every step, and each step checks it before the next step runs.
  std::error_code ec;
  fs::path programFolder = root;
  for (const std::string& part : programParts) programFolder /= part;
  // Each storage card is one folder directly under the root; create_directories also succeeds when
  // the folder already exists.
  for (const std::string& card : cards) {
    fs::create_directories(root / card, ec);
    if (ec) {
      problem = "cannot make the storage card " + card + ": " + ec.message();
      return false;
    }
  }
  // The program folder is made with its parents, which may include a storage card made above, and
  // then DIR's contents are copied into it. The copy is skipped when making the folder failed, and
  // either failure is reported as a failure to copy DIR.
  fs::create_directories(programFolder, ec);
  if (!ec) fs::copy(folder, programFolder, fs::copy_options::recursive, ec);
  if (ec) {
    problem = "cannot copy " + folder.string() + ": " + ec.message();
    return false;
  }
  fs::create_directories(root / "Windows", ec);
  // Each temporary ofstream makes an empty file and closes it at once. Per the help text, a path
  // that names a file on the device starts a program that ends at once, so these empty files are
  // enough.
  for (const char* name : {"notes.exe", "iexplore.exe", "fexplore.exe"}) {
    std::ofstream(root / "Windows" / name);
  }
  return true;
}

// Copies the device's whole file system into `out`.
bool KeepDevice(const fs::path& root, const fs::path& out, std::string& problem) {
  // The copy overwrites files that already exist, so OUT may hold an earlier run; files in OUT
  // that the device does not have are left as they are.
  std::error_code ec;
  fs::create_directories(out, ec);
  if (!ec) fs::copy(root, out, fs::copy_options::recursive | fs::copy_options::overwrite_existing, ec);
  if (ec) {
    problem = "cannot keep the device's files in " + out.string() + ": " + ec.message();
    return false;
  }
  return true;
}

// How often each program was woken in the run; the driver (pid 0) is the script itself.
void WriteStats(const sim::SimDevice& device, std::ostream& out) {
  // Wake counts are indexed by pid, and the loop starts at 1 so that the driver's entry is never
  // printed. Each program's path is quoted by the same rules as the log's strings.
  const auto& wakes = device.Scheduler().WakeCounts();
  for (size_t pid = 1; pid < wakes.size(); ++pid) {
    const sim::Wakes& w = wakes[pid];
    out << "stats " << pid << " " << tarvin_sim::Quote(device.Scheduler().ProgramPathOf(static_cast<int>(pid)))
        << " timer " << w.timers << " hotkey " << w.hotKeys << " posted " << w.posted << "\n";
  }
}

}  // namespace

int main(int argc, char** argv) {
  // The have flags tell an option given with an empty value apart from one left out: "--folder ''"
  // counts as given and then fails as not a folder.
  std::string folderArg, scriptArg, keepArg;
  bool haveFolder = false, haveScript = false, haveKeep = false, names = false, stats = false;
  uint32_t codePage = 1252;
  tarvin_sim::DeviceSetup setup;
  // The default program folder. --program-folder replaces these parts as a whole.
  std::vector<std::string> programParts = {"Program Files", "Tarvin"};
  std::vector<std::string> cards;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // Help wins wherever it stands, but only once it is reached: in "--device foo --help" the bad
    // device kind returns 2 first.
    if (arg == "--help" || arg == "-h") {
      std::cout << kUsage;
      return 0;
    }
    if (arg == "--stats") {
      stats = true;
      continue;
    }
    if (arg == "--names") {
      names = true;
      continue;
    }
    // Options that take a value are checked together, and the value is taken with ++i without
    // being parsed as an option, so "--keep --stats" keeps the files in a folder named --stats.
    if (arg == "--folder" || arg == "--codepage" || arg == "--device" || arg == "--program-folder" ||
        arg == "--storage-card" || arg == "--keep") {
      if (i + 1 >= argc) return Usage(arg + " needs a value");
      const std::string value = argv[++i];
      if (arg == "--folder") {
        folderArg = value;
        haveFolder = true;
      } else if (arg == "--keep") {
        keepArg = value;
        haveKeep = true;
      } else if (arg == "--device") {
        // The device kinds match exactly and in lower case only; "Smartphone" is refused.
        if (value == "smartphone") {
          setup.kind = sim::DeviceKind::Smartphone;
        } else if (value == "pocketpc") {
          setup.kind = sim::DeviceKind::PocketPC;
        } else if (value == "windowsce") {
          setup.kind = sim::DeviceKind::WindowsCE;
        } else {
          return Usage("unknown device kind \"" + value + "\" (smartphone, pocketpc or windowsce)");
        }
      } else if (arg == "--program-folder") {
        // Cleared first because DeviceFolderParts appends, so a second --program-folder replaces
        // the first.
        programParts.clear();
        if (!DeviceFolderParts(value, programParts)) {
          return Usage("the program folder must be a device path such as \\Program Files\\Tarvin, not \"" + value +
                       "\"");
        }
      } else if (arg == "--storage-card") {
        std::vector<std::string> parts;
        // A card must be exactly one part: "\Storage Card\Sub" is refused.
        if (!DeviceFolderParts(value, parts) || parts.size() != 1) {
          return Usage("a storage card must be a first-level folder such as \\Storage Card, not \"" + value + "\"");
        }
        cards.push_back(parts[0]);
      } else if (!ParseCodePage(value, codePage)) {
        return Usage("bad code page \"" + value + "\"");
      }
      continue;
    }
    // A bare "-" is not an option; it is taken as the script and means standard input.
    if (arg.size() > 1 && arg[0] == '-') return Usage("unknown option " + arg);
    if (haveScript) return Usage("more than one script");
    scriptArg = arg;
    haveScript = true;
  }

  // Computed even when --folder and a script are both given; it is used only for the defaults.
  const fs::path shared = SharedFolder();
  const fs::path folder = haveFolder ? fs::path(folderArg) : shared / "device";
  std::error_code ec;
  // A folder that the user gave and that does not exist is a usage error (2); a missing bundled
  // folder is a problem of the installation and gives 1.
  if (!fs::is_directory(folder, ec)) {
    if (haveFolder) return Usage(folderArg + ": not a folder");
    std::cerr << "tarvin-sim: the bundled device folder is missing (" << folder.string() << ")\n";
    return 1;
  }

  std::string scriptName, text;
  // The name is used only in error messages, e.g. "standard input:4: ...".
  if (haveScript && scriptArg == "-") {
    scriptName = "standard input";
    if (!ReadAll(std::cin, text)) return Usage("cannot read standard input");
  } else {
    scriptName = haveScript ? scriptArg : (shared / "demo.sim").string();
    std::ifstream in(scriptName, std::ios::binary);
    // A folder given as the script is refused explicitly, as opening it for reading need not fail.
    // A script the user named gives 2 when it cannot be read, and the missing demo gives 1.
    if (!in || fs::is_directory(scriptName, ec) || !ReadAll(in, text)) {
      if (haveScript) return Usage("cannot read " + scriptName);
      std::cerr << "tarvin-sim: the bundled demo script is missing (" << scriptName << ")\n";
      return 1;
    }
  }

  std::vector<tarvin_sim::Command> commands;
  tarvin_sim::ScriptError error;
  // The script is parsed before the device exists, so a bad line costs no folder copy and ends
  // with 2.
  if (!tarvin_sim::ParseScript(text, commands, error)) {
    std::cerr << "tarvin-sim: " << scriptName << ":" << error.line << ": "
              << tools_common::EscapeControls(error.message) << "\n";
    return 2;
  }

  // The root is made only after the arguments and the script are checked, and its destructor
  // removes it on every return below.
  DeviceRoot root;
  std::string problem;
  if (root.path().empty()) {
    std::cerr << "tarvin-sim: cannot make a folder for the device\n";
    return 1;
  }
  if (!FillDevice(root.path(), folder, programParts, cards, problem)) {
    std::cerr << "tarvin-sim: " << problem << "\n";
    return 1;
  }
  setup.codePage = codePage;
  // The path rebuilt from its parts, so "\Program Files\Tarvin\" reaches the session without its
  // trailing backslash.
  setup.programFolder = sim::FromUtf8(JoinDevicePath(programParts));
  // Each card is passed as a device path, "\" followed by its one part.
  for (const std::string& card : cards) setup.storageCards.push_back(sim::FromUtf8("\\" + card));
  std::unique_ptr<tarvin_sim::Session> session;
  // An invalid_argument from the session's constructor is reported as an unknown code page with
  // status 2; no other exception is caught here.
  try {
    session = std::make_unique<tarvin_sim::Session>(root.path(), setup, std::cout, names);
  } catch (const std::invalid_argument&) {
    return Usage("unknown code page " + std::to_string(codePage));
  }
  // Its result alone chooses between exit status 0 and 1 at the end, after the stats and the kept
  // files.
  const bool played = session->Play(commands);
  // The stats are written after the log and before the session is destroyed, since they read its
  // device's scheduler; they appear whether or not the script ran to its end.
  if (stats) WriteStats(session->Device(), std::cout);
  // The programs are stopped before their files are copied; a run that a line stopped keeps them
  // too, to show what it left.
  session.reset();
  // A failure to keep the files gives 1 even when the script ran.
  if (haveKeep && !KeepDevice(root.path(), keepArg, problem)) {
    std::cerr << "tarvin-sim: " << problem << "\n";
    return 1;
  }
  return played ? 0 : 1;
}
