// Where the installer writes and what it starts: ActiveSync's folder as the registry names it, the
// target folder below it, the resource each file comes from, the two command lines, the heading.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "desktopsetup/code_page.h"

// Where ActiveSync records its folder, below HKEY_LOCAL_MACHINE.
inline constexpr char kActiveSyncKey[] = "SOFTWARE\\Microsoft\\Windows CE Services\\";
inline constexpr char kActiveSyncValue[] = "InstalledDir";

// The folder with one final backslash: appended when the last character is not one. The last
// character, not byte: in a double-byte code page (932, 936, 949, 950) a character's second byte
// may be 0x5C, as the katakana SO's (83 5C in code page 932), which needs its backslash all the same.
// An empty folder stays empty.
std::string WithFinalBackslash(const CodePage& codePage, std::string_view folder);
// `syncDir` (ending in a backslash) followed by "Tarvin\".
std::string TargetFolder(std::string_view syncDir);
// The files written into the target folder, in the order they are written: the application file,
// the license and readme the language names (with the English readme always), the cabinet.
std::vector<std::string> InstalledFiles(std::string_view license, std::string_view readme);
// The program's resource that carries a file: every '.' of its name becomes '_'.
std::string ResourceNameOf(std::string_view fileName);
// "\"" + syncDir + "CEAppMgr.exe\" \"" + target folder + "Tarvin.ini\"": the manager's path is
// quoted too, so that a blank in ActiveSync's folder cannot start another program.
std::string AppManagerCommandLine(std::string_view syncDir);
// "notepad.exe \"" + target folder + readme + "\"".
std::string NotepadCommandLine(std::string_view syncDir, std::string_view readme);
// The main dialog's heading: the product line, the rights line and the contact line, then the
// "Site" and "BuyURLs" values; lines end with a single CR, the last with none.
std::string SetupHeading(std::string_view site, std::string_view buyUrls);
