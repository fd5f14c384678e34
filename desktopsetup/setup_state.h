// The installer's state for its one run, its failure, and the Windows services its steps use. The
// program is one straight sequence on one thread; its state lives here as the sequence's globals.
#pragma once

#include <string>

#include "desktopsetup/code_page.h"
#include "desktopsetup/lng_file.h"
#include "desktopsetup/sync_folder.h"

extern TLngTable LngTable;
extern std::string SyncDir;     // ActiveSync's folder, ending in a backslash once set
extern std::string FailReason;  // what SetupFail recorded

// The installer's failure: the main sequence catches it and shows the failure box.
struct SetupFailure {};
[[noreturn]] void SetupFail(const std::string& reason);

// The thread's ANSI code page and the user's lower-casing.
const CodePage& AnsiCodePage();

// The language file's text: the characters after its byte-order mark; empty without the resource.
std::u16string ReadResWide();
// The block `index` of the language file into LngTable, and lookups there.
void LoadLng(int index);
std::string GetLng(const std::string& key);

// All bytes of the resource that carries `fileName` ("." to "_"); empty when there is none.
std::string ReadResText(const std::string& fileName);
// A value under HKEY_LOCAL_MACHINE, whole, whatever its type and length; not found when the key or
// the value is missing or cannot be read.
RegistryValue ReadRegValue(const std::string& keyPath, const std::string& valueName);
// The %NAME% references of a text replaced by the environment's values, as the system expands them.
std::string ExpandEnvironment(const std::string& text);
// True when `path` names an existing folder.
bool IsFolder(const std::string& path);
// Writes the resource that carries `fileName` into the target folder under that name. A file that
// could not be written whole is removed before the failure.
void ExtractRes(const std::string& fileName);
