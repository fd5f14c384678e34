/*
 * Builds the installer's paths, its two command lines and its heading from ActiveSync's folder.
 * Every function here appends straight to that folder, so the caller passes it already ending in a
 * backslash, as WithFinalBackslash gives it.
 */
#include "desktopsetup/setup_paths.h"

#include "common/product_lines.h"

namespace {

constexpr std::string_view kTargetName = "Tarvin\\";
constexpr std::string_view kAppFile = "Tarvin.ini";
constexpr std::string_view kAppManager = "CEAppMgr.exe";
constexpr std::string_view kNotepad = "notepad.exe";

// The same words the device programs' splash window shows, but for the version.
constexpr std::string_view kProductLine = TARVIN_PRODUCT_NAME " ";
constexpr std::string_view kRightsLine = TARVIN_RIGHTS_LINE;
constexpr std::string_view kContactLine = TARVIN_CONTACT_LINE;

std::string Quoted(std::string_view path) { return "\"" + std::string(path) + "\""; }

}  // namespace

std::string WithFinalBackslash(const CodePage& codePage, std::string_view folder) {
  std::string result(folder);
  const std::u16string wide = codePage.toWide(folder);
  // The test is made on the converted text, but the bytes returned are always the input's own.
  if (!wide.empty() && wide.back() != u'\\') result += '\\';
  return result;
}

std::string TargetFolder(std::string_view syncDir) { return std::string(syncDir) + std::string(kTargetName); }

std::vector<std::string> InstalledFiles(std::string_view license, std::string_view readme) {
  // If the language's readme is also named "ReadMe.txt", the list holds it twice and the same file
  // is written twice.
  return {"Tarvin.ini", std::string(license), "ReadMe.txt", std::string(readme), "Tarvin.CAB"};
}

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
  // For a syncDir of "C:\AS\" and the readme "ReadMe.txt" this gives: notepad.exe
  // "C:\AS\Tarvin\ReadMe.txt".
  return std::string(kNotepad) + " " + Quoted(TargetFolder(syncDir) + std::string(readme));
}

std::string SetupHeading(std::string_view site, std::string_view buyUrls) {
  std::string heading;
  // The Site line gets its CR here too, so the BuyURLs text begins on a line of its own.
  for (std::string_view line : {kProductLine, kRightsLine, kContactLine, site}) {
    heading += line;
    heading += '\r';
  }
  heading += buyUrls;
  return heading;
}
