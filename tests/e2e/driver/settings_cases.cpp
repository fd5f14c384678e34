// The settings utility's end-to-end cases: the driver starts the real TarvinSettings.exe from the
// device folder and works its dialog as a user would, through the controls' own messages (clicks,
// list selections, typed text), then reads what the program left behind: Tarvin.cfg byte for byte,
// the start-up link, the engine it loaded or unloaded.
#include "tests/e2e/driver/settings_cases.h"

#include <objbase.h>
#include <shlobj.h>

#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

#include "settings/control_ids.h"
#include "tests/e2e/driver/desk.h"
#include "tests/e2e/driver/settings_program.h"

namespace e2e {

namespace {

constexpr wchar_t kResetTitle[] = L"Reset required";

// The layouts of the device folder by the names the lists show, with their files.
struct Layout {
  const wchar_t* name;
  const wchar_t* file;
};
const Layout kLayouts[] = {
    {L"E2E Greek", L"Greek.TVL"},
    {L"E2E Lab", L"Lab.TVL"},
    {L"E2E Latency", L"Latency.TVL"},
    {L"Russian, Full-size Keyboard", L"Russian Default.TVL"},
    {L"Russian, Smartphone Keypad", L"Russian, Default Smartphone.TVL"},
    {L"Simple Sample", L"Simple Sample.TVL"},
};
constexpr int kCatalogueCount = static_cast<int>(sizeof kLayouts / sizeof kLayouts[0]);

std::string Bytes(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\r') out += "\\r";
    else if (c == '\n') out += "\\n\n";
    else out += c;
  }
  return out;
}

std::wstring ConfigPath() { return ProgramFolder() + L"Tarvin.cfg"; }

std::wstring StartUpLinkPath() {
  wchar_t folder[MAX_PATH] = {};
  if (FAILED(SHGetFolderPathW(nullptr, CSIDL_STARTUP, nullptr, SHGFP_TYPE_CURRENT, folder))) return L"";
  return std::wstring(folder) + L"\\Tarvin.lnk";
}

// Loads the shell link at `path` and asks `read` for the program it names; empty when the link
// cannot be loaded or read.
template <typename Read>
std::wstring ReadLink(const std::wstring& path, Read read) {
  std::wstring target;
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  IShellLinkW* link = nullptr;
  if (SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                 reinterpret_cast<void**>(&link)))) {
    IPersistFile* file = nullptr;
    if (SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file)))) {
      if (SUCCEEDED(file->Load(path.c_str(), STGM_READ))) target = read(link);
      file->Release();
    }
    link->Release();
  }
  CoUninitialize();
  return target;
}

// The program a shell link starts, as the shell reads it.
std::wstring LinkTarget(const std::wstring& path) {
  return ReadLink(path, [](IShellLinkW* link) {
    wchar_t found[MAX_PATH] = {};
    return SUCCEEDED(link->GetPath(found, MAX_PATH, nullptr, SLGP_RAWPATH)) ? std::wstring(found) : std::wstring();
  });
}

// The program a shell link's item list names: the link's own record of its target, in UTF-16
// (Wine's GetPath answers from the link's ANSI copy of the path).
std::wstring LinkItemPath(const std::wstring& path) {
  return ReadLink(path, [](IShellLinkW* link) {
    PIDLIST_ABSOLUTE items = nullptr;
    wchar_t found[MAX_PATH] = {};
    const bool named = SUCCEEDED(link->GetIDList(&items)) && items != nullptr && SHGetPathFromIDListW(items, found);
    if (items != nullptr) CoTaskMemFree(items);
    return named ? std::wstring(found) : std::wstring();
  });
}

// The item data that the catalogue gave each layout, learnt from the slot 1 list: the catalogue's
// order is the folder listing's, which the test does not decide.
LRESULT DataOf(const std::vector<Entry>& entries, const wchar_t* text) {
  for (const Entry& e : entries) {
    if (e.text == text) return e.data;
  }
  return -2;
}

// The lists offer "<Default layout>", every good layout once, and for slots 2 to 4 the two special
// values, all in the sorted order of the platform's combo box; item data as the dialog numbers them.
bool CheckLayoutLists(const SettingsProgram& settings) {
  bool ok = true;
  const std::vector<Entry> first = settings.Entries(kLayoutListIds[0]);
  std::vector<LRESULT> seen;
  for (const Layout& layout : kLayouts) {
    const LRESULT data = DataOf(first, layout.name);
    if (data < 1 || data > kCatalogueCount) {
      Fail("the slot 1 list has no entry \"%s\" with item data 1 to %d", Utf8(layout.name).c_str(), kCatalogueCount);
      ok = false;
    }
    for (LRESULT other : seen) {
      if (other == data) {
        Fail("two layouts share item data %ld", static_cast<long>(data));
        ok = false;
      }
    }
    seen.push_back(data);
  }
  for (int slot = 0; slot < 4; ++slot) {
    std::vector<std::pair<std::wstring, LRESULT>> expected = {{L"<Default layout>", 0}};
    if (slot > 0) {
      expected.push_back({L"<Unassigned>", kCatalogueCount + 1});
      expected.push_back({L"<Unload Typist>", kCatalogueCount + 2});
    }
    for (const Layout& layout : kLayouts) expected.push_back({layout.name, DataOf(first, layout.name)});
    const std::vector<Entry> entries = settings.Entries(kLayoutListIds[slot]);
    bool same = entries.size() == expected.size();
    std::string shown;
    for (size_t i = 0; i < entries.size(); ++i) {
      if (same && (entries[i].text != expected[i].first || entries[i].data != expected[i].second)) same = false;
      shown += " " + std::to_string(entries[i].data) + " \"" + Utf8(entries[i].text) + "\"";
    }
    if (same) {
      Pass("the slot %d list, sorted, with its item data:%s", slot + 1, shown.c_str());
    } else {
      Fail("the slot %d list holds:%s", slot + 1, shown.c_str());
      ok = false;
    }
  }
  return ok;
}

std::string ShowSelection(LRESULT data) { return data < 0 ? std::string("none") : std::to_string(data); }

void CheckSelected(const SettingsProgram& settings, int listId, LRESULT expected, const char* what) {
  const LRESULT data = settings.Selected(listId);
  if (data == expected) {
    Pass("%s: list %d selects %s", what, listId, ShowSelection(data).c_str());
  } else {
    Fail("%s: list %d selects %s, expected %s", what, listId, ShowSelection(data).c_str(),
         ShowSelection(expected).c_str());
  }
}

void CheckConfig(const std::string& expected, const char* what) {
  const std::string found = ReadFileBytes(ConfigPath());
  if (found == expected) {
    Pass("%s: Tarvin.cfg holds, byte for byte:\n%s", what, Bytes(found).c_str());
  } else {
    Fail("%s: Tarvin.cfg holds:\n%s\nexpected:\n%s", what, Bytes(found).c_str(), Bytes(expected).c_str());
  }
}

// Save ends the utility, and Tarvin.cfg then holds `line` as one of its lines.
void SaveAndCheckLine(SettingsProgram& settings, const std::string& line, const std::string& what) {
  settings.Click(kSaveId);
  settings.WaitEnd();
  const std::string saved = ReadFileBytes(ConfigPath());
  Check(saved.find("\r\n" + line + "\r\n") != std::string::npos, what + ":\n" + Bytes(saved));
}

// Tarvin.cfg as Save writes it, CR LF after every line.
std::string SavedConfig(const std::string& switchKeys, const std::string& layout1, const std::string& layout2,
                        const std::string& layout3, const std::string& layout4, const std::string& hintMode,
                        const std::string& hint, const std::string& timeout) {
  const std::string lines[] = {
      "; Tarvin Typist configuration file",
      "; Copyright (C) Tarvin Typist developers",
      "",
      "SwitchKey " + switchKeys,
      "Layout1 " + layout1,
      "Layout2 " + layout2,
      "Layout3 " + layout3,
      "Layout4 " + layout4,
      "HintMode " + hintMode,
      ";HintPos: 0 - top(left); 1 - center; 2 - bottom(right)",
      "HintPos 0202",
      "HintFontSize 000F",
      "DefaultHint " + hint,
      "KeypressTimeOut " + timeout,
  };
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

// ---- the cases ---------------------------------------------------------------------------------

// What the dialog shows for the fixture, every field chosen anew and saved: Tarvin.cfg is written
// whole, the start-up link made; a second run reads it all back, and clearing "Run on startup"
// removes the link again.
void CaseSettingsSave(Desk& desk, Engine&) {
  std::vector<Entry> first;
  {
    SettingsProgram settings(desk);
    if (!settings.Open()) return;
    CheckLayoutLists(settings);
    first = settings.Entries(kLayoutListIds[0]);
    const LRESULT lab = DataOf(first, L"E2E Lab");
    CheckSelected(settings, kLayoutListIds[0], lab, "Layout1 \"lab.tvl\" matches Lab.TVL whatever the case");
    CheckSelected(settings, kLayoutListIds[1], 0, "Layout2 naming a missing file shows <Default layout>");
    CheckSelected(settings, kLayoutListIds[2], 0, "Layout3 \"<unassigned>\" is no special value");
    CheckSelected(settings, kLayoutListIds[3], kCatalogueCount + 2, "Layout4 <Unload Typist>");
    CheckSelected(settings, kDelayListId, -1, "KeypressTimeOut 700 is no entry");
    CheckSelected(settings, kHintModeListId, -1, "HintMode 2 is no entry");
    Check(settings.Text(kHintEditId) == L"Lab",
          std::string("the hint edit box holds ") + Shown(settings.Text(kHintEditId)));
    Check(settings.Text(kSwitchKeyIds[0]) == L"0071" && settings.Text(kSwitchKeyIds[1]) == L"None",
          std::string("the switch key buttons read ") +
              Utf8(settings.Text(kSwitchKeyIds[0]) + L" " + settings.Text(kSwitchKeyIds[1])));
    Check(!settings.Checked(kRunOnStartupId), "without a start-up link \"Run on startup\" is clear");
    settings.ExpectLoadCaption(L"Load Now", "without an engine,");

    settings.Choose(kLayoutListIds[0], DataOf(first, L"E2E Greek"));
    settings.Choose(kLayoutListIds[1], kCatalogueCount + 1);
    settings.Choose(kLayoutListIds[2], DataOf(first, L"Simple Sample"));
    settings.Choose(kLayoutListIds[3], 0);
    settings.Type(kHintEditId, L"Gr");
    settings.Click(kRunOnStartupId);
    desk.WaitUntil([&] { return settings.Checked(kRunOnStartupId); });
    settings.Click(kSaveId);
    settings.WaitEnd();
  }
  // Neither the delay nor the hint mode was chosen: no selection saves 2000 ms and FFFF.
  CheckConfig(
      SavedConfig("0071", "Greek.TVL", "<Unassigned>", "Simple Sample.TVL", "<Default layout>", "FFFF", "Gr", "07D0"),
      "after Save");
  const std::wstring link = StartUpLinkPath();
  const std::wstring target = LinkTarget(link);
  Check(_wcsicmp(target.c_str(), (ProgramFolder() + L"Tarvin.exe").c_str()) == 0,
        std::string("the start-up link starts ") + Utf8(target));

  {
    SettingsProgram settings(desk);
    if (!settings.Open()) return;
    CheckSelected(settings, kLayoutListIds[0], DataOf(first, L"E2E Greek"), "read back");
    CheckSelected(settings, kLayoutListIds[1], kCatalogueCount + 1, "read back");
    CheckSelected(settings, kLayoutListIds[2], DataOf(first, L"Simple Sample"), "read back");
    CheckSelected(settings, kLayoutListIds[3], 0, "read back");
    CheckSelected(settings, kDelayListId, 2000, "read back");
    CheckSelected(settings, kHintModeListId, -1, "read back (FFFF is no entry either)");
    Check(settings.Checked(kRunOnStartupId), "with the start-up link \"Run on startup\" is ticked");
    settings.Choose(kDelayListId, 300);
    settings.Choose(kHintModeListId, 1);
    settings.Click(kRunOnStartupId);
    desk.WaitUntil([&] { return !settings.Checked(kRunOnStartupId); });
    settings.Click(kSaveId);
    settings.WaitEnd();
  }
  CheckConfig(
      SavedConfig("0071", "Greek.TVL", "<Unassigned>", "Simple Sample.TVL", "<Default layout>", "0001", "Gr", "012C"),
      "after the second Save");
  Check(!FileThere(link), "clearing \"Run on startup\" removed the start-up link");
}

// Cancel and the close button leave Tarvin.cfg and the start-up folder as they were, whatever was
// changed in the dialog.
void CaseSettingsCancel(Desk& desk, Engine&) {
  const std::string before = ReadFileBytes(ConfigPath());
  const std::wstring link = StartUpLinkPath();
  for (const char* way : {"Cancel", "the close button"}) {
    SettingsProgram settings(desk);
    if (!settings.Open()) return;
    const std::vector<Entry> first = settings.Entries(kLayoutListIds[0]);
    settings.Choose(kLayoutListIds[0], DataOf(first, L"E2E Greek"));
    settings.Choose(kDelayListId, 1500);
    settings.Type(kHintEditId, L"Changed");
    settings.Click(kRunOnStartupId);
    desk.WaitUntil([&] { return settings.Checked(kRunOnStartupId); });
    if (std::string(way) == "Cancel") {
      // The dialog's Cancel is the command the Esc key gives.
      PostMessageW(settings.Dialog(), WM_COMMAND, IDCANCEL, 0);
    } else {
      PostMessageW(settings.Dialog(), WM_SYSCOMMAND, SC_CLOSE, 0);
    }
    settings.WaitEnd();
    CheckConfig(before, way);
    Check(!FileThere(link), std::string("no start-up link after ") + way);
  }
}

// With the engine running: the utility takes its hot keys away while it runs, the switch key
// reader captures keys pressed with SendInput (the last one wins, the dialog keys are left alone),
// Cancel keeps a switch key, Save stores the captured one, the reset prompt follows, and the engine
// reloads with the new switch key.
void CaseSettingsSwitchKey(Desk& desk, Engine& engine) {
  desk.AnswerWith(kResetTitle, IDNO);
  if (!desk.Open()) {
    Fail("the driver's window could not be created");
    return;
  }
  if (!engine.Start() || !engine.WaitWindow() || !engine.WaitHintShownAndGone()) return;
  Check(!desk.HotKeyFree(0x0141), "the engine holds Shift+A");

  SettingsProgram settings(desk);
  if (!settings.Open()) return;
  const bool released = desk.WaitUntil([&] { return desk.HotKeyFree(0x0141); });
  Check(released, "the engine gave Shift+A back while the settings run");
  settings.ExpectLoadCaption(L"Unload Now", "with the engine running,");

  settings.Click(kSwitchKeyIds[0]);
  HWND reader = nullptr;
  if (!desk.WaitUntil([&] { return (reader = settings.Find(kReaderTitle)) != nullptr; })) {
    Fail("the switch key button did not open the \"Hot Key Reader\"");
    return;
  }
  HWND text = GetDlgItem(reader, kReaderTextId);
  Check(!IsWindowEnabled(GetDlgItem(reader, IDOK)), "Ok is unavailable before a key was pressed");
  Check(SettingsProgram::Text(text) == L"Press a button to assign",
        std::string("the reader says ") + Shown(SettingsProgram::Text(text)));
  Check(!desk.HotKeyFree(0x0142) && !desk.HotKeyFree(0x0F41), "the reader holds Shift+B and Shift+Ctrl+Alt+Win+A");
  Check(desk.HotKeyFree(0x000D) && desk.HotKeyFree(0x0028), "the reader leaves Enter and Down to the dialog");

  // The last key wins; Down is one of the dialog's own keys and is not captured.
  struct Capture {
    ScanWord key;
    const char* name;
    const wchar_t* shown;
  };
  for (const Capture& c :
       {Capture{0x0141, "Shift+A", L"Last button pressed: 0141"}, Capture{0x0042, "B", L"Last button pressed: 0042"},
        Capture{0x0028, "Down", L"Last button pressed: 0042"}}) {
    desk.Press(c.key);
    desk.WaitUntil([&] { return SettingsProgram::Text(text) == c.shown; });
    desk.Pump(kSettle);
    const std::wstring seen = SettingsProgram::Text(text);
    Check(seen == c.shown, std::string("after ") + c.name + " the reader says " + Shown(seen));
  }
  Check(IsWindowEnabled(GetDlgItem(reader, IDOK)) != 0, "Ok is available once a key was pressed");
  SettingsProgram::Click(reader, IDOK);
  if (!desk.WaitUntil([&] { return settings.Find(kReaderTitle) == nullptr; })) Fail("Ok did not close the reader");
  Check(settings.Text(kSwitchKeyIds[0]) == L"0042",
        std::string("switch key 1 now reads ") + Utf8(settings.Text(kSwitchKeyIds[0])));
  Check(desk.HotKeyFree(0x0142), "the reader let go of every combination");

  settings.Click(kSwitchKeyIds[1]);
  if (desk.WaitUntil([&] { return (reader = settings.Find(kReaderTitle)) != nullptr; })) {
    desk.Press(0x0143);
    desk.WaitUntil([&] { return IsWindowEnabled(GetDlgItem(reader, IDOK)) != 0; });
    SettingsProgram::Click(reader, IDCANCEL);
    desk.WaitUntil([&] { return settings.Find(kReaderTitle) == nullptr; });
    Check(settings.Text(kSwitchKeyIds[1]) == L"None",
          std::string("after Cancel switch key 2 still reads ") + Utf8(settings.Text(kSwitchKeyIds[1])));
  } else {
    Fail("the second switch key button did not open the reader");
  }

  settings.Click(kSaveId);
  desk.ExpectBox(kResetTitle,
                 L"Soft-reset required to restore keyboard handlers broken by Switch Key reader\r\nDo it now?");
  settings.WaitEnd();
  const std::string cfg = ReadFileBytes(ConfigPath());
  Check(cfg.find("\r\nSwitchKey 0042\r\n") != std::string::npos,
        std::string("Save stored the captured switch key:\n") + Bytes(cfg));
  // The engine reloads: Shift+A is caught again, and B is its switch key now.
  const bool reloaded = desk.WaitUntil([&] { return !desk.HotKeyFree(0x0141) && !desk.HotKeyFree(0x0042); });
  Check(reloaded, "after the settings the engine holds Shift+A and its new switch key B again");
  Check(engine.Running(), "the engine still runs");
}

// "Load Now" starts the real engine, the caption follows at the engine watch's next look, and
// "Unload Now" unloads it; the file is not touched.
void CaseSettingsLoadUnload(Desk& desk, Engine&) {
  const std::string before = ReadFileBytes(ConfigPath());
  SettingsProgram settings(desk);
  if (!settings.Open()) return;
  settings.ExpectLoadCaption(L"Load Now", "without an engine,");
  auto engineWindow = [] { return FindWindowW(Wide(kEngineClass), Wide(kEngineTitle)); };

  settings.Click(kLoadUnloadId);
  HWND window = nullptr;
  if (!desk.WaitUntil([&] { return (window = engineWindow()) != nullptr; })) {
    Fail("\"Load Now\" did not start Tarvin.exe");
    return;
  }
  Pass("\"Load Now\" started Tarvin.exe");
  DWORD pid = 0;
  GetWindowThreadProcessId(window, &pid);
  HANDLE process = OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid);
  settings.ExpectLoadCaption(L"Unload Now", "once the engine runs,");

  settings.Click(kLoadUnloadId);
  if (process != nullptr && desk.WaitUntil([&] { return WaitForSingleObject(process, 0) == WAIT_OBJECT_0; })) {
    DWORD code = 0;
    GetExitCodeProcess(process, &code);
    Check(code == 3, std::string("\"Unload Now\" unloaded the engine: exit code ") + std::to_string(code));
  } else {
    Fail("\"Unload Now\" did not end the engine");
  }
  if (process != nullptr) CloseHandle(process);
  settings.ExpectLoadCaption(L"Load Now", "once the engine ended,");

  PostMessageW(settings.Dialog(), WM_COMMAND, IDCANCEL, 0);
  settings.WaitEnd();
  CheckConfig(before, "after loading, unloading and Cancel");
}

// Another program holds Tarvin.cfg open without sharing: the utility cannot read it and asks before
// it shows the defaults. No ends it with the file untouched; Yes shows the defaults, and Save says
// that the file could not be written until the file is given back.
void CaseSettingsUnreadableConfig(Desk& desk, Engine&) {
  const std::wstring kUnreadable =
      L"Tarvin.cfg could not be read: access to it is denied, or another program holds it open.\r\nThe settings "
      L"would show the defaults instead of yours, and Save would replace your settings with what they show.\r\n"
      L"Open the settings anyway?";
  const std::string before = ReadFileBytes(ConfigPath());
  auto hold = [] {
    return CreateFileW(ConfigPath().c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  };
  HANDLE held = hold();
  if (held == INVALID_HANDLE_VALUE) {
    Fail("the driver could not hold Tarvin.cfg open (error %lu)", GetLastError());
    return;
  }
  desk.AnswerWith(L"Error", IDNO);
  {
    SettingsProgram settings(desk);
    if (!settings.Start()) return;
    desk.ExpectBox(kBrokenTitle, kBrokenText);
    desk.ExpectBox(L"Error", kUnreadable);
    settings.WaitEnd();
    Check(settings.Find(kSettingsTitle) == nullptr, "No: the settings did not open");
  }
  CloseHandle(held);
  CheckConfig(before, "after No");

  held = hold();
  desk.AnswerWith(L"Error", IDYES);
  SettingsProgram settings(desk);
  if (!settings.Open()) return;
  desk.ExpectBox(L"Error", kUnreadable);
  Check(settings.Text(kHintEditId) == L"English",
        std::string("Yes: the hint edit box shows the default ") + Shown(settings.Text(kHintEditId)));
  settings.Click(kSaveId);
  desk.ExpectBox(L"Error", L"The settings could not be saved to Tarvin.cfg.");
  Check(settings.Find(kSettingsTitle) != nullptr, "the dialog stays open when Save cannot write");
  CloseHandle(held);
  CheckConfig(before, "while held open");
  SaveAndCheckLine(settings, "DefaultHint English", "once given back, Save wrote the settings shown");
}

// A default hint that Tarvin.cfg would not give back as typed is refused with the reason, through
// the platform's own code page conversion; the dialog keeps the text, and a plain hint then saves.
void CaseSettingsHint(Desk& desk, Engine&) {
  const std::string before = ReadFileBytes(ConfigPath());
  SettingsProgram settings(desk);
  if (!settings.Open()) return;
  const struct {
    std::wstring typed;
    std::wstring told;
  } refused[] = {
      {L"Ru;En",
       L"Tarvin.cfg cannot store the character \";\" (U+003B) of the default hint. Change the hint and "
       L"save again."},
      // No ANSI code page has it, whatever the locale the case runs in.
      {L"Hi \U0001F600",
       L"Tarvin.cfg cannot store the character \"\U0001F600\" (U+1F600) of the default hint. "
       L"Change the hint and save again."},
      {L"Ru ", L"Tarvin.cfg drops the blanks at the start and end of the default hint. Remove them and save again."},
  };
  for (const auto& r : refused) {
    settings.Type(kHintEditId, r.typed);
    settings.Click(kSaveId);
    desk.ExpectBox(L"Error", L"The settings were not saved: " + r.told);
    Check(settings.Find(kSettingsTitle) != nullptr && settings.Text(kHintEditId) == r.typed,
          "the dialog stays open with the hint as typed: " + Shown(settings.Text(kHintEditId)));
    CheckConfig(before, "after a refused hint");
  }
  settings.Type(kHintEditId, L"Ru, En");
  SaveAndCheckLine(settings, "DefaultHint Ru, En", "a hint that comes back is saved");
}

// On a desktop the start-up entry is a shell link, which takes any path: a program folder with
// characters of no ANSI code page, or longer than the device's one-line shortcut can hold, still
// gets its link, without a word.
void CaseSettingsStartupDesktop(Desk& desk, Engine&) {
  const std::wstring unencodable = L"Tarvin \u03A9\u0436\\";  // no single code page has both
  const std::wstring deep = std::wstring(120, L'a') + L"\\" + std::wstring(108, L'b') + L"\\";
  for (const std::wstring& sub : {unencodable, deep}) {
    const std::wstring folder = ProgramFolder() + sub;
    Note("program folder of %u units: %s", static_cast<unsigned>(folder.size()), Utf8(folder).c_str());
    for (size_t at = sub.find(L'\\'); at != std::wstring::npos; at = sub.find(L'\\', at + 1)) {
      CreateDirectoryW((ProgramFolder() + sub.substr(0, at)).c_str(), nullptr);
    }
    bool copied = true;
    for (const wchar_t* file : {L"TarvinSettings.exe", L"Tarvin.exe", L"Broken.TVL"}) {
      copied = copied && CopyFileW((ProgramFolder() + file).c_str(), (folder + file).c_str(), FALSE) != 0;
    }
    if (!copied) {
      Fail("the programs could not be copied to %s (error %lu)", Utf8(folder).c_str(), GetLastError());
      continue;
    }
    {
      SettingsProgram settings(desk);
      if (!settings.Open(sub)) continue;
      settings.Click(kRunOnStartupId);
      desk.WaitUntil([&] { return settings.Checked(kRunOnStartupId); });
      settings.Click(kSaveId);
      settings.WaitEnd();
    }
    const std::wstring link = StartUpLinkPath();
    const std::wstring target = LinkItemPath(link);
    Check(_wcsicmp(target.c_str(), (folder + L"Tarvin.exe").c_str()) == 0,
          std::string("the start-up link starts ") + Utf8(target));
    DeleteFileW(link.c_str());
  }
}

}  // namespace

const Case kSettingsCases[] = {
    {"settings_save", CaseSettingsSave},
    {"settings_cancel", CaseSettingsCancel},
    {"settings_switch_key", CaseSettingsSwitchKey},
    {"settings_load_unload", CaseSettingsLoadUnload},
    {"settings_unreadable_cfg", CaseSettingsUnreadableConfig},
    {"settings_hint", CaseSettingsHint},
    {"settings_startup_desktop", CaseSettingsStartupDesktop},
};
const size_t kSettingsCaseCount = std::size(kSettingsCases);

}  // namespace e2e
