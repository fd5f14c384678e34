// tarvin-check, run as a program: its lines, hints, warnings, dump, summary and picture, and its
// exit status.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/unit/support/temp_folder.h"

namespace {

// What one run of the tool left: its exit status, -1 unless it exited normally, and everything it
// wrote to stdout and to stderr.
struct ToolRun {
  int status;
  std::string out;
  std::string err;
};

// Single-quotes an argument for the POSIX shell, writing each ' as '\'' (close, escaped quote,
// reopen), so blanks, commas, * and control characters reach the tool as one unchanged word; it's
// becomes 'it'\''s'.
std::string Quote(const std::string& arg) {
  std::string q = "'";
  for (char c : arg) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

class TarvinCheckTest : public ::testing::Test {
 protected:
  // Runs the tool once through the shell: stdout comes back through popen, stderr through a file
  // in the folder that each call overwrites.
  ToolRun Check(const std::vector<std::string>& args) {
    const std::string runner = TARVIN_CHECK_RUNNER;  // a shell command prefix, or none
    // The runner is added unquoted so that it may be several words; the tool path and each
    // argument are quoted.
    std::string command = runner.empty() ? "" : runner + " ";
    command += Quote(TARVIN_CHECK_PATH);
    for (const std::string& a : args) command += " " + Quote(a);
    // stderr goes to a file, so that only stdout needs reading through the pipe.
    command += " 2>" + Quote(folder.path() + "/stderr.txt");
    ToolRun run;
    FILE* pipe = popen(command.c_str(), "r");
    // A shell that cannot start is a test failure with status -1 and no output, so the checks
    // after it fail too.
    if (pipe == nullptr) {
      ADD_FAILURE() << "cannot run " << command;
      return {-1, "", ""};
    }
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) run.out.append(buffer, n);
    // pclose waits for the tool and gives its wait status; stdout has been read to its end before
    // it, and a death by signal counts as -1.
    const int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    // Read only after pclose, when the tool has finished writing it.
    run.err = folder.Read("stderr.txt");
    return run;
  }
  // The path of a file in the temporary folder; the file need not exist.
  std::string In(const std::string& name) const { return folder.path() + "/" + name; }
  // A shell command's exit status, its output in `output.txt` of the folder.
  int Run(const std::string& command) {
    // Both streams go to output.txt, so a failed helper's messages can be shown with the failure.
    const int status = std::system((command + " >" + Quote(In("output.txt")) + " 2>&1").c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  // A fresh folder for each test, holding the layouts, stderr.txt, output.txt and the pictures.
  testing_support::TempFolder folder;
};

// Each line names the file without its folder, then the layout's name from its Layout line.
TEST_F(TarvinCheckTest, ReadsTheSampleLayouts) {
  const std::string dir = TARVIN_RESOURCES_DIR;
  const ToolRun run =
      Check({dir + "/Simple Sample.TVL", dir + "/Russian Default.TVL", dir + "/Russian, Default Smartphone.TVL"});
  EXPECT_EQ(run.out,
            "Simple Sample.TVL: ok: Simple Sample\n"
            "Russian Default.TVL: ok: Russian, Full-size Keyboard\n"
            "Russian, Default Smartphone.TVL: ok: Russian, Smartphone Keypad\n");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
}

TEST_F(TarvinCheckTest, PrintsTheDevicesMessageForFilesThatDoNotRead) {
  folder.Write("Bad.TVL", "Layout B\r\nHint B\r\nfoo bar\r\n");
  folder.Write("Good.TVL", "Layout Good\r\nHint G\r\n");
  folder.Write("NoHint.TVL", "Layout N\n");
  const ToolRun run = Check({In("Bad.TVL"), In("Good.TVL"), In("Missing.TVL"), In("NoHint.TVL")});
  EXPECT_EQ(run.out,
            "Bad.TVL(3): Invalid keyword \"foo\"\n"
            "Good.TVL: ok: Good\n"
            "Error opening file \"Missing.TVL\" for reading\n"
            "NoHint.TVL(2): No valid layout hint text was found!\n");
  EXPECT_EQ(run.status, 1);
}

// The device's rules, not the host's: its code page in the message, its byte limit, its refusal of
// long names, its file names without regard to case, and no reading of anything but a file.
TEST_F(TarvinCheckTest, ReadsEachFileByTheDevicesRules) {
  const std::string head = "Layout T\r\nHint H\r\n";
  // head is 18 bytes, so 66539 semicolons and the LF make the file exactly 66558 bytes; Over.TVL
  // is one byte longer.
  const std::string full = head + std::string(66558 - head.size() - 1, ';') + "\n";  // the device reads this much
  // 59 + 4 = 63 characters, one more than the 62 the message allows.
  const std::string longName = std::string(59, 'n') + ".TVL";
  // The third line's keyword is non-ASCII; read in 1251, it comes back in the message as UTF-8.
  folder.Write("Ru.TVL", head + "\xCA\xEB\xE0\xE2\xE8\xF8\xE0 0041\r\n");
  folder.Write("Full.TVL", full);
  folder.Write("Over.TVL", full + "K");
  folder.Write(longName, head);
  // Written as Mixed.TvL and asked for as MIXED.tvl: the file is found, and the message keeps the
  // name as given.
  folder.Write("Mixed.TvL", head);
  // A folder bearing a layout's name must be refused like a missing file.
  std::filesystem::create_directories(In("Folder.TVL"));
  const struct {
    std::vector<std::string> args;
    std::string out;
    int status;
  } cases[] = {
      {{"--codepage", "1251", In("Ru.TVL")},
       "Ru.TVL(3): Invalid keyword \"\xD0\xBA\xD0\xBB\xD0\xB0\xD0\xB2\xD0\xB8\xD1\x88\xD0\xB0\"\n",
       1},
      {{In("Full.TVL")}, "Full.TVL: ok: T\n", 0},
      {{In("Over.TVL")}, "File \"Over.TVL\" is too long: a layout file has at most 66558 bytes\n", 1},
      {{In(longName)}, "File name \"" + longName + "\" is too long: a layout file name has at most 62 characters\n", 1},
      {{In("MIXED.tvl")}, "MIXED.tvl: ok: T\n", 0},
      {{In("Folder.TVL")}, "Error opening file \"Folder.TVL\" for reading\n", 1},
      {{In("Wild*.TVL")}, "Error opening file \"Wild*.TVL\" for reading\n", 1},
      {{folder.path() + "/no-such-folder/Ru.TVL"}, "Error opening file \"Ru.TVL\" for reading\n", 1},
  };
  // stderr stays empty in every case: the messages about files go to stdout.
  for (const auto& c : cases) {
    const ToolRun run = Check(c.args);
    EXPECT_EQ(run.out, c.out) << c.args.back();
    EXPECT_EQ(run.status, c.status) << c.args.back();
    EXPECT_EQ(run.err, "") << c.args.back();
  }
}

// Layout text never drives the terminal: its control characters are escaped in the names, hints,
// paths, file names and messages printed; other text, non-ASCII included, stays as it is.
TEST_F(TarvinCheckTest, EscapesControlCharactersOfLayoutText) {
  // Escape sequences, BEL and DEL in the name, the hint and an Exec path.
  folder.Write("Red.TVL",
               "Layout R\x1B[31mE\x07"
               "D \xE9\r\nHint H\x1B]0:x\x07"
               "i\x7F\r\nExec 0001 a\x7F.exe\r\n");
  folder.Write("Bad.TVL", "Layout B\r\nHint B\r\nfoo\x7F\x1B[2J 0041\r\n");
  // The file name given carries an escape sequence and BEL too, and no such file exists.
  const ToolRun run = Check({"--dump", In("Red.TVL"), In("Bad.TVL"), In("No\x1B[2J\x07.TVL")});
  const std::string out = run.out;
  EXPECT_EQ(out.substr(0, out.find("hardware:")),
            "Red.TVL: ok: R\\u001B[31mE\\u0007D \xC3\xA9\n"
            "name: R\\u001B[31mE\\u0007D \xC3\xA9\n"
            "hint: H\\u001B]0:x\\u0007i\\u007F\n");
  // The dump lines in between are not compared here; the tail starts at the Exec line.
  const std::string tail = out.substr(out.find("exec "));
  EXPECT_EQ(tail,
            "exec 0001 path \"a\\u007F.exe\" params none\n"
            "Bad.TVL(3): Invalid keyword \"foo\\u007F\"\n"
            "Error opening file \"No\\u001B[2J\\u0007.TVL\" for reading\n");
  // No byte may be a C0 control other than the newline, nor DEL; where char is signed, c >= 0
  // keeps the bytes of UTF-8 characters out of the check.
  for (char c : out) EXPECT_FALSE((c >= 0 && c < 0x20 && c != '\n') || c == 0x7F) << static_cast<int>(c);
}

TEST_F(TarvinCheckTest, DumpsTheLayoutOfEachFileThatReads) {
  // Sets a shift key, an accent key, a timeout, a key with two levels and two Exec lines.
  folder.Write("Dump.TVL",
               "Layout D\r\nHint Dee\r\nHardware Wizard\r\nShiftKey 0010 0110\r\nAccentKey 00C0\r\n"
               "KeypressTimeout 01F4\r\n"
               "Key 0041 c0061 c00E1\r\nKey2 0041 k0241 e0001 c0062 c0063\r\n"
               "Exec 0001 \"\\Windows\\My \\\"App\\\".exe\"\r\nExec 00FF x.exe Say \"Hi\"\r\n");
  folder.Write("Bad.TVL", "Layout\r\n");
  const ToolRun run = Check({"--dump", In("Dump.TVL"), In("Bad.TVL")});
  EXPECT_EQ(run.out,
            "Dump.TVL: ok: D\n"
            "name: D\n"
            "hint: Dee\n"
            "hardware: 1\n"
            "internal: shift=1 capslock=0 ctrl=0 alt=0 win=0\n"
            "shiftKeys: 0010 0110 0000 0000\n"
            "capsLockKeys: 0000 0000 0000 0000\n"
            "winKeys: 0000 0000 0000 0000\n"
            "ctrlKeys: 0000 0000 0000 0000\n"
            "altKeys: 0000 0000 0000 0000\n"
            "accentKeys: 00C0 0000 0000 0000\n"
            "accent2Keys: 0000 0000 0000 0000\n"
            "accent3Keys: 0000 0000 0000 0000\n"
            "keypressTimeout: 01F4\n"
            "key 0041 levels 2\n"
            "  0: c0061 c00E1 c00E1 c00E1 c0061 c00E1 c00E1 c00E1\n"
            "  1: k0241 e0001 e0001 e0001 c0062 c0063 c0063 c0063\n"
            "exec 0001 path \"\\\\Windows\\\\My \\\\\" params \"App\\\\\\\".exe\\\"\"\n"
            "exec 00FF path \"x.exe\" params \"Say \\\"Hi\\\"\"\n"
            "Bad.TVL(2): No valid layout name was found!\n");
  EXPECT_EQ(run.status, 1);
}

TEST_F(TarvinCheckTest, ReadsInTheCodePageGivenAndPrintsUtf8) {
  // The same three bytes give different UTF-8 text read in 1251 and in the default 1252.
  folder.Write("Ru.TVL", "Layout \xD0\xF3\xF1\r\nHint \xD0\xD3\r\n");
  EXPECT_EQ(Check({"--codepage", "1251", In("Ru.TVL")}).out, "Ru.TVL: ok: \xD0\xA0\xD1\x83\xD1\x81\n");
  EXPECT_EQ(Check({In("Ru.TVL")}).out, "Ru.TVL: ok: \xC3\x90\xC3\xB3\xC3\xB1\n") << "1252 by default";
}

// Each bad use must give status 2, nothing on stdout and the usage line somewhere in stderr.
TEST_F(TarvinCheckTest, RefusesBadUsageWithStatus2) {
  folder.Write("Good.TVL", "Layout Good\r\nHint G\r\n");
  // No file at all, an option with no file, an unknown option, --codepage as the last word, a code
  // page that is no number, and one that is unknown.
  const std::vector<std::vector<std::string>> cases = {
      {},
      {"--dump"},
      {"--verbose", In("Good.TVL")},
      {In("Good.TVL"), "--codepage"},
      {"--codepage", "abc", In("Good.TVL")},
      {"--codepage", "77777", In("Good.TVL")},
  };
  for (const auto& args : cases) {
    const ToolRun run = Check(args);
    const std::string shown = args.empty() ? "(none)" : args[0];
    EXPECT_EQ(run.status, 2) << shown;
    EXPECT_EQ(run.out, "") << shown;
    EXPECT_NE(run.err.find("usage: tarvin-check [--codepage CP] [--dump] [--summary] [--svg FILE.svg] FILE..."),
              std::string::npos)
        << shown;
  }
  // "--" ends the options, so the next word is read as a file.
  EXPECT_EQ(Check({"--", In("Good.TVL")}).status, 0);
}

TEST_F(TarvinCheckTest, HelpAndVersionGoToStdoutWithStatus0) {
  const ToolRun help = Check({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.err, "");
  // rfind with position 0 returning 0 means stdout starts with the usage line.
  EXPECT_EQ(help.out.rfind("usage: tarvin-check [--codepage CP] [--dump] [--summary] [--svg FILE.svg] FILE...\n", 0),
            0u);
  for (const char* option : {"--codepage CP", "--dump", "--summary", "--svg FILE.svg", "--help", "--version"}) {
    // Each option stands on its own line, indented two blanks and followed by a blank.
    EXPECT_NE(help.out.find(std::string("\n  ") + option + " "), std::string::npos) << option;
  }
  // no-such.TVL would make the status 1 were it read, so status 0 shows --help stops before any
  // file.
  EXPECT_EQ(Check({"--dump", "--help", "no-such.TVL"}).status, 0) << "help wins over the files";

  const ToolRun version = Check({"--version"});
  // The version line alone goes to stdout, exactly.
  EXPECT_EQ(version.out, "tarvin-check (Tarvin Typist v1.4)\n");
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.err, "");
}

TEST_F(TarvinCheckTest, RefusedCodePageListsTheCodePagesItTakes) {
  folder.Write("Good.TVL", "Layout Good\r\nHint G\r\n");
  const struct {
    std::vector<std::string> args;
    std::string problem;
  } cases[] = {
      {{"--codepage", "abc", In("Good.TVL")}, "tarvin-check: not a code page number: abc\n"},
      {{"--codepage", "77777", In("Good.TVL")}, "tarvin-check: unknown code page 77777\n"},
      {{In("Good.TVL"), "--codepage"}, "tarvin-check: --codepage needs a code page number\n"},
  };
  for (const auto& c : cases) {
    const ToolRun run = Check(c.args);
    EXPECT_EQ(run.status, 2) << c.problem;
    EXPECT_EQ(run.out, "") << c.problem;
    // stderr starts with the particular problem, then the heading of the list of the devices' code
    // pages.
    EXPECT_EQ(run.err.rfind(c.problem + "--codepage takes a code page number; those of the devices are:\n", 0), 0u)
        << run.err;
    // Each entry is a line of its own: two blanks, the number, two blanks, the name.
    for (const char* line : {"\n  1250  Central European\n", "\n  1251  Cyrillic\n",
                             "\n  1252  Western European (the default)\n", "\n  1258  Vietnamese\n"}) {
      EXPECT_NE(run.err.find(line), std::string::npos) << line;
    }
  }
  EXPECT_EQ(Check({"--codepage", "1251", In("Good.TVL")}).status, 0) << "a listed code page is taken";
}

// The reader's message stays the first line; the hint says what the file shows for certain.
TEST_F(TarvinCheckTest, HintsExplainTheReadersMessage) {
  const std::string head = "Layout T\r\nHint H\r\n";  // lines 1 and 2
  const struct {
    std::string body;
    std::string message;  // the reader's, exactly as the device shows it
    std::string hint;     // empty: none
  } cases[] = {
      {"Key 0041 c0061\r\nKey 0042 c0062\r\nKey 0041 c0041\r\n", "T.TVL(5): Missing Key 41 definition",
       "Key 0041 (A) is defined twice: on line 3 and again on line 5; a key has one Key line, so remove one of them, "
       "or write this one as Key2 if it is meant for 2 quick presses"},
      {"Key 0141 c0041\r\nKey2 0141 c0042\r\nKey2 0141 c0043\r\n", "T.TVL(5): Missing Key2 141 definition",
       "Key2 0141 (Shift+A) is defined twice: on line 4 and again on line 5; a key has one Key2 line, so remove one "
       "of them, or write this one as Key3 if it is meant for 3 quick presses"},
      {"Key2 0041 c0061\r\nKey 0041 c0062\r\n", "T.TVL(3): Missing Key2 41 definition",
       "Key2 0041 (A) comes before the Key 0041 line it builds on, which is on line 4: a key's lines go in order, "
       "Key, Key2 ... Key6, so move line 4 above this one"},
      {"Key 0041 c0061\r\nKey3 0041 c0062\r\n", "T.TVL(4): Missing Key3 41 definition",
       "Key3 0041 (A) needs a Key2 0041 line before it, and the file has none: a key's lines go in order, Key, Key2 "
       "... Key6"},
      {"AccentKey 00C0\r\nKey 0041 c0061\r\n", "T.TVL(4): Invalid <Accented> code definition",
       "AccentKey is set (line 3), so each Key line gives 2 codes: normal, accent 1; this one has 1. Add the code for "
       "accent 1, the key's code after the accent key (the normal code again where the accent leaves the key alone)"},
      {"AccentKey 00C0\r\nAccentKey2 01C0\r\nKey 0041 c0061 c00E1\r\n", "T.TVL(5): Invalid <Accented2> code definition",
       "AccentKey2 is set (line 4), so each Key line gives 3 codes: normal, accent 1, accent 2; this one has 2. Add "
       "the code for accent 2, the key's code after the accent key (the normal code again where the accent leaves "
       "the key alone)"},
      {"AccentKey 00C0\r\nKey 0041 c0061 c00E1 c0062\r\n", "T.TVL(4): Invalid <ICQ Accented> code definition",
       "this line has 3 codes; those from the third on are for ICQ windows and must be as many as the first ones, 2 "
       "(ICQ normal, ICQ accent 1): add the ICQ accent 1 code, or remove the ICQ codes if ICQ windows type the same"},
      {"Key 0070 e0003\r\nExec 0001 a.exe\r\nExec 0002 b.exe\r\n", "T.TVL(6): Exec ID 0003 not found",
       "e0003 in Key 0070 (F1) on line 3 starts the program of Exec ID 0003, but no Exec line has that ID: add the "
       "line Exec 0003 <program path>; the Exec IDs there are 0001, 0002"},
      {"Key 0041 c0061\r\nKey2 0041 c0062 e0007\r\n", "T.TVL(5): Exec ID 0007 not found",
       "e0007 in Key2 0041 (A) on line 4 starts the program of Exec ID 0007, but no Exec line has that ID: add the "
       "line Exec 0007 <program path>; the file has no Exec lines"},
      {"Key 0041 x0061\r\n", "T.TVL(3): Invalid <Normal> code definition",
       "the first code of Key 0041 (A), for normal, is wrong: 'x0061' does not start with c (a character), k (a "
       "keystroke) or e (a command)"},
      {"Key 0041 0061\r\n", "T.TVL(3): Invalid <Normal> code definition",
       "the first code of Key 0041 (A), for normal, is wrong: '0061' has no kind letter: write c0061 for the "
       "character, k0061 for the keystroke"},
      {"Key 0041 c61\r\n", "T.TVL(3): Invalid <Normal> code definition",
       "the first code of Key 0041 (A), for normal, is wrong: 'c61' has 2 hex digits: a code has exactly four after "
       "its letter, c0061 for the value 61"},
      {"Key 0041 c0061 k00g1\r\n", "T.TVL(3): Invalid <ICQ Normal> code definition",
       "the second code of Key 0041 (A), for ICQ normal, is wrong: 'k00g1': 'g' is not a hex digit (0-9, A-F)"},
      {"Key 0041 c00611\r\n", "T.TVL(3): Invalid <Normal> code definition",
       "the first code of Key 0041 (A), for normal, is wrong: 'c00611' has 5 hex digits: a code has exactly four "
       "after its letter"},
      {"Key 0041 c0061c0062\r\n", "T.TVL(3): Invalid <Normal> code definition",
       "the first code of Key 0041 (A), for normal, is wrong: 'c0061c0062' is two codes without a blank between "
       "them, and the c of the second reads as a fifth hex digit: write c0061 c0062"},
      {"Key 0041 e0106\r\n", "T.TVL(3): Invalid <Normal> code definition",
       "the first code of Key 0041 (A), for normal, is wrong: 'e0106': 0106 is no command; the commands are "
       "0000-00FF (the programs of the Exec lines), 0101-0105 (toggle Shift, CapsLock, Ctrl, Alt, Win), 0110 (accent "
       "off), 0111-0113 (accent 1-3), 011F (next accent), 0120 (next layout), 0121 (unload Tarvin) and 0200-02FF "
       "(Ornitap actions)"},
      {"Key 0041\r\n", "T.TVL(3): Invalid <Normal> code definition",
       "Key 0041 (A) gives no code: after the scan word comes what the key gives, such as c0061 for the character a"},
      {"Key 0041 c0061 c0062 c0063\r\n", "T.TVL(3): Too many code definitions",
       "with no AccentKey a Key line gives one code, and a second one for ICQ windows; after them this line has "
       "'c0063'"},
      {"AccentKey 00C0\r\nKey 0041 c0061 c00E1 c0061 c00E1 small a\r\n", "T.TVL(4): Too many code definitions",
       "with AccentKey set a Key line gives 2 codes (normal, accent 1) and as many again for ICQ windows; after them "
       "this line has 'small a' (a comment starts with ';')"},
      {"Key Shift+A c0041\r\n", "T.TVL(3): Invalid scan code in Key parameter",
       "'Shift+A' is a key's name; the file names keys by their scan word, four hex digits: Shift+A is 0141"},
      {"Key 0100 c0041\r\n", "T.TVL(3): Invalid scan code in Key parameter",
       "'0100': the last two digits are the key code, and 00 is no key (0141 is Shift+A: flags 01, key 41)"},
      {"Key2 41 c0041\r\n", "T.TVL(3): Invalid scan code in Key parameter",
       "'41' has 2 hex digits: a scan word has exactly four, 0041 for the value 41"},
      {"ShiftKey 0010AltKey 0012\r\n", "T.TVL(3): Invalid ShiftKey parameter",
       "the first key: '0010AltKey' runs on after its four digits 0010: a blank or a line break is missing after "
       "them"},
      {"Key 0041 c0061\r\nAccentKey 00C0\r\n", "T.TVL(4): AccentKey should be specified before any KeyX definition",
       "the first Key line is line 3; the accent keys decide how many codes each Key line gives, so move this line "
       "above it"},
      {"CapslockKey 0014 01G4\r\n", "T.TVL(3): Invalid CapslockKey parameter",
       "the second key: '01G4': 'G' is not a hex digit (0-9, A-F)"},
      // Where the message says all there is, there is no hint.
      {"Keys 0041 c0061\r\n", "T.TVL(3): Invalid keyword \"keys\"", ""},
      {"Exec 0001 \"a.exe\r\n", "T.TVL(3): Closing qote missed", ""},
  };
  for (const auto& c : cases) {
    folder.Write("T.TVL", head + c.body);
    const ToolRun run = Check({In("T.TVL")});
    // The reader's line comes first and, when there is a hint, a second line indented two blanks
    // that starts "hint: ".
    EXPECT_EQ(run.out, c.message + "\n" + (c.hint.empty() ? "" : "  hint: " + c.hint + "\n")) << c.body;
    EXPECT_EQ(run.status, 1) << c.body;
  }
}

// The hints follow the reader's fault codes, not its wording: one file for each fault the reader
// can find in a line or at the end, and whether tarvin-check explains it.
TEST_F(TarvinCheckTest, EachFaultWithAnExplanationGetsItsHint) {
  const std::string head = "Layout T\r\nHint H\r\n";
  std::string execs;
  std::string keys;
  // 201 rounds build 17 Exec lines, IDs 0000 to 0010, and 201 Key lines with distinct scan words
  // 0101 to 01C9, for the TooManyExecs and TooManyKeys cases.
  for (int i = 0; i < 201; ++i) {
    char line[32];
    // The longest line written, an Exec line, is 17 bytes, inside the 32 of line.
    std::snprintf(line, sizeof line, "Exec %04X x.exe\r\n", i);
    if (i < 17) execs += line;
    std::snprintf(line, sizeof line, "Key %04X c0061\r\n", 0x0101 + i);
    keys += line;
  }
  const struct {
    const char* fault;
    std::string text;
    bool hinted;
  } cases[] = {
      {"UnknownKeyword", head + "Keys 0041 c0061\r\n", false},
      {"InvalidHardware", head + "Hardware Psion\r\n", false},
      {"InvalidKeySet", head + "WinKey 005B 5C\r\n", true},
      {"AccentKeyTooLate", head + "Key 0041 c0061\r\nAccentKey2 01C0\r\n", true},
      {"AccentLevelMissing", head + "AccentKey2 01C0\r\n", false},
      {"InvalidKeypressTimeout", head + "KeypressTimeout 300\r\n", false},
      {"TooManyExecs", head + execs, false},
      {"InvalidExecId", head + "Exec 1 a.exe\r\n", false},
      {"ExecIdOutOfRange", head + "Exec 0100 a.exe\r\n", false},
      {"ClosingQuoteMissing", head + "Exec 0001 \"a.exe\r\n", false},
      {"InvalidScanWord", head + "Key3 Esc c001B\r\n", true},
      {"TooManyKeys", head + keys, false},
      {"MissingKeyLevel", head + "Key2 0041 c0061\r\n", true},
      {"InvalidCode", head + "Key 0041 c0061 x0062\r\n", true},
      {"TooManyCodes", head + "Key 0041 c0061 k0062 c0063\r\n", true},
      {"NoLayoutName", "Hint H\r\n", false},
      {"NoLayoutHint", "Layout T\r\n", false},
      {"ExecIdNotFound", head + "Key 0041 e00FF\r\n", true},
  };
  for (const auto& c : cases) {
    folder.Write("T.TVL", c.text);
    const ToolRun run = Check({In("T.TVL")});
    EXPECT_EQ(run.status, 1) << c.fault;
    // Only whether a hint follows is checked; "\n  hint: " can match only after the first line.
    EXPECT_EQ(run.out.find("\n  hint: ") != std::string::npos, c.hinted) << c.fault << "\n" << run.out;
  }
}

// A line cut at 250 characters goes on as another line with the same number; the hint is about
// the part the reader refused.
TEST_F(TarvinCheckTest, HintsFindTheRefusedPartOfACutLine) {
  const std::string first = "Key 0042 c0062" + std::string(250 - 14, ' ');
  folder.Write("Cut.TVL", "Layout T\r\nHint H\r\n" + first + "Key 0042 c0063\r\n");
  EXPECT_EQ(Check({In("Cut.TVL")}).out,
            "Cut.TVL(3): Missing Key 42 definition\n"
            "  hint: Key 0042 (B) is defined twice: on line 3 and again on line 3; a key has one Key line, so remove "
            "one of them, or write this one as Key2 if it is meant for 2 quick presses\n");
}

// Russian authors type the code letters with the Cyrillic keyboard on now and then.
TEST_F(TarvinCheckTest, HintsNameCyrillicLettersThatLookLatin) {
  // The first Key line starts its code with a Cyrillic byte and the second has a Cyrillic letter
  // among its hex digits; only the first fault is reported, so the second is checked alone below.
  folder.Write("Ru.TVL",
               "Layout T\r\nHint H\r\nKey 0041 \xF1"
               "0061\r\nKey 0042 c00\xCE"
               "1\r\n");
  EXPECT_EQ(Check({"--codepage", "1251", In("Ru.TVL")}).out,
            "Ru.TVL(3): Invalid <Normal> code definition\n"
            "  hint: the first code of Key 0041 (A), for normal, is wrong: '\xD1\x81"
            "0061' does not start with c (a "
            "character), k (a keystroke) or e (a command) (it is the Cyrillic letter \xD1\x81 U+0441, not the Latin "
            "c)\n");
  folder.Write("Ru.TVL",
               "Layout T\r\nHint H\r\nKey 0042 c00\xCE"
               "1\r\n");
  EXPECT_EQ(Check({"--codepage", "1251", In("Ru.TVL")}).out,
            "Ru.TVL(3): Invalid <Normal> code definition\n"
            "  hint: the first code of Key 0042 (B), for normal, is wrong: 'c00\xD0\x9E"
            "1': '\xD0\x9E' is not a hex "
            "digit (0-9, A-F) (it is the Cyrillic letter \xD0\x9E U+041E, not the Latin O or the digit 0)\n");
}

// A file saved as UTF-8 reads wrong on a device with a single-byte code page: with the byte-order
// mark its first keyword is unknown, without it the names come out garbled. The reader's line stays
// as it is and the warning follows it.
TEST_F(TarvinCheckTest, WarnsOfFilesSavedAsUtf8OrUtf16) {
  const std::string russianUtf8 = "\xD0\xA0\xD1\x83\xD1\x81";  // "Рус"
  const std::string russian1251 = "\xD0\xF3\xF1";
  folder.Write("Bom.TVL", "\xEF\xBB\xBFLayout " + russianUtf8 + "\r\nHint RU\r\n");
  folder.Write("NoBom.TVL", "Layout " + russianUtf8 + "\r\nHint RU\r\n");
  folder.Write("Ansi.TVL", "Layout " + russian1251 + "\r\nHint RU\r\n");
  folder.Write("Ascii.TVL", "Layout Plain\r\nHint P\r\n");
  // The length 8 is needed: without it the string would end at the first NUL. The bytes are a
  // UTF-16 byte-order mark and "Lay".
  folder.Write("Wide.TVL", std::string("\xFF\xFEL\0a\0y\0", 8));
  const std::string bomWarning =
      "  warning: the file looks like UTF-8 (it starts with the byte-order mark EF BB BF, which the device reads as "
      "part of the first keyword) while the device reads code page 1251, one byte a character: save it in code page "
      "1251 (\"ANSI\" in Notepad on a computer set to that code page)\n";
  const std::string utf8Warning =
      "  warning: the file looks like UTF-8 (its non-ASCII letters are UTF-8 sequences, which the device reads as two "
      "to four characters each) while the device reads code page 1251, one byte a character: save it in code page "
      "1251 (\"ANSI\" in Notepad on a computer set to that code page)\n";
  // All five files in one run, each warning right after its file's line; Ansi.TVL and Ascii.TVL
  // get none, and the failing files make the status 1.
  const ToolRun run =
      Check({"--codepage", "1251", In("Bom.TVL"), In("NoBom.TVL"), In("Ansi.TVL"), In("Ascii.TVL"), In("Wide.TVL")});
  EXPECT_EQ(run.out,
            "Bom.TVL(1): Invalid keyword \"\xD0\xBF\xC2\xBB\xD1\x97layout\"\n" + bomWarning +
                "NoBom.TVL: ok: \xD0\xA0\xC2\xA0\xD0\xA1\xD1\x93\xD0\xA1\xD0\x83\n" + utf8Warning +
                "Ansi.TVL: ok: " + russianUtf8 + "\n" +
                "Ascii.TVL: ok: Plain\n"
                "Wide.TVL(1): Invalid keyword \"\xD1\x8F\xD1\x8El\"\n"
                "  warning: the file is saved as UTF-16 (\"Unicode\"), which the device cannot read: save it in code "
                "page 1251, the device's (\"ANSI\" in Notepad)\n");
  EXPECT_EQ(run.status, 1);

  // Read as 1252, the letters of the UTF-8 file have no byte there: the device's code page may be
  // another one.
  const ToolRun western = Check({In("NoBom.TVL")});
  EXPECT_NE(western.out.find("  warning: these characters of the file have no place in code page 1252: " + russianUtf8 +
                             "; if the device has another code page, give it with --codepage\n"),
            std::string::npos)
      << western.out;
  // This character exists in 1252, so the file gets the UTF-8 warning without the one for missing
  // characters.
  folder.Write("Cafe.TVL", "Layout Caf\xC3\xA9\r\nHint C\r\n");
  const std::string cafe = Check({In("Cafe.TVL")}).out;
  EXPECT_NE(cafe.find("warning: the file looks like UTF-8"), std::string::npos) << cafe;
  EXPECT_EQ(cafe.find("no place in code page"), std::string::npos) << "\xC3\xA9 is in 1252: " << cafe;
}

// The summary of a small layout that has each kind of code and column, whole.
TEST_F(TarvinCheckTest, SummarisesTheKeysByName) {
  const ToolRun run = Check({"--summary", std::string(TARVIN_CHECK_FIXTURES) + "/Small.TVL"});
  EXPECT_EQ(run.out,
            "Small.TVL: ok: Small <Summary> & \"Co\"\n"
            "layout: Small <Summary> & \"Co\"\n"
            "hint: S&S\n"
            "hardware: generic\n"
            "multi-press window: 300 ms\n"
            "\n"
            "keys: 10\n"
            "key      presses  normal                             accent 1         ICQ normal  ICQ accent 1\n"
            "Space    1        \xE2\x90\xA3                                  \\u00A0                       \\u00A0\n"
            "1        1        \\u0007                             \xE2\x97\x8C\xCC\x81                            "
            "\xE2\x97\x8C\xCC\x81\n"
            "A        1        a                                  \xC3\xA1                            \xC3\xA1\n"
            "         2        \xCE\xB1\n"
            "Shift+A  1        A                                  \xC3\x81                            B\n"
            "Ctrl+A   1        key Ctrl+Z\n"
            "F1       1        Exec 0001 \\Windows\\notes.exe -new  accent 1 toggle              accent 1 toggle\n"
            "F2       1        next layout\n"
            "F3       1        Shift toggle                       CapsLock toggle              CapsLock toggle\n"
            "F4       1        Ornitap action 05                  unload Tarvin                unload Tarvin\n"
            ",        1        <                                  &                            &\n"
            "(\xE2\x90\xA3 is a space; an empty cell gives the same as the normal column)\n"
            "\n"
            "key sets:\n"
            "  Shift:           Shift\n"
            "  CapsLock:        CapsLock Shift+CapsLock\n"
            "  Ctrl:            none\n"
            "  Alt:             none\n"
            "  Win:             none\n"
            "  accent 1:        '\n"
            "  accent 2:        none\n"
            "  accent 3:        none\n"
            "  layout switch:   F2\n"
            "  kept by Tarvin:  Shift CapsLock\n"
            "\n"
            "usual keys the layout leaves as they are:\n"
            "  without Shift:  B-Z 0 2-9 ` - = [ ] \\ ; ' . / Enter Backspace Tab Left Up Right Down\n"
            "  with Shift:     B-Z 0-9 ` - = [ ] \\ ; ' , . / Space Enter Backspace Tab Left Up Right Down\n");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
}

// The picture as rsvg-convert draws it: P6 pixels from ImageMagick.
struct Picture {
  // In pixels.
  int width = 0;
  int height = 0;
  // Three bytes, red, green and blue, for each pixel, row by row.
  std::string rgb;
};

// Reads a binary PPM with an 8-bit maximum; any other header, or fewer pixel bytes than width ×
// height × 3, gives an empty Picture of 0 × 0.
Picture ReadPpm(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::string magic;
  Picture picture;
  int maxValue = 0;
  in >> magic >> picture.width >> picture.height >> maxValue;
  // Takes the single whitespace byte that parts the header from the pixels; without it every pixel
  // would be read one byte off.
  in.get();
  if (magic != "P6" || maxValue != 255 || picture.width <= 0 || picture.height <= 0) return {};
  picture.rgb.resize(static_cast<size_t>(picture.width) * picture.height * 3);
  in.read(picture.rgb.data(), static_cast<std::streamsize>(picture.rgb.size()));
  if (in.gcount() != static_cast<std::streamsize>(picture.rgb.size())) return {};
  return picture;
}

// The width and height a PNG's header gives.
std::pair<uint32_t, uint32_t> PngSize(const std::string& bytes) {
  // A PNG starts with an 8-byte signature, then the IHDR chunk's length and type, so the type sits
  // at offset 12 and the width and height at 16 and 20.
  if (bytes.size() < 24 || bytes.compare(0, 8, "\x89PNG\r\n\x1A\n") != 0 || bytes.compare(12, 4, "IHDR") != 0) {
    return {0, 0};
  }
  const auto word = [&bytes](size_t at) {
    uint32_t v = 0;
    // Big-endian: the bytes 00 00 05 56 make 1366.
    for (size_t i = 0; i < 4; ++i) v = v << 8 | static_cast<unsigned char>(bytes[at + i]);
    return v;
  };
  return {word(16), word(20)};
}

size_t Count(const std::string& text, const std::string& part) {
  size_t n = 0;
  // Counts matches that do not overlap, the search going on after each; Count("aaaa", "aa") is 2.
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
  return n;
}

// Each picture is well-formed XML, draws to a PNG of its size with ink on paper, and shows what
// the layout maps and what it leaves alone.
TEST_F(TarvinCheckTest, DrawsTheKeyboardAsSvg) {
  const struct {
    std::string layout;
    std::vector<std::string> shown;  // text the picture must hold, XML-escaped
    size_t leftAlone;                // keys drawn as left alone
  } cases[] = {
      // 34 of the 58 keys drawn type Cyrillic and CapsLock is Tarvin's; the rest stay as they are.
      {std::string(TARVIN_RESOURCES_DIR) + "/Russian Default.TVL",
       {"<title>Russian, Full-size Keyboard</title>", ">\xD0\xA4</text>", ">\xD1\x84</text>", "kept by Tarvin",
        "<title>1: left as it is</title>"},
       23},
      // Markup in the name and the characters, a control character and a combining mark; four keys
      // mapped on the board, four with roles (CapsLock, both Shift keys, the accent key ').
      {std::string(TARVIN_CHECK_FIXTURES) + "/Small.TVL",
       {"<title>Small &lt;Summary&gt; &amp; &quot;Co&quot;</title>", ">&lt;</text>", ">&amp;</text>", ">\\u0007</text>",
        ">\xE2\x97\x8C\xCC\x81</text>", ">accent 1</text>", "F1: Exec 0001 \\Windows\\notes.exe -new"},
       50},
  };
  // Russian: 34 Cyrillic keys and CapsLock leave 58 - 35 = 23 keys alone; Small: 58 - 4 mapped - 4
  // with roles = 50.
  for (const auto& c : cases) {
    const std::string svg = In("Picture.svg");
    // Removed first, so a run that writes nothing cannot pass on the last case's picture.
    std::filesystem::remove(svg);
    const ToolRun run = Check({"--svg", svg, c.layout});
    ASSERT_EQ(run.status, 0) << c.layout << run.err;
    EXPECT_EQ(run.err, "");
    const std::string text = folder.Read("Picture.svg");
    for (const std::string& part : c.shown) EXPECT_NE(text.find(part), std::string::npos) << part;
    EXPECT_EQ(Count(text, "left as it is</title>"), c.leftAlone) << c.layout;
    EXPECT_EQ(text.find("<image"), std::string::npos) << "nothing from elsewhere";
    EXPECT_EQ(text.find("@font-face"), std::string::npos);
    EXPECT_NE(text.find("sans-serif"), std::string::npos);

    // minidom.parse raises on XML that is not well-formed, which makes python3 exit non-zero.
    EXPECT_EQ(Run("python3 -c 'import sys, xml.dom.minidom; xml.dom.minidom.parse(sys.argv[1])' " + Quote(svg)), 0)
        << folder.Read("output.txt");
    // The PNG must be as wide as the SVG says, 1366, and more than 400 high.
    ASSERT_EQ(Run("rsvg-convert -f png -o " + Quote(In("Picture.png")) + " " + Quote(svg)), 0)
        << folder.Read("output.txt");
    const auto [pngWidth, pngHeight] = PngSize(folder.Read("Picture.png"));
    EXPECT_EQ(pngWidth, 1366u) << "the width the SVG gives";
    EXPECT_GT(pngHeight, 400u);
    // -depth 8 gives a PPM whose maximum is 255, which ReadPpm requires.
    ASSERT_EQ(Run("convert " + Quote(In("Picture.png")) + " -depth 8 " + Quote("ppm:" + In("Picture.ppm"))), 0)
        << folder.Read("output.txt");
    // The pixels must match the PNG's size, else the conversion lost or added some.
    const Picture picture = ReadPpm(In("Picture.ppm"));
    ASSERT_EQ(picture.width, static_cast<int>(pngWidth));
    ASSERT_EQ(picture.height, static_cast<int>(pngHeight));
    // A pixel is dark when its channels average under 90 and light when over 200; at 1366 × 500,
    // say, more than 1707 dark and more than 170750 light pixels are needed.
    size_t dark = 0, light = 0;
    for (size_t i = 0; i + 2 < picture.rgb.size(); i += 3) {
      const int sum = static_cast<unsigned char>(picture.rgb[i]) + static_cast<unsigned char>(picture.rgb[i + 1]) +
                      static_cast<unsigned char>(picture.rgb[i + 2]);
      if (sum < 3 * 90) ++dark;
      if (sum > 3 * 200) ++light;
    }
    const size_t pixels = picture.rgb.size() / 3;
    EXPECT_GT(dark, pixels / 400) << "text and key outlines";
    EXPECT_GT(light, pixels / 4) << "paper and key caps";
  }
}

// A key's accented characters stand in the order the legend names the accents, each in its colour.
TEST_F(TarvinCheckTest, PictureShowsAccentsInTheLegendsOrder) {
  // One key gives the normal code and a different character for each of the three accents.
  folder.Write("Accents.TVL",
               "Layout A\r\nHint A\r\nAccentKey 00C0\r\nAccentKey2 00DE\r\nAccentKey3 00BA\r\n"
               "Key 0041 c0061 c00E1 c00E0 c00E2\r\n");
  const std::string svg = In("Accents.svg");
  ASSERT_EQ(Check({"--svg", svg, In("Accents.TVL")}).status, 0);
  const std::string text = folder.Read("Accents.svg");
  // The x of the <text> element that shows `shown`, and its fill.
  const auto place = [&text](const std::string& shown) -> std::pair<double, std::string> {
    const size_t end = text.find(">" + shown + "</text>");
    const size_t start = text.rfind("<text x=\"", end);
    if (end == std::string::npos || start == std::string::npos) return {-1, ""};
    const size_t fill = text.find("fill=\"", start);
    return {std::stod(text.substr(start + 9)), text.substr(fill + 6, 7)};
  };
  const auto [x1, fill1] = place("\xC3\xA1");  // accent 1: á
  const auto [x2, fill2] = place("\xC3\xA0");  // accent 2: à
  const auto [x3, fill3] = place("\xC3\xA2");  // accent 3: â
  // x1 > 0 shows the first character was found; the x order then shows accents 1-3 left to right.
  ASSERT_GT(x1, 0) << text;
  EXPECT_LT(x1, x2);
  EXPECT_LT(x2, x3);
  // The legend comes after "in this order:"; each accent's label must carry its character's
  // colour, and the three labels stand in the same order.
  const size_t legend = text.find("in this order:");
  ASSERT_NE(legend, std::string::npos);
  const size_t at1 = text.find("fill=\"" + fill1 + "\">accent 1<", legend);
  const size_t at2 = text.find("fill=\"" + fill2 + "\">accent 2<", legend);
  const size_t at3 = text.find("fill=\"" + fill3 + "\">accent 3<", legend);
  EXPECT_NE(at1, std::string::npos) << "accent 1 in the colour of á";
  EXPECT_NE(at2, std::string::npos) << "accent 2 in the colour of à";
  EXPECT_NE(at3, std::string::npos) << "accent 3 in the colour of â";
  EXPECT_TRUE(at1 < at2 && at2 < at3);
}

// The picture is written over whatever bears its name, so a layout named by mistake is refused,
// and nothing is written for a layout that does not read.
TEST_F(TarvinCheckTest, WritesThePictureOnlyWhereItMay) {
  const std::string good = "Layout Good\r\nHint G\r\n";
  folder.Write("Good.TVL", good);
  folder.Write("Other.TVL", good);
  folder.Write("Bad.TVL", "Layout B\r\n");
  // In the first, --svg takes Good.TVL as the picture's name, which must be refused, not written
  // over; the second asks one picture for two layouts; the third lacks the file name.
  const std::vector<std::vector<std::string>> refused = {
      {"--svg", In("Good.TVL"), In("Other.TVL")},
      {"--svg", In("Picture.svg"), In("Good.TVL"), In("Other.TVL")},
      {"--svg"},
  };
  for (const auto& args : refused) {
    const ToolRun run = Check(args);
    EXPECT_EQ(run.status, 2) << args.size();
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find("usage: tarvin-check"), std::string::npos);
  }
  // The refusals came before any writing.
  EXPECT_EQ(folder.Read("Good.TVL"), good);
  EXPECT_FALSE(folder.Exists("Picture.svg"));

  // A layout that does not read gives status 1, a note on stderr and no picture.
  const ToolRun bad = Check({"--svg", In("Picture.svg"), In("Bad.TVL")});
  EXPECT_EQ(bad.status, 1);
  EXPECT_EQ(bad.out, "Bad.TVL(2): No valid layout hint text was found!\n");
  EXPECT_EQ(bad.err, "tarvin-check: no picture written\n");
  EXPECT_FALSE(folder.Exists("Picture.svg"));

  // A picture in a missing folder cannot be written: status 1, with the reason on stderr.
  const ToolRun noFolder = Check({"--svg", In("no-such-folder/Picture.svg"), In("Good.TVL")});
  EXPECT_EQ(noFolder.status, 1);
  EXPECT_NE(noFolder.err.find("cannot write the picture"), std::string::npos) << noFolder.err;
}

}  // namespace
