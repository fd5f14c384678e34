/*
 * Checks for, writes and removes the engine's start-up entry Tarvin.lnk. Where the entry is a text
 * line, MakeStartUpLine builds it from the program folder; otherwise the engine's path is handed
 * over directly.
 */
#include "settings/startup_shortcut.h"

#include "common/messages.h"
#include "layoutfiles/program_folder.h"
#include "platform/device.h"

const plat::WChar kStartUpEntryName[] = u"Tarvin.lnk";

bool StartUpShortcutExists() { return plat::StartUpEntryExists(kStartUpEntryName); }

StartUpLine WriteStartUpShortcut() {
  plat::WChar folder[kMaxPathLength];
  plat::WChar target[kMaxPathLength];
  if (!GetProgramFolder(folder) || !ProgramFolderPath(kEngineProgram, target, kMaxPathLength)) {
    // A program folder or engine path that cannot be had is reported as TooLong.
    return StartUpLine::TooLong;
  }
  // A shell link takes the path as it is: the line's code page and length are the device's alone.
  if (!plat::StartUpEntryIsLine()) {
    plat::WriteStartUpEntry(kStartUpEntryName, nullptr, 0, target);
    return StartUpLine::Made;
  }
  // Sized to the shell's line limit, so MakeStartUpLine refuses any longer line.
  char line[kStartUpLineBytes];
  size_t size = 0;
  const StartUpLine made = MakeStartUpLine(folder, line, sizeof line, &size);
  if (made != StartUpLine::Made) return made;
  plat::WriteStartUpEntry(kStartUpEntryName, reinterpret_cast<const uint8_t*>(line), size, target);
  return made;
}

bool RemoveStartUpShortcut() { return plat::RemoveStartUpEntry(kStartUpEntryName); }
