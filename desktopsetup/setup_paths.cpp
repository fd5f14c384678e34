#include "desktopsetup/setup_paths.h"

namespace {

constexpr std::string_view kTargetName = "Tarvin\\";
constexpr std::string_view kAppFile = "Tarvin.ini";
constexpr std::string_view kAppManager = "CEAppMgr.exe";
constexpr std::string_view kNotepad = "notepad.exe";

// The same words the device programs' splash window shows.
constexpr std::string_view kProductLine = "Tarvin Typist ";
constexpr std::string_view kRightsLine = "(c) Tarvin Typist developers";
constexpr std::string_view kContactLine = "tarvin-typist.example";

std::string Quoted(std::string_view path) { return "\"" + std::string(path) + "\""; }

}  // namespace

std::string WithFinalBackslash(std::string_view folder) {
  std::string result(folder);
  if (!result.empty() && result.back() != '\\') result += '\\';
  return result;
}

std::string TargetFolder(std::string_view syncDir) { return std::string(syncDir) + std::string(kTargetName); }

std::string ResourceNameOf(std::string_view fileName) {
  std::string name(fileName);
  for (char& c : name)
    if (c == '.') c = '_';
  return name;
}

// ActiveSync's folder usually holds blanks ("C:\Program Files\Microsoft ActiveSync\"). Unquoted,
// the system would try "C:\Program.exe" and the like before the manager, so both paths are quoted.
std::string AppManagerCommandLine(std::string_view syncDir) {
  return Quoted(std::string(syncDir) + std::string(kAppManager)) + " " +
         Quoted(TargetFolder(syncDir) + std::string(kAppFile));
}

std::string NotepadCommandLine(std::string_view syncDir, std::string_view readme) {
  return std::string(kNotepad) + " " + Quoted(TargetFolder(syncDir) + std::string(readme));
}

std::string SetupHeading(std::string_view site, std::string_view buyUrls) {
  std::string heading;
  for (std::string_view line : {kProductLine, kRightsLine, kContactLine, site}) {
    heading += line;
    heading += '\r';
  }
  heading += buyUrls;
  return heading;
}
